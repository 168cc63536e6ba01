"""Building blocks of the game's levels and of their solutions.

A level is described in metres of the physics world (x to the right, y downwards, gravity +y;
the screen shows x from -16 to 16 and y from -18.2 to 5.8) and written as a level file. A
solution is the player's input that finishes the level: strokes, taps on the ball and double
taps, written as an events file on the 480 x 320 screen, one record a line ("p<N>" is frame N
of 17 ms).

The level file: the ball, the stars, static and moving bodies, each body drawn with the pencil
brush along its outline, and the level's scripts. Every stroke of a body's picture keeps its
brush's reach (brushes.py) inside the body's shapes, so that what the player sees of a piece is
what collides: a gap between two pieces looks as wide as it is.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devart"))
from make_menu_art import text_width  # noqa: E402 (the font's glyph widths, as the menu art reads them)
import brushes  # noqa: E402 (how far each brush's paint reaches from its stroke)

# The fixed physics-to-screen mapping: pixels per metre and the pixel of the origin.
SCALE_X = 15.0
SCALE_Y = 40.0 / 3.0
ORIGIN_X = 240.0
ORIGIN_Y = 243.0

# Drawing data stores points in file units: 1024 x 768 over the 480 x 320 screen.
FILE_X = 1024.0 / 480.0
FILE_Y = 768.0 / 320.0
# The margin of a drawing's picture around its points, in screen pixels.
PICTURE_MARGIN_PX = 5

BRUSH = "data/gfx/quillo_brush.xml"
BALL_RADIUS = 0.75
# A star's and a pin's reach (metres), as the level file gives them.
STAR_RADIUS = 1.0
PIN_RADIUS = 0.5

# A lesson's plate: its text keeps LESSON_MARGIN_PX from either end, and the plate keeps
# LESSON_CLEARANCE_PX from everything of the level's and from wherever the ball and the moving
# bodies go as its solution plays (all in screen pixels): a gap a player sees at a glance, so
# that nothing seems to pass behind the plate or touch it.
LESSON_MARGIN_PX = 12
LESSON_CLEARANCE_PX = 12
# The least gap a crowded level's plate keeps from its pieces and strokes, where no place
# keeps LESSON_CLEARANCE_PX (see lesson_sprites).
LESSON_CROWDED_CLEARANCE_PX = 4
# Its text's first line starts this far below the plate's top, and each line is the font's
# cell high; the font's widths may round a pixel or two apart from the measure here.
LESSON_TEXT_TOP_PX = 5
LESSON_LINE_PX = 20
LESSON_WRAP_SLACK_PX = 4
LESSON_MOST_LINES = 3
# The areas (x0, y0, x1, y1) a plate lies inside: below the menu tab and right of the corner
# display, or below both; and the middle its usual place is centred on.
LESSON_AREAS = ((82, 42, 476, 316), (4, 120, 476, 316))
LESSON_MIDDLE_X = 279
# The size of the plate's picture, data/gfx/text_plate.png (tools/devart/make_menu_art.py).
LESSON_PLATE_PICTURE_PX = (394, 30)
# Where the tutorial's texts show (x0, y0, x1, y1, screen pixels; data/gfx/text_draw_a_box.xml
# and its three followers), which a lesson of a level that starts the tutorial keeps clear of.
TUTORIAL_START = "Game::TutorialStart()"
TUTORIAL_TEXT_PX = (82, 42, 476, 72)

# The vent's cue: it winds up for this long before each blast (milliseconds), in two
# pictures, then puffs; each stage is a background element over the blast point.
CUE_MS = 1000
CUE_STAGES = ("windup", "windup_high", "puff")
CUE_SOUND = "data/sfx/whoosh.wav"
# Each stage's picture (bundle/data/gfx/vent_<stage>.png, tools/devart/make_vent_cues.py) and
# its size in screen pixels; the picture stands on the blast point.
CUE_SIZE_PX = {"windup": (24, 20), "windup_high": (24, 34), "puff": (44, 34)}

# A player who looks first acts no earlier than this frame of the level: 2.5 s after it loads,
# about 2 s after it has faded in.
LOOK_FIRST_FRAME = 150

# The level's clocks run on its script clock, which stands at 0 as the start-up script runs and
# moves this many milliseconds with each step: a clock's first run comes with the first step.
STEP_MS = 17

# Colours of the level's pencil (r, g, b): the land, things that move, launch pads, switches.
# The player's strokes are red, blue and green, so no piece of the level takes those hues:
# crates are wood, pads magenta, vents yellow.
LAND = (190, 160, 120)
STONE = (150, 150, 165)
CRATE = (176, 120, 66)
CANNON = (236, 84, 196)
SWITCH = (245, 160, 30)
SPRING = (170, 120, 240)
CHALK = (235, 235, 225)
VENT = (240, 226, 90)
ROPE = (214, 190, 140)
# The marks drawn on pads, switches and vents, over their filling.
MARK = (255, 255, 250)
# The marks are drawn with a thin, even brush (tools/devart/make_fill_brush.py), as the
# pencil's scattered tip blurs a mark a few pixels across into a blot, and would reach out of a
# thin pad. An arrow is at most MARK_LENGTH_PX long with a head MARK_HEAD_PX deep and twice as
# wide, keeps the brush's reach inside its pad, and a pad gets one arrow for every
# MARK_SPACING_PX of its length (screen pixels).
MARK_BRUSH = "data/gfx/mark_brush.xml"
MARK_LENGTH_PX = 16.0
MARK_HEAD_PX = 4.0
MARK_SPACING_PX = 22.0
# A piece is filled with its own colour darkened by this much, under its outline, so that solid
# ground and empty space never look alike.
FILL_SHADE = 0.55
# The filling's brush (tools/devart/make_fill_brush.py), a tip about 13 pixels wide, and its
# columns, in screen pixels apart.
FILL_BRUSH = "data/gfx/fill_brush.xml"
FILL_STEP_PX = 8.0
# The brushes a piece's outline and its filling are drawn with, each the first of its list
# whose reach the piece holds: a piece too thin for the pencil's stroke, or for the filling's
# tip, takes the thin mark brush instead (its filling in columns MARK_FILL_STEP_PX apart). A
# piece too thin for even that is outlined along its middle and left unfilled.
MARK_FILL_STEP_PX = 2.5
# The bare tip (screen pixels) a round stroke kept inside a corner may leave before the corner
# gets a stroke of the mark brush into it (corner_strokes).
CORNER_TIP_PX = 0.75
OUTLINE_BRUSHES = (BRUSH, MARK_BRUSH)
FILL_BRUSHES = ((FILL_BRUSH, FILL_STEP_PX), (MARK_BRUSH, MARK_FILL_STEP_PX))


def to_screen(p):
    """Metres to screen pixels (floats)."""
    return (ORIGIN_X + p[0] * SCALE_X, ORIGIN_Y + p[1] * SCALE_Y)


def circle_bounds(centre, radius):
    """The box (x0, y0, x1, y1) around a circle, in its own units."""
    return centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius


def band_extent(points, y0, y1):
    """The span (x0, x1) of the convex polygon (its corners in order) between the rows y0 and
    y1, or None when it has no point there."""
    xs = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if ay == by:
            if y0 <= ay <= y1:
                xs += [ax, bx]
            continue
        low, high = max(min(ay, by), y0), min(max(ay, by), y1)
        if low <= high:
            xs += [ax + (bx - ax) * (row - ay) / (by - ay) for row in (low, high)]
    return (min(xs), max(xs)) if xs else None


def widest_line(words, lines, width_of):
    """The narrowest width (pixels, as width_of measures a text) that the words, in order and
    a space apart, fill in at most the given number of lines."""
    if lines <= 1 or len(words) <= 1:
        return width_of(" ".join(words))
    return min(max(width_of(" ".join(words[:cut])), widest_line(words[cut:], lines - 1, width_of))
               for cut in range(1, len(words)))


def num(value):
    """A number as the level files write it: at most six significant digits."""
    text = "%.6g" % value
    return "0" if text == "-0" else text


def rect(x0, y0, x1, y1):
    """The four corners of an axis-aligned rectangle, clockwise on the screen."""
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def slab(a, b, thickness):
    """The four corners of a plank of the given thickness whose top edge runs from a to b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * thickness, dx / length * thickness
    # The normal (-dy, dx) points down the screen for a plank drawn left to right.
    if ny < 0:
        nx, ny = -nx, -ny
    return [a, b, (b[0] + nx, b[1] + ny), (a[0] + nx, a[1] + ny)]


def circle_points(centre, radius, count):
    return [(centre[0] + radius * math.cos(2 * math.pi * i / count),
             centre[1] + radius * math.sin(2 * math.pi * i / count)) for i in range(count)]


def rounded(points, reach=1.5, pieces=6):
    """The line through the points with every inner corner cut into a curve that starts and
    ends reach metres from the corner (at most 0.45 of either side), so that a rolling ball
    keeps its speed through it. Corners next to a cliff stay sharp."""
    out = [points[0]]
    for a, b, c in zip(points, points[1:], points[2:]):
        if a[0] == b[0] or b[0] == c[0]:
            out.append(b)
            continue
        ab = math.hypot(b[0] - a[0], b[1] - a[1])
        bc = math.hypot(c[0] - b[0], c[1] - b[1])
        d = min(reach, 0.45 * ab, 0.45 * bc)
        p = (b[0] + (a[0] - b[0]) * d / ab, b[1] + (a[1] - b[1]) * d / ab)
        q = (b[0] + (c[0] - b[0]) * d / bc, b[1] + (c[1] - b[1]) * d / bc)
        for i in range(pieces + 1):
            t = i / pieces
            out.append(((1 - t) ** 2 * p[0] + 2 * t * (1 - t) * b[0] + t * t * q[0],
                        (1 - t) ** 2 * p[1] + 2 * t * (1 - t) * b[1] + t * t * q[1]))
    out.append(points[-1])
    return out


def polygon_centroid(points):
    """Area and centroid of a simple polygon."""
    area = cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        cross = x0 * y1 - x1 * y0
        area += cross
        cx += (x0 + x1) * cross
        cy += (y0 + y1) * cross
    area *= 0.5
    return abs(area), (cx / (6 * area), cy / (6 * area))


class Shape:
    """One convex polygon (at most eight corners) or one circle, in world metres."""

    def __init__(self, points=None, centre=None, radius=None):
        self.points = points
        self.centre = centre
        self.radius = radius

    def bounds(self):
        if self.points is not None:
            xs = [p[0] for p in self.points]
            ys = [p[1] for p in self.points]
            return min(xs), min(ys), max(xs), max(ys)
        cx, cy = self.centre
        return cx - self.radius, cy - self.radius, cx + self.radius, cy + self.radius

    def mass(self):
        """Area (square metres) and centre."""
        if self.points is not None:
            return polygon_centroid(self.points)
        return math.pi * self.radius ** 2, self.centre

    def ring(self):
        """The corners of the shape's edge in order, in metres (a circle's 24 on it)."""
        if self.points is not None:
            return list(self.points)
        return circle_points(self.centre, self.radius, 24)

    def spoke(self):
        """Where a line from the outline runs to so that the shape's turning shows (metres): a
        circle's centre; None for a polygon."""
        return None if self.points is not None else self.centre


class Body:
    """A body of the level: static (density 0) or moving, with its id, colour and an optional
    collision listener (its XML element, written as it is)."""

    def __init__(self, ident, shapes, colour, density=0.0, friction=0.3, restitution=0.15, listener=None,
                 outline=None, angular_damping=0.0, marks=()):
        self.ident = ident
        # Lines (metres) drawn over the filling with the mark brush that say what the piece does.
        self.marks = list(marks)
        self.angular_damping = angular_damping
        self.outline = outline
        self.shapes = shapes
        self.colour = colour
        self.density = density
        self.friction = friction
        self.restitution = restitution
        self.listener = listener

    def centre(self):
        boxes = [s.bounds() for s in self.shapes]
        return ((min(b[0] for b in boxes) + max(b[2] for b in boxes)) / 2,
                (min(b[1] for b in boxes) + max(b[3] for b in boxes)) / 2)

    def xml(self):
        cx, cy = self.centre()
        out = ['<Body angularDamping="%s" linearDamping="0">' % num(self.angular_damping),
               '<Position x="%s" y="%s"/>' % (num(cx), num(cy)),
               '<Rotation>0</Rotation>', '<Shapes>']
        for shape in self.shapes:
            out.append('<Shape shape_type="%d">' % (2 if shape.points is not None else 0))
            if shape.points is not None:
                out.append('<LocalPosition x="0" y="0"/>')
            else:
                out.append('<LocalPosition x="%s" y="%s"/>' % (num(shape.centre[0] - cx), num(shape.centre[1] - cy)))
            out += ['<LocalRotation>0</LocalRotation>',
                    '<Friction>%s</Friction>' % num(self.friction),
                    '<Restitution>%s</Restitution>' % num(self.restitution),
                    '<Density>%s</Density>' % num(self.density)]
            if shape.points is not None:
                out.append('<Vertices>')
                out += ['<Vertex x="%s" y="%s"/>' % (num(x - cx), num(y - cy)) for x, y in shape.points]
                out.append('</Vertices>')
            else:
                out.append('<Radius>%s</Radius>' % num(shape.radius))
            out.append('</Shape>')
        out.append('</Shapes>')
        # Every piece is a collection: its filling, its outline and its marks.
        rest = 'reset_phys_pos="1" ' if self.density > 0 else ''
        out.append('<Gfx %stype="drawing_collection">' % rest)
        out.append('<GameSpecificData>%s</GameSpecificData>' % self.ident)
        if self.listener:
            out.append(self.listener)
        strokes = self.strokes()
        out += ['<InitialRotation>0</InitialRotation>', '<CenterPoint x="%s" y="%s"/>' % self.picture_centre(strokes),
                '<DrawingData>', '<MoveBy x="0" y="0"/>']
        for brush, colour, points in strokes:
            out += pencil_xml("DrawData", points, colour, to_screen((cx, cy)), brush)
        out += ['</DrawingData>', '</Gfx>', '</Body>']
        return out

    def strokes(self):
        """The body's picture: (brush, colour, screen points) of its filling, then its outline,
        then its marks, each stroke kept its brush's reach inside the piece it draws."""
        if self.outline is not None:
            # One line around the whole body, closed.
            ring = self.outline[:-1] if self.outline[0] == self.outline[-1] else self.outline
            pieces = [([to_screen(p) for p in ring], None)]
        else:
            pieces = [([to_screen(p) for p in shape.ring()], shape.spoke()) for shape in self.shapes]
        shade = tuple(int(c * FILL_SHADE) for c in self.colour)
        fillings, outlines = [], []
        for ring, spoke in pieces:
            for brush, step in FILL_BRUSHES:
                inner = inset(ring, brushes.reach(brush))
                if inner:
                    fillings += [(brush, shade, column) for column in fill_strokes(inner, step)]
                    break
            brush, inner = outline_inset(ring)
            line = inner + [inner[0]] + ([to_screen(spoke)] if spoke else [])
            outlines.append((brush, self.colour, line))
            outlines += [(MARK_BRUSH, self.colour, corner) for corner in corner_strokes(ring, inner, brush)]
        marks = [(MARK_BRUSH, MARK, [to_screen(p) for p in mark]) for mark in self.marks]
        return fillings + outlines + marks

    def picture_centre(self, strokes):
        """Where in its picture the body's origin lies, as a part of the picture's size. The game
        makes the picture span the strokes' points as stored and a margin, its corner and size
        in whole pixels, and moves it so that this point lies on the body's origin, itself
        rounded to a pixel: the point is the origin's pixel within the picture, given as its
        pixel's middle, so that the strokes show exactly where they were drawn. A static body's
        origin is the middle of its shapes; a moving one turns about its centre of mass, which
        Box2D makes its origin."""
        if self.density > 0:
            masses = [s.mass() for s in self.shapes]
            total = sum(m for m, _ in masses)
            origin = to_screen((sum(m * c[0] for m, c in masses) / total, sum(m * c[1] for m, c in masses) / total))
        else:
            origin = to_screen(self.centre())
        points = [stored(p) for _, _, line in strokes for p in line]
        fractions = []
        for axis in (0, 1):
            low, high = min(p[axis] for p in points), max(p[axis] for p in points)
            corner = int(low - PICTURE_MARGIN_PX)
            side = int(high - low + 2 * PICTURE_MARGIN_PX)
            pixel = int(origin[axis] + 0.5) - corner
            fractions.append(num(round((pixel + 0.5) / side, 4)))
        return tuple(fractions)


def signed_area(ring):
    """The ring's area, positive when its corners turn one way and negative the other."""
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1])) / 2


def segment_distance(p, a, b):
    """How far p lies from the segment a-b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def encloses(ring, p):
    """True when p lies inside the closed ring (any simple polygon)."""
    inside = False
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        if (y0 > p[1]) != (y1 > p[1]) and p[0] < x0 + (x1 - x0) * (p[1] - y0) / (y1 - y0):
            inside = not inside
    return inside


def inset(ring, distance):
    """The ring (a simple polygon's corners, screen pixels) moved inwards by the distance: each
    edge moved along its inner normal, each corner where its two moved edges meet. None when the
    piece cannot hold it: an edge would turn over, or a corner come nearer than the distance to
    an edge of the ring."""
    ring = distinct_corners(ring)
    if len(ring) < 3:
        return None
    turn = 1.0 if signed_area(ring) > 0 else -1.0
    normals = []
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        length = math.hypot(x1 - x0, y1 - y0)
        normals.append((-turn * (y1 - y0) / length, turn * (x1 - x0) / length))
    out = []
    for i, (x, y) in enumerate(ring):
        (ax, ay), (bx, by) = normals[i - 1], normals[i]
        join = 1.0 + ax * bx + ay * by
        if join < 1e-6:
            return None
        out.append((x + distance * (ax + bx) / join, y + distance * (ay + by) / join))
    for (p0, p1), (q0, q1) in zip(zip(ring, ring[1:] + ring[:1]), zip(out, out[1:] + out[:1])):
        if (p1[0] - p0[0]) * (q1[0] - q0[0]) + (p1[1] - p0[1]) * (q1[1] - q0[1]) <= 0:
            return None
    for q in out:
        if not encloses(ring, q) or min(segment_distance(q, a, b) for a, b in zip(ring, ring[1:] + ring[:1])) \
                < distance - 1e-6:
            return None
    return out


def outline_inset(ring):
    """The brush of a piece's outline and the line it follows: the first of OUTLINE_BRUSHES
    whose reach the piece holds, moved in by that reach; for a piece too thin for every one,
    the last brush, moved in as far as the piece allows (its stroke then runs along the
    piece's middle)."""
    for brush in OUTLINE_BRUSHES:
        inner = inset(ring, brushes.reach(brush))
        if inner:
            return brush, inner
    low, high = 0.0, brushes.reach(OUTLINE_BRUSHES[-1])
    for _ in range(30):
        middle = (low + high) / 2
        if inset(ring, middle):
            low = middle
        else:
            high = middle
    return OUTLINE_BRUSHES[-1], inset(ring, low) or list(ring)


def corner_strokes(ring, inner, brush):
    """Short strokes of the mark brush into the ring's outward corners where the outline's brush
    (moved in to inner) leaves a tip of the piece bare: a round stamp kept inside both edges
    stays its reach over the corner's half-angle from the tip, so a corner would look cut and a
    gap between two corners wider than it is. Each runs along the corner's bisector from the
    outline to where the mark brush's reach meets both edges; none where the tip left is under
    CORNER_TIP_PX, or the outline is already the mark brush's."""
    fine = inset(ring, brushes.reach(MARK_BRUSH))
    if brush == MARK_BRUSH or not fine:
        return []
    ring = distinct_corners(ring)
    turn = 1.0 if signed_area(ring) > 0 else -1.0
    reach = brushes.reach(brush)
    out = []
    for i, (corner, near, far) in enumerate(zip(ring, inner, fine)):
        (ax, ay), (bx, by) = ring[i - 1], ring[(i + 1) % len(ring)]
        outward = turn * ((corner[0] - ax) * (by - corner[1]) - (corner[1] - ay) * (bx - corner[0])) > 0
        if outward and math.hypot(near[0] - corner[0], near[1] - corner[1]) - reach >= CORNER_TIP_PX:
            out.append([near, far])
    return out


def distinct_corners(ring):
    """The ring without a corner that repeats the next one."""
    return [p for p, q in zip(ring, ring[1:] + ring[:1]) if math.hypot(q[0] - p[0], q[1] - p[1]) > 1e-9]


def fill_strokes(ring, step):
    """Strokes (screen pixels) that fill the closed ring: columns step apart across it, centred
    on it, joined up and down into one zigzag while each column crosses the ring's inside once
    and the join between two stays inside it."""
    xs = [p[0] for p in ring]
    count = int((max(xs) - min(xs)) / step) + 1
    first = (min(xs) + max(xs) - (count - 1) * step) / 2
    strokes, current, downwards = [], [], True
    for i in range(count):
        x = first + i * step
        cuts = sorted(y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                      for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]) if min(x0, x1) <= x < max(x0, x1))
        spans = list(zip(cuts[::2], cuts[1::2]))
        if len(spans) == 1:
            top, bottom = spans[0]
            column = [(x, top), (x, bottom)] if downwards else [(x, bottom), (x, top)]
            if current and not joins_inside(ring, current[-1], column[0]):
                strokes.append(current)
                current = []
            current += column
            downwards = not downwards
        else:
            if current:
                strokes.append(current)
            current = []
            strokes += [[(x, top), (x, bottom)] for top, bottom in spans]
    if current:
        strokes.append(current)
    return strokes


def joins_inside(ring, a, b):
    """True when the straight join from a to b (both on the ring) stays inside it, or on it."""
    edges = list(zip(ring, ring[1:] + ring[:1]))
    for t in (0.25, 0.5, 0.75):
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        if not encloses(ring, p) and min(segment_distance(p, e0, e1) for e0, e1 in edges) > 0.01:
            return False
    return True


def drawing_xml(element, outline, colour, centre):
    """One pencil line through the points (metres) as drawing data."""
    return pencil_xml(element, [to_screen(p) for p in outline], colour, to_screen(centre))


def stored(p):
    """A point (screen pixels) as the drawing data keeps it: a tenth of a file unit."""
    return round(p[0] * FILE_X, 1) / FILE_X, round(p[1] * FILE_Y, 1) / FILE_Y


def pencil_xml(element, points, colour, centre, brush=BRUSH):
    """One pencil line through the points (screen pixels) as drawing data, turning about centre
    (pixels). Brush colours are kept with red and blue exchanged (the brush paints into
    surfaces laid out that way), so the colour the screen shows is written with its red and
    blue swapped."""
    b, g, r = colour
    data = "".join("%s,%s;" % (num(round(x * FILE_X, 1)), num(round(y * FILE_Y, 1))) for x, y in points)
    return ['<%s is_erasable="0" version="1.3.1">' % element,
            '<Color a="255" b="%d" g="%d" r="%d"/>' % (b, g, r),
            '<BrushFile>%s</BrushFile>' % brush,
            '<CenterPoint x="%d" y="%d"/>' % (int(centre[0]), int(centre[1])),
            '<Points>', '<DrawData>%s</DrawData>' % data, '</Points>',
            '<UncompressedPoints>', '<Vertices></Vertices>', '</UncompressedPoints>',
            '</%s>' % element]


def arrows(x0, y0, x1, y1, offset):
    """The mark of a launch pad from (x0, y0) to (x1, y1) whose explosion lies offset from its
    middle: arrows the way it throws what lies on it, away from the explosion (metres). The
    arrows run along the pad where the throw runs more along it than across, else they point
    across it; each is a shaft and an open head (two lines), as wide as the pad lets it be with
    the mark brush's reach inside it."""
    w, h = (x1 - x0) * SCALE_X, (y1 - y0) * SCALE_Y
    reach = brushes.reach(MARK_BRUSH)
    throw = (-offset[0] * SCALE_X, -offset[1] * SCALE_Y) if any(offset) else (0.0, -1.0)
    # In screen pixels: the pad's long and short sides, and which way along each the throw runs.
    long_px, short_px = max(w, h), min(w, h)
    along, across = (throw[0], throw[1]) if w >= h else (throw[1], throw[0])
    lengthwise = abs(along) >= abs(across)
    head = min(MARK_HEAD_PX, short_px / 2 - reach) if lengthwise else \
        min(MARK_HEAD_PX, (short_px - 2 * reach) / 2)
    if lengthwise:
        count = max(1, int(long_px / MARK_SPACING_PX))
        length = min(MARK_LENGTH_PX, (long_px - 2 * reach) / count - reach)
    else:
        # Each arrow a cell of three heads, its barbs the brush's reach inside the pad's ends.
        count = max(1, int(long_px / max(3 * head, 2 * (head + reach))))
        length = short_px - 2 * reach
    sign = 1.0 if (along if lengthwise else across) >= 0 else -1.0
    marks = []
    for i in range(count):
        # Each arrow in (u, v): u the way it points, v across it, from the middle of its cell;
        # turned into l along the pad's long side and q along its short one.
        middle = long_px * (i + 0.5) / count - long_px / 2
        def point(u, v, middle=middle):
            l, q = (middle + sign * u, v) if lengthwise else (middle + v, sign * u)
            px, py = (l, q) if w >= h else (q, l)
            return ((x0 + x1) / 2 + px / SCALE_X, (y0 + y1) / 2 + py / SCALE_Y)
        tip = length / 2
        marks.append([point(-tip, 0), point(tip, 0)])
        marks.append([point(tip - head, -head), point(tip, 0), point(tip - head, head)])
    return marks


def button(x0, y0, x1, y1):
    """The mark of a switch: a round button in its middle (metres), the mark brush's reach
    inside the switch."""
    reach = brushes.reach(MARK_BRUSH)
    radius = min(0.3, (y1 - y0) / 3, ((y1 - y0) * SCALE_Y / 2 - reach) / SCALE_Y,
                 ((x1 - x0) * SCALE_X / 2 - reach) / SCALE_X)
    ring = circle_points(((x0 + x1) / 2, (y0 + y1) / 2), radius, 10)
    return ring + [ring[0]]


def grate(x0, y0, x1, y1):
    """The mark of a vent: upright bars across it (metres), their ends the mark brush's reach
    inside the vent."""
    count = max(1, int((x1 - x0) / 0.5))
    step = (x1 - x0) / (count + 1)
    end = max(0.15, brushes.reach(MARK_BRUSH) / SCALE_Y)
    return [[(x0 + step * (i + 1), y0 + end), (x0 + step * (i + 1), y1 - end)] for i in range(count)]


def cannon_listener(offset, radius, force, delay_ms=0):
    """A launch pad: whatever touches the body is thrown away from the point offset (metres,
    in the body's frame) by an explosion delay_ms later."""
    return ('<CollisionListener type="cannon">\n'
            '<RelativePosition x="%s" y="%s"/>\n'
            '<ExplosionRadius>%s</ExplosionRadius>\n'
            '<ExplosionForce>%s</ExplosionForce>\n'
            '<ExplosionTime>%d</ExplosionTime>\n'
            '</CollisionListener>' % (num(offset[0]), num(offset[1]), num(radius), num(force), delay_ms))


def timed_script(steps):
    """Steps, (ms, console line) each, as one script that runs each line that many ms after
    the script runs."""
    return ";".join(line if ms == 0 else 'SetTimeout("%s", %d)' % (line, ms) for ms, line in steps)


def switch_listener(script, time_out_ms=3000):
    """A switch: something the player drew touching the body runs the script, at most once
    per time_out_ms."""
    return ('<CollisionListener type="scripted">\n'
            '<OnCollision limit_type="0" max_impact="0" min_impact="0" time_out="%d">\n'
            '<ExecuteScript>%s</ExecuteScript>\n'
            '</OnCollision>\n'
            '</CollisionListener>' % (time_out_ms, script))


class Level:
    """One level: its ball, stars, bodies and scripts, and its solution."""

    def __init__(self, title):
        self.title = title
        self.ball_at = None
        self.stars = []
        self.bodies = []
        self.scripts = {}
        self.solution = Solution()
        # A second solution for a player who looks before acting (its first action no earlier
        # than LOOK_FIRST_FRAME), where the first one acts sooner; None for the first one
        # moved to that frame (see look_solution).
        self.look = None
        # The lesson shown over the level (text, top pixel) and its sprite file, which the
        # level's writer names.
        self.lesson = None
        self.lesson_crowded = None
        self.lesson_file = None
        self.wall_pins = []
        # Ropes of the level: (id, points in metres); each end hangs from a pin of the level's.
        self.ropes = []
        # The pins the level sets (metres): each holds what lies under it, or the world.
        self.user_pins = []
        # The picture behind the level (a sprite file), which the level's writer names.
        self.background_file = None
        # The vents' cues: (element id, stage, blast point in screen pixels), and the sprite
        # file of each element, which cue_sprites() names.
        self.cues = []
        self.cue_files = {}
        # Where the ball and the other moving bodies go as the solution plays: rectangles
        # (x0, y0, x1, y1) in screen pixels under "ball" and "body", which the level's writer
        # reads from their record.
        self.lesson_path = {"ball": [], "body": []}
        # The camera's tour as the level starts: (centre in metres, zoom, ms), in order.
        self.tour = []
        # Pencil sketches behind the bodies: (element id, type, lines in metres, colour).
        self.sketches = []

    def look_solution(self):
        """The solution for a player who looks first, or None where the level's own solution
        already waits until LOOK_FIRST_FRAME."""
        if self.solution.first_frame() >= LOOK_FIRST_FRAME:
            return None
        return self.look or self.solution.later()

    # --- the level ---------------------------------------------------------------------------

    def ball(self, x, y):
        self.ball_at = (x, y)

    def star(self, x, y):
        self.stars.append((x, y))

    def block(self, x0, y0, x1, y1, ident="ground", colour=LAND):
        """A static axis-aligned box from corner (x0, y0) to (x1, y1)."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], colour))

    def land(self, points, ident="ground", colour=LAND):
        """A static convex polygon."""
        self.bodies.append(Body(ident, [Shape(list(points))], colour))

    def terrain(self, top, bottom=6.5, ident="ground", colour=LAND, smooth=True):
        """Static land under the line through the points top (left to right), down to bottom:
        one piece under each sloping or flat stretch, drawn as one outline. Its corners are
        rounded unless smooth is False."""
        top = rounded(top) if smooth else top
        shapes = [Shape([a, b, (b[0], bottom), (a[0], bottom)]) for a, b in zip(top, top[1:]) if b[0] > a[0]]
        outline = [(top[0][0], bottom)] + list(top) + [(top[-1][0], bottom), (top[0][0], bottom)]
        self.bodies.append(Body(ident, shapes, colour, outline=outline))

    def plank(self, a, b, thickness=0.5, ident="ramp", colour=LAND):
        """A static plank whose top runs from a to b."""
        self.bodies.append(Body(ident, [Shape(slab(a, b, thickness))], colour))

    def spring(self, x0, y0, x1, y1, ident="spring", bounce=0.95):
        """A static pad off which everything bounces back."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], SPRING, restitution=bounce))

    def tilted_spring(self, points, ident="spring", bounce=0.95):
        """A static spring of any convex outline (metres), for one whose top slopes."""
        self.bodies.append(Body(ident, [Shape(list(points))], SPRING, restitution=bounce))

    def crate(self, x0, y0, x1, y1, ident="crate", density=0.5, friction=0.5, colour=CRATE):
        """A loose box of the level, which the player cannot remove."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], colour, density, friction))

    def chalk(self, points, density=1.0):
        """A loose piece drawn in chalk, which the player may remove like his own drawings."""
        self.bodies.append(Body("removeable_chalk", [Shape(list(points))], CHALK, density, 0.5))

    def boulder(self, x, y, radius, ident="boulder", density=1.0, colour=STONE):
        self.bodies.append(Body(ident, [Shape(centre=(x, y), radius=radius)], colour, density, 0.5))

    def loose(self, pieces, ident, density=0.5, colour=CRATE, friction=0.5):
        """A loose body of one or more convex polygons."""
        self.bodies.append(Body(ident, [Shape(list(p)) for p in pieces], colour, density, friction))

    def cannon(self, x0, y0, x1, y1, offset, radius, force, delay_ms=0, ident="cannon"):
        """A static launch pad from (x0, y0) to (x1, y1); offset is the explosion point from
        the pad's middle."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], CANNON,
                                listener=cannon_listener(offset, radius, force, delay_ms),
                                marks=arrows(x0, y0, x1, y1, offset)))

    def switch(self, x0, y0, x1, y1, script, ident="switch", time_out_ms=3000):
        """A static switch that runs the script when something drawn touches it."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], SWITCH,
                                listener=switch_listener(script, time_out_ms), marks=[button(x0, y0, x1, y1)]))

    def clock(self, period_ms, steps):
        """Runs the steps, (ms, console line) each, every period_ms for as long as the level
        runs, each line that many ms after the first step the first time: timed scripts that
        the level's script clock queues again each time they run (the timer's third number),
        so no body, tap or blast in the level can stop or shift them (a body they move still
        carries what is drawn on it, and a heavy load holds a lift low). A line holds no quotes,
        as it stands inside the timer's."""
        for ms, line in steps:
            self.script_start('SetTimeout("%s", %d, %d)' % (line, STEP_MS + ms, period_ms))

    def vent(self, x0, x1, y, period_ms, force, reach=3.0, ident="vent", delay_ms=0):
        """A grate in the floor from x0 to x1 whose top is at y; every period_ms a blast from
        under its middle throws up whatever lies on it, the first delay_ms after the start."""
        self.vent_cap(x0, y, x1, y + 0.6, ident)
        self.blast((x0 + x1) / 2, y + 0.6, period_ms, force, reach, delay_ms)

    def vent_cap(self, x0, y0, x1, y1, ident="vent"):
        """The grate of a vent, from corner (x0, y0) to (x1, y1); blast() makes it blow."""
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], VENT, marks=grate(x0, y0, x1, y1)))

    def blast(self, x, y, period_ms, force, reach, delay_ms=0):
        """Every period_ms an explosion at (x, y) pushes away what is near: a ball within
        reach metres, and a polygon whose squared distance is below reach (so a drawn plank
        only when much closer). The first blast comes delay_ms after the level starts, so
        that two vents can take turns. Before each blast there is time for, the vent winds up:
        rising lines over it for the last CUE_MS, the second half taller; the blast itself
        puffs a cloud that fades, with a whoosh."""
        steps = self.blast_steps(x, y, force, reach, delay_ms)
        self.clock(period_ms, [((ms + period_ms) % period_ms, line) for ms, line in steps])

    def blast_steps(self, x, y, force, reach, at_ms):
        """One blast of a new vent's at (x, y) at_ms after its steps start, its wind-up cues
        CUE_MS and CUE_MS / 2 before (ms less than 0 where at_ms is shorter), as (ms, line) steps
        for a clock or a switch's script; blast() says what it pushes."""
        cue = "vent%d_" % (len([e for e in self.cues if e[1] == "puff"]) + 1)
        for stage in CUE_STAGES:
            self.cues.append((cue + stage, stage, to_screen((x, y))))
        explode = "Game::PhysicsAddExplosion(%s, %s, %s, %s)" % (num(x), num(y), num(reach), num(force))
        lines = [explode]
        lines += ["Game::BackgroundHideElement(%s)" % (cue + stage) for stage in CUE_STAGES if stage != "puff"]
        lines += ["Game::BackgroundShowElement(%spuff)" % cue, "Game::BackgroundHideElement(%spuff)" % cue,
                  "Audio::PlayEffect(%s)" % CUE_SOUND]
        steps = [(at_ms, ";".join(lines))]
        steps += [(at_ms - lead, "Game::BackgroundShowElement(%s%s)" % (cue, stage))
                  for stage, lead in (("windup", CUE_MS), ("windup_high", CUE_MS // 2))]
        return steps

    def lift(self, x0, y0, x1, y1, speed, travel_ms, hold_ms=1500, ident="lift", density=15.0, rest_ms=1000):
        """A heavy platform that floats, rises for travel_ms at speed (metres a second), waits
        hold_ms at the top, sinks faster back onto two stops under its ends and waits there
        rest_ms, over and over. Its speed is set again every half second, so a ball on it does
        not drag it down, the stops give every trip the same start, and full angular damping
        keeps it level."""
        weight = (x1 - x0) * (y1 - y0) * density * 10.0
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], CRATE, density, 0.6, angular_damping=1.0))
        self.block(x0, y1, x0 + 0.6, y1 + 0.6, "stop", STONE)
        self.block(x1 - 0.6, y1, x1, y1 + 0.6, "stop", STONE)
        self.float_level(ident, weight)
        self.clock(self.trip_ms(travel_ms, hold_ms, rest_ms), self.lift_trip(ident, speed, travel_ms, hold_ms, rest_ms))

    def float_level(self, ident, weight, keep_angle=True):
        """A platform the level's timers move floats against its weight (newtons) and, with
        keep_angle, keeps its angle, so that no load can tip it off its path (a lift turned on
        end would drop between its stops). Level 28's called lift turns as before: its solution
        was timed with it so."""
        self.script_start("Game::PhysicsAddConstantForce(%s, 0, %s, 0, 0, 0, 0)" % (ident, num(-weight)))
        if keep_angle:
            self.script_start("Game::PhysicsSetProperty(%s, fixedRotation, 1)" % ident)

    @staticmethod
    def trip_ms(travel_ms, hold_ms, rest_ms=1000):
        return travel_ms + hold_ms + int(travel_ms / 1.5) + rest_ms

    def lift_trip(self, ident, speed, travel_ms, hold_ms, rest_ms=1000):
        """The steps of one trip of a lift, (ms, line) each: up, wait, down onto its stops."""
        steps = []
        for t in range(0, self.trip_ms(travel_ms, hold_ms, rest_ms) - 250, 250):
            v = -speed if t < travel_ms else 0 if t < travel_ms + hold_ms else 1.5 * speed
            steps.append((t, "Game::PhysicsSetProperty(%s, linearVelocity, 0, %s)" % (ident, num(v))))
        return steps

    def called_lift(self, x0, y0, x1, y1, speed, travel_ms, hold_ms, switch_at, ident="lift", density=15.0,
                    keep_angle=False):
        """A lift as above that waits on its stops until something drawn touches the switch
        (x0, y0, x1, y1 of switch_at), then makes one trip; it turns under a load unless
        keep_angle (see float_level)."""
        weight = (x1 - x0) * (y1 - y0) * density * 10.0
        self.bodies.append(Body(ident, [Shape(rect(x0, y0, x1, y1))], CRATE, density, 0.6, angular_damping=1.0))
        self.block(x0, y1, x0 + 0.6, y1 + 0.6, "stop", STONE)
        self.block(x1 - 0.6, y1, x1, y1 + 0.6, "stop", STONE)
        self.float_level(ident, weight, keep_angle)
        sx0, sy0, sx1, sy1 = switch_at
        self.switch(sx0, sy0, sx1, sy1, timed_script(self.lift_trip(ident, speed, travel_ms, hold_ms)),
                    time_out_ms=self.trip_ms(travel_ms, hold_ms))

    def ferry(self, x0, y0, x1, y1, speed, travel_ms, hold_ms, ident="ferry", density=400.0, rise=0.15,
              rim=1.0, switch_at=None, on_call=()):
        """A heavy floating car from x0 to x1 whose floor's top is at y0 over its back end (x0)
        and rise metres higher at its open front (x1), y1 its floor's underside; a wall rim
        metres tall stands on the back end. It waits hold_ms by a grey stop on its left, drives
        right at speed (metres a second) for travel_ms, waits hold_ms, and drives back a little
        longer, so that the stop gives every trip the same start, over and over. With switch_at
        (x0, y0, x1, y1 of a switch) it waits by the stop until something drawn touches the
        switch, then makes one trip at once, and runs the steps on_call ((ms, line) each, as
        blast_steps() makes) with it. A ball on its floor rolls against the back wall
        while it drives off and rolls on over its front as it stops. Being heavy, it sinks by
        less than 2 cm under the ball in a trip. Returns the period (milliseconds)."""
        floor = [(x0, y0), (x1, y0 - rise), (x1, y1), (x0, y1)]
        back = rect(x0, y0 - rim, x0 + 0.4, y0)
        weight = (polygon_centroid(floor)[0] + 0.4 * rim) * density * 10.0
        self.bodies.append(Body(ident, [Shape(floor), Shape(back)], CRATE, density, 0.6, angular_damping=1.0,
                                outline=[(x0, y0 - rim), (x0 + 0.4, y0 - rim), (x0 + 0.4, y0 - rise * 0.4 / (x1 - x0)),
                                         (x1, y0 - rise), (x1, y1), (x0, y1), (x0, y0 - rim)]))
        self.block(x0 - 0.6, y0 - 0.4, x0, y1 + 0.4, "stop", STONE)
        self.float_level(ident, weight)
        wait_ms = 0 if switch_at else hold_ms
        period = wait_ms + travel_ms + hold_ms + travel_ms + 500
        steps = []
        for t in range(0, period - 250 + 1, 250):
            if t < wait_ms:
                v = 0
            elif t < wait_ms + travel_ms:
                v = speed
            elif t < wait_ms + travel_ms + hold_ms:
                v = 0
            else:
                v = -speed
            steps.append((t, "Game::PhysicsSetProperty(%s, linearVelocity, %s, 0)" % (ident, num(v))))
        if switch_at:
            # It stops on the stop as its trip ends.
            steps.append((period, "Game::PhysicsSetProperty(%s, linearVelocity, 0, 0)" % ident))
            steps = sorted(steps + list(on_call), key=lambda step: step[0])
            sx0, sy0, sx1, sy1 = switch_at
            self.switch(sx0, sy0, sx1, sy1, timed_script(steps), time_out_ms=period + 250)
        else:
            self.clock(period, steps)
        return period

    def wall_pin(self, x, y):
        """A pin of the level's: the body under it turns about it, and it holds the player's
        drawings as a pin of theirs does."""
        self.wall_pins.append((x, y))

    def rope(self, points, ident="rope", removable=True):
        """A rope of the level's along the points (metres), in pieces of a metre, hanging from
        a pin at each end; the pins cannot be removed. A removable rope goes whole with a double
        tap, as a drawn one does (its id names it so, apart from the ids of drawn ropes); what
        is left past the last whole metre gets no piece."""
        self.ropes.append((("removeable_" if removable else "") + "da_rope_" + ident, list(points)))
        for end in (points[0], points[-1]):
            if end not in self.user_pins:
                self.user_pins.append(end)

    def sketch(self, ident, kind, lines, colour=CHALK):
        """Pencil lines (metres) behind the bodies, as a background element of the given type:
        "show_always", or "show_after_userpin" / "hide_after_userpin" to show or hide once the
        player sets the first pin."""
        self.sketches.append((ident, kind, [list(line) for line in lines], colour))

    def camera_tour(self, stops):
        """As the level starts, the view flies over it: to each stop (centre in metres, zoom, ms
        to get there) in turn, then back to the whole screen. The player's input lands where
        the view shows it, so a solution acts only after the tour."""
        self.tour = list(stops)

    def camera_xml(self):
        """The tour as a camera animation file; each step pans and zooms together."""
        out = ["<CameraAnimation>"]
        # The middle of the 480 x 320 screen, about which the view zooms.
        pivot_x, pivot_y = 240.0, 160.0
        for centre, zoom, ms in self.tour + [(None, 1.0, 900)]:
            sx, sy = to_screen(centre) if centre else (pivot_x, pivot_y)
            # The view stays on the screen: its middle keeps half the view's size from each edge.
            sx = min(max(sx, pivot_x / zoom), 2 * pivot_x - pivot_x / zoom)
            sy = min(max(sy, pivot_y / zoom), 2 * pivot_y - pivot_y / zoom)
            ox, oy = pivot_x - zoom * (sx - pivot_x), pivot_y - zoom * (sy - pivot_y)
            out += ["<Animation>",
                    '<Translate type="scale" length="%d">' % ms, "<Target>%s</Target>" % num(zoom), "</Translate>",
                    '<Translate type="offset" length="%d">' % ms,
                    '<Target x="%s" y="%s"/>' % (num(round(ox, 1)), num(round(oy, 1))), "</Translate>",
                    "</Animation>"]
        out.append("</CameraAnimation>")
        return "\n".join(out) + "\n"

    def teach(self, text, top=42, crowded=None):
        """Shows text over the level, on a plate as near the pixel row top as it can stand
        over sky (see lesson_place), while it runs. crowded says why the level has no room
        for a plate clear of every moving body's way, where it has none (lesson_sprites)."""
        self.lesson = (text, top)
        self.lesson_crowded = crowded

    def lesson_obstacles(self, ways=("ball", "body")):
        """What a lesson's plate keeps clear of, as convex outlines in screen pixels: every
        shape of every body where the level starts it, the boxes around the ball, the stars,
        the pins and the ropes, the strokes of the solution, where a player draws, the way
        the ways (lesson_path) of the ball and of the other moving bodies as it plays, those
        named in ways, the pictures of the vents' cues and the tutorial's texts where the
        level starts the tutorial."""
        boxes = [circle_bounds(self.ball_at, BALL_RADIUS)]
        boxes += [circle_bounds(star, STAR_RADIUS) for star in self.stars]
        boxes += [circle_bounds(pin, PIN_RADIUS) for pin in self.wall_pins + self.user_pins]
        boxes += [shape.bounds() for body in self.bodies for shape in body.shapes if shape.points is None]
        for _, points in self.ropes:
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            boxes.append((min(xs), min(ys), max(xs), max(ys)))
        outlines = [rect(*box) for box in boxes]
        outlines += [shape.points for body in self.bodies for shape in body.shapes if shape.points is not None]
        screen_boxes = [box for way in ways for box in self.lesson_path[way]]
        if TUTORIAL_START in self.scripts.get("event_startup", ""):
            screen_boxes.append(TUTORIAL_TEXT_PX)
        for _, stage, (x, y) in self.cues:
            w, h = CUE_SIZE_PX[stage]
            screen_boxes.append((x - w / 2.0, y - h, x + w / 2.0, y))
        return ([[to_screen(p) for p in outline] for outline in outlines] + self.solution.stroke_segments()
                + [rect(*box) for box in screen_boxes])

    def lesson_place(self, width_of, lines, ways=("ball", "body"), clearance=LESSON_CLEARANCE_PX):
        """The lesson's plate (x, y, w, h in screen pixels) when its text is wrapped into the
        given number of lines (width_of measures a text in pixels), or None: the plate fits
        the lines, LESSON_LINE_PX apart, with LESSON_MARGIN_PX around them, lies inside one
        of LESSON_AREAS and at least clearance pixels from every one of
        lesson_obstacles(ways); of the places that do, the one nearest the taught row and the
        plate's usual middle."""
        text, top = self.lesson
        w = widest_line(text.split(" "), lines, width_of) + LESSON_WRAP_SLACK_PX + 2 * LESSON_MARGIN_PX
        h = lines * LESSON_LINE_PX + 2 * LESSON_TEXT_TOP_PX
        obstacles = self.lesson_obstacles(ways)
        c = clearance
        best = None
        for ax0, ay0, ax1, ay1 in LESSON_AREAS:
            # Left edges, the nearest to the usual middle first.
            xs = sorted(range(ax0, ax1 - w + 1), key=lambda x: (abs(x + w / 2.0 - LESSON_MIDDLE_X), x))
            for y in range(ay0, ay1 - h + 1):
                if best is not None and (y - top) ** 2 >= best[0]:
                    continue
                extents = [e for e in (band_extent(o, y - c, y + h + c) for o in obstacles) if e]
                for x in xs:
                    if not any(x - c < e1 and e0 < x + w + c for e0, e1 in extents):
                        cost = (y - top) ** 2 + (x + w / 2.0 - LESSON_MIDDLE_X) ** 2
                        if best is None or cost < best[0]:
                            best = (cost, x, y)
                        break
        return None if best is None else (best[1], best[2], w, h)

    def lesson_sprites(self, data, plate_file):
        """The lesson's text sprite and its plate's sprite, as file texts: the text in the
        game's font, on one line where it finds a place (lesson_place), else wrapped into as
        few lines as let it find one, up to LESSON_MOST_LINES; its plate, named plate_file
        (below the game's folder), the tutorial texts' plate picture stretched to the text
        sprite's size. data is the game's data folder, whose font measures the text. A lesson
        with no place clear of every moving body's way is an error of the level's, unless the
        level is crowded (teach): then the plate keeps clear of the ball's way only or, where
        that finds no place either, of the level's pieces and strokes only, by
        LESSON_CROWDED_CLEARANCE_PX, with a warning naming the level each time."""
        text, _ = self.lesson
        place = None
        for ways in (("ball", "body"), ("ball",), ()):
            if ways != ("ball", "body"):
                if not self.lesson_crowded:
                    raise ValueError("%s: no place over sky clear of the moving bodies' way for the lesson \"%s\""
                                     % (self.title, text))
                sys.stderr.write("[WARNING] %s: no place clear of %s; the lesson's plate keeps clear of %s only: %s\n"
                                 % (self.title, "every moving body's way" if ways else "the ball's way",
                                    "the ball's way" if ways else "the pieces and strokes", self.lesson_crowded))
            for lines in range(1, LESSON_MOST_LINES + 1):
                place = self.lesson_place(lambda words: text_width(data, words), lines, ways,
                                          LESSON_CLEARANCE_PX if ways else LESSON_CROWDED_CLEARANCE_PX)
                if place:
                    break
            if place:
                break
        if place is None:
            raise ValueError("%s: no place over sky for the lesson \"%s\"" % (self.title, text))
        x, y, w, h = place
        m, t = LESSON_MARGIN_PX, LESSON_TEXT_TOP_PX
        sprite = "\n".join(['<Sprite type="sprite_text">',
                            '<ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, w, h),
                            # The tutorial texts' depth: behind the ball, the stars and the pause menu's dimming.
                            '<Z>100</Z>',
                            # Fixed to the screen, as the tutorial texts are: readable and in its
                            # place at every zoom and pan of the view.
                            '<Zoomable>0</Zoomable>',
                            # The font wraps the text at the rectangle's width, each line centred.
                            '<FontStartPosition x="%d" y="%d"/>' % (m, t),
                            '<FontRect x="%d" y="%d" w="%d" h="%d"/>' % (m, t, w - 2 * m, h - 2 * t),
                            '<Text>%s</Text>' % text, '<BackdropFile>%s</BackdropFile>' % plate_file,
                            '<FontFile>data/fonts/quillo_sans.ogf</FontFile>', '<FontAlignment>center</FontAlignment>',
                            '<Resize size_x="%d" size_y="%d"/>' % (w, h), '</Sprite>']) + "\n"
        # A backdrop keeps its own size, whatever the text sprite's is.
        plate = "\n".join(['<Sprite type="sprite_base">', '<ImageFilename>data/gfx/text_plate.png</ImageFilename>',
                           '<ImageRect x="0" y="0" w="%d" h="%d"/>' % LESSON_PLATE_PICTURE_PX,
                           '<Z>101</Z>', '<Zoomable>0</Zoomable>',
                           '<Resize size_x="%d" size_y="%d"/>' % (w, h), '</Sprite>']) + "\n"
        return sprite, plate

    def cue_sprites(self, folder):
        """The sprite files of the vents' cues, as {file name under data/: text}; each element's
        file name is kept for the level file. folder is the data folder they go to."""
        out = {}
        for ident, stage, (x, y) in self.cues:
            w, h = CUE_SIZE_PX[stage]
            name = "%s/%s.xml" % (folder, ident)
            self.cue_files[ident] = "data/" + name
            out[name] = "\n".join(['<Sprite type="sprite_base">',
                                    '<ImageFilename>data/gfx/vent_%s.png</ImageFilename>' % stage,
                                    '<ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (round(x - w / 2), round(y - h), w, h),
                                    # The lessons' depth: over the vent, behind the ball,
                                    # the stars and every menu over the level.
                                    '<Z>100</Z>', '</Sprite>']) + "\n"
        return out

    def script_start(self, script):
        """Adds a line to the start-up script. Lines are joined by a bare ";": the console
        takes what follows it as it stands, and " Game::" names no task."""
        old = self.scripts.get("event_startup")
        self.scripts["event_startup"] = script if not old else old + ";" + script

    def mirror(self):
        """Turns the whole level and its solution left for right about the screen's middle, so
        that a layout of its own plays the other way: every piece, star, pin, pad's and blast's
        point, vent cue and stroke. A tap kicks the ball to the right and a double tap to the
        left, so the solution's taps and double taps swap."""
        def flip(p):
            return (-p[0], p[1])

        def flip_explosions(text):
            return re.sub(r"PhysicsAddExplosion\((-?[0-9.e]+), ",
                          lambda m: "PhysicsAddExplosion(%s, " % num(-float(m.group(1))), text)

        for body in self.bodies:
            for shape in body.shapes:
                if shape.points is not None:
                    # Reversed as well, so that each polygon keeps its winding.
                    shape.points = [flip(p) for p in reversed(shape.points)]
                else:
                    shape.centre = flip(shape.centre)
            body.outline = body.outline and [flip(p) for p in body.outline]
            body.marks = [[flip(p) for p in mark] for mark in body.marks]
            if body.listener:
                body.listener = re.sub(r'<RelativePosition x="(-?[0-9.e]+)"',
                                       lambda m: '<RelativePosition x="%s"' % num(-float(m.group(1))),
                                       flip_explosions(body.listener))
        self.ball_at = flip(self.ball_at)
        self.stars = [flip(p) for p in self.stars]
        self.wall_pins = [flip(p) for p in self.wall_pins]
        self.user_pins = [flip(p) for p in self.user_pins]
        self.ropes = [(ident, [flip(p) for p in points]) for ident, points in self.ropes]
        self.cues = [(ident, stage, (2 * ORIGIN_X - x, y)) for ident, stage, (x, y) in self.cues]
        self.sketches = [(ident, kind, [[flip(p) for p in line] for line in lines], colour)
                         for ident, kind, lines, colour in self.sketches]
        self.tour = [(flip(centre), zoom, ms) for centre, zoom, ms in self.tour]
        self.scripts = {event: flip_explosions(text) for event, text in self.scripts.items()}
        self.solution.mirror()

    # --- the file ----------------------------------------------------------------------------

    def xml(self):
        # The stars first, as the game writes a level: the star total reads a file's stars
        # without building the rest of it.
        out = ['<Level version="1.6.1">', '<Collectables>']
        for x, y in self.stars:
            out += ['<Collectable gfx_file="data/gfx/collectable.xml">',
                    '<Position x="%s" y="%s"/>' % (num(x), num(y)), '<Radius>1</Radius>', '</Collectable>']
        out += ['</Collectables>', '<Events>']
        for event in sorted(self.scripts):
            out += ['<OnEvent event="%s">' % event,
                    '<ExecuteScript>%s</ExecuteScript>' % self.scripts[event], '</OnEvent>']
        out += ['</Events>', '<Background>']
        if self.background_file:
            out.append('<BackgroundFile>%s</BackgroundFile>' % self.background_file)
        elements = []
        if self.lesson:
            elements += ['<BackgroundElement id="lesson" type="show_always">',
                         '<BackgroundFile>%s</BackgroundFile>' % self.lesson_file, '</BackgroundElement>']
        for ident, kind, lines, colour in self.sketches:
            elements += ['<BackgroundElement id="%s" type="%s">' % (ident, kind), '<BackgroundDrawingData>',
                         '<MoveBy x="0" y="0"/>']
            for line in lines:
                elements += drawing_xml("DrawData", line, colour, line[0])
            elements += ['</BackgroundDrawingData>', '<BackgroundFile></BackgroundFile>', '</BackgroundElement>']
        for ident, _, _ in self.cues:
            # Shown and hidden by the vent's script.
            elements += ['<BackgroundElement id="%s" type="hidden">' % ident,
                         '<BackgroundFile>%s</BackgroundFile>' % self.cue_files[ident], '</BackgroundElement>']
        if elements:
            out += ['<BackgroundHandler>'] + elements + ['</BackgroundHandler>']
        out += ['</Background>', '<WallPins>']
        for x, y in self.wall_pins:
            out += ['<WallPin gfx_file="data/gfx/pin_02.xml">', '<Position x="%s" y="%s"/>' % (num(x), num(y)),
                    '<Radius>0.5</Radius>', '</WallPin>']
        out += ['</WallPins>', '<UserPins>']
        for x, y in self.user_pins:
            out += ['<UserPin gfx_file="data/gfx/game_pin_01.xml" removeable="0">',
                    '<Position x="%s" y="%s"/>' % (num(x), num(y)), '<Radius>0.5</Radius>', '</UserPin>']
        out += ['</UserPins>', '<World>', '<Bodies>']
        bx, by = self.ball_at
        out += ['<Body angularDamping="0" linearDamping="0">',
                '<Position x="%s" y="%s"/>' % (num(bx), num(by)), '<Rotation>0</Rotation>', '<Shapes>',
                '<Shape shape_type="0">', '<LocalPosition x="0" y="0"/>', '<LocalRotation>0</LocalRotation>',
                '<Friction>0.3</Friction>', '<Restitution>0</Restitution>', '<Density>1</Density>',
                '<Radius>%s</Radius>' % num(BALL_RADIUS), '</Shape>', '</Shapes>',
                '<Gfx reset_phys_pos="1" type="file">', '<GameSpecificData>da_ball</GameSpecificData>',
                '<InitialRotation>0</InitialRotation>', '<CenterPoint x="0.5" y="0.5"/>',
                '<GfxFilename>data/gfx/the_ball.xml</GfxFilename>', '</Gfx>', '</Body>']
        for body in self.bodies:
            out += body.xml()
        out += ['</Bodies>', '</World>', '<Ropes>']
        for ident, points in self.ropes:
            r, g, b = ROPE
            out += ['<RopeBody game_specific="%s">' % ident, '<Color a="255" b="%d" g="%d" r="%d"/>' % (b, g, r),
                    '<RopeData>', '<Vertices>%s</Vertices>' % "".join("%s,%s;" % (num(x), num(y)) for x, y in points),
                    '</RopeData>', '</RopeBody>']
        out += ['</Ropes>', '</Level>']
        return "\n".join(out) + "\n"


class Solution:
    """The player's input that finishes a level: strokes drawn at three points a frame, taps
    and double taps, each starting at a given frame. Positions are in metres. A stroke that
    begins within reach of the ball kicks it instead, and one smaller than 40 x 40 pixels will
    set a pin, so strokes start away from the ball and span 3 metres or more.

    Each call that draws or taps is one action of the player's; the events file marks where
    each begins ("# action N: kind"), so that the audit can play the solution without any one
    of them. An action the level can do without is marked optional, with the reason."""

    POINTS_PER_FRAME = 3
    STEP_PX = 3.0

    def __init__(self):
        # Notes (text) and actions ([kind, event lines, reason it is optional or None]), in order.
        self.items = []
        self._open = None

    def note(self, text):
        self.items.append("# " + text)

    def optional(self, reason):
        """Marks the action just added as one the level finishes without, saying why."""
        last = [item for item in self.items if not isinstance(item, str)][-1]
        last[2] = reason

    def _action(self, kind, lines):
        self.items.append([kind, lines, None])

    def stroke_segments(self):
        """Every piece of the pointer's way while the button is down, as two screen points."""
        out = []
        for item in self.items:
            if isinstance(item, str):
                continue
            last = None
            for line in item[1]:
                word = line.split()
                if word[1] in ("down", "motion") and (last is not None or word[1] == "down"):
                    here = (float(word[2]), float(word[3]))
                    out.append([last or here, here])
                    last = here
                elif word[1] == "up":
                    last = None
        return out

    def _point(self, p):
        x, y = to_screen(p)
        return int(round(x)), int(round(y))

    def stroke(self, frame, points, closed=False, kind="stroke"):
        """Draws through the points (metres); returns the frame after the stroke ends."""
        corners = [self._point(p) for p in points]
        if closed:
            corners.append(corners[0])
        path = [corners[0]]
        for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / self.STEP_PX))
            for i in range(1, steps + 1):
                path.append((int(round(x0 + (x1 - x0) * i / steps)), int(round(y0 + (y1 - y0) * i / steps))))
        lines = ["p%d motion %d %d" % (frame, path[0][0], path[0][1]),
                 "p%d down %d %d 1" % (frame, path[0][0], path[0][1])]
        for i, (x, y) in enumerate(path[1:]):
            lines.append("p%d motion %d %d" % (frame + 1 + i // self.POINTS_PER_FRAME, x, y))
        end = frame + 1 + (len(path) - 2) // self.POINTS_PER_FRAME + 1
        lines.append("p%d up %d %d 1" % (end, path[-1][0], path[-1][1]))
        self._action(kind, lines)
        return end + 1

    def line(self, frame, a, b):
        """A straight stroke: a plank of the player's."""
        return self.stroke(frame, [a, b], kind="line")

    def box(self, frame, x0, y0, x1, y1):
        return self.stroke(frame, rect(x0, y0, x1, y1), closed=True, kind="box")

    def polygon(self, frame, points):
        return self.stroke(frame, points, closed=True, kind="polygon")

    def circle(self, frame, centre, radius):
        return self.stroke(frame, circle_points(centre, radius, 16), closed=True, kind="circle")

    def pin(self, frame, p):
        """A scribble small enough to set a pin at p, on or next to a body."""
        return self.stroke(frame, circle_points(p, 0.4, 12), closed=True, kind="pin")

    def rope(self, frame, a, b, via=()):
        """Two pins and a rope from the first to the second, through the points via."""
        f = self.pin(frame, a)
        f = self.pin(f + 1, b)
        return self.stroke(f + 1, [a] + list(via) + [b], kind="rope")

    def tap(self, frame, p):
        """A tap: on the ball it kicks the ball to the right."""
        x, y = self._point(p)
        self._action("tap", ["p%d motion %d %d" % (frame, x, y), "p%d down %d %d 1" % (frame, x, y),
                             "p%d up %d %d 1" % (frame + 1, x, y)])
        return frame + 2

    def double_tap(self, frame, p):
        """A double tap: it removes a drawn object, and kicks the ball to the left."""
        x, y = self._point(p)
        self._action("double tap", ["p%d motion %d %d" % (frame, x, y), "p%d down %d %d 3" % (frame, x, y),
                                    "p%d up %d %d 3" % (frame + 1, x, y)])
        return frame + 2

    def then(self, other):
        """Appends the other solution's notes and actions after this one's; returns self."""
        self.items += other.items
        return self

    def first_frame(self):
        """The frame of the first action."""
        return min(int(line.split()[0][1:]) for item in self.items if not isinstance(item, str) for line in item[1])

    def later(self, start=None):
        """A copy of this solution with every action moved by the same number of frames, so
        that the first begins at frame start (a player's who looks first by default)."""
        start = LOOK_FIRST_FRAME if start is None else start
        delay = start - self.first_frame()
        copy = Solution()
        for item in self.items:
            if isinstance(item, str):
                copy.items.append(item)
                continue
            kind, lines, optional = item
            moved = []
            for line in lines:
                frame, rest = line.split(" ", 1)
                moved.append("p%d %s" % (int(frame[1:]) + delay, rest))
            copy.items.append([kind, moved, optional])
        return copy

    def mirror(self):
        """Turns every action left for right about the screen's middle (see Level.mirror)."""
        swapped = {"tap": ("double tap", " 3"), "double tap": ("tap", " 1")}
        for item in self.items:
            if isinstance(item, str):
                continue
            kind, lines = item[0], item[1]
            kind, button = swapped.get(kind, (kind, None))
            flipped = []
            for line in lines:
                words = line.split(" ")
                words[2] = "%d" % (2 * ORIGIN_X - int(words[2]))
                line = " ".join(words)
                if button and len(words) == 5:
                    line = line[:-2] + button
                flipped.append(line)
            item[0], item[1] = kind, flipped

    def text(self, title):
        out = ["# A solution of the level \"%s\"." % title]
        number = 0
        for item in self.items:
            if isinstance(item, str):
                out.append(item)
                continue
            kind, lines, optional = item
            number += 1
            out.append("# action %d: %s" % (number, kind))
            if optional:
                out.append("# optional: " + optional)
            out += lines
        return "\n".join(out) + "\n"
