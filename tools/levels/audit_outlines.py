#!/usr/bin/env python3
"""Checks that what a level shows of each body is what collides: every stroke of a body's
drawing (its outline, filling and marks), with its brush's reach (brushes.py), lies on or
inside the body's shapes, so that a gap the player sees between two pieces is the real gap.

    python3 tools/levels/audit_outlines.py [--tolerance PX] [level07 | path/to/level.xml ...]

It reads the level files only. Each body's picture is placed as the game places it: the
drawing's sprite spans its points and a margin, and its turning point (the picture's
CenterPoint) lies on the body's origin (a moving body's centre of mass). A stroke that reaches
more than the tolerance (screen pixels) past the union of its body's shapes is printed with
where and by how much, and the exit status is 1 when there is any. Every level of the list is
checked when none is named. The background's drawings are signs with no shape (nothing
collides with them), counted but not judged.
"""

import math
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True

import brushes  # noqa: E402 (after the byte-code switch)
from levelkit import (FILE_X, FILE_Y, PICTURE_MARGIN_PX, polygon_centroid, segment_distance,  # noqa: E402
                      signed_area, to_screen)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "bundle", "data")

# How far past its shapes a body's paint may show, in screen pixels: a visible gap is the
# real one within twice this.
TOLERANCE_PX = 2.0
# A circle is taken as the polygon of this many corners inside it (a body's circle of 3 m is
# then at most 0.06 pixels short).
CIRCLE_CORNERS = 64
# Strokes are followed in steps of this many pixels (the depth found is then at most half of it
# off).
SAMPLE_STEP_PX = 0.5
# How far off an edge's middle a point is taken to tell whether another shape covers it.
NUDGE_PX = 1e-3


def level_path(name):
    return name if name.endswith(".xml") else os.path.join(DATA, "levels", name + ".xml")


def list_levels():
    with open(os.path.join(DATA, "level_list.xml")) as source:
        return re.findall(r'filename="data/levels/([a-z0-9_]+)\.xml"', source.read())


def number(element, name, default=0.0):
    child = element.find(name)
    return float(child.text) if child is not None and child.text else default


def point(element, name):
    child = element.find(name)
    return (float(child.get("x")), float(child.get("y"))) if child is not None else (0.0, 0.0)


def turned(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


# --- a body's shapes ---------------------------------------------------------------------------


def shape_polygons(body):
    """The body's shapes as convex polygons in screen pixels, and its density by area."""
    origin = point(body, "Position")
    rotation = number(body, "Rotation")
    polygons, masses = [], []
    for shape in body.iter("Shape"):
        local = point(shape, "LocalPosition")
        angle = number(shape, "LocalRotation")
        if shape.get("shape_type") == "0":
            radius = number(shape, "Radius")
            corners = [(radius * math.cos(2 * math.pi * i / CIRCLE_CORNERS),
                        radius * math.sin(2 * math.pi * i / CIRCLE_CORNERS)) for i in range(CIRCLE_CORNERS)]
        else:
            corners = [(float(v.get("x")), float(v.get("y"))) for v in shape.iter("Vertex")]
        metres = []
        for corner in corners:
            x, y = turned(corner, angle)
            x, y = turned((x + local[0], y + local[1]), rotation)
            metres.append((x + origin[0], y + origin[1]))
        polygons.append([to_screen(p) for p in metres])
        area, centre = polygon_centroid(metres)
        masses.append((area * number(shape, "Density"), centre))
    return polygons, masses


def inside(polygon, p):
    """True when p lies in the convex polygon or on its edge."""
    sign = 0
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        cross = (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)
        if abs(cross) < 1e-9:
            continue
        if sign == 0:
            sign = 1 if cross > 0 else -1
        elif (cross > 0) != (sign > 0):
            return False
    return True


def clip_span(polygon, a, b):
    """The part (t0, t1) of the segment a + t (b - a), t in 0..1, inside the convex polygon; None
    when it misses it."""
    low, high = 0.0, 1.0
    turn = 1.0 if signed_area(polygon) > 0 else -1.0
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        # Inside is where turn * cross >= 0.
        at_a = turn * ((bx - ax) * (a[1] - ay) - (by - ay) * (a[0] - ax))
        at_b = turn * ((bx - ax) * (b[1] - ay) - (by - ay) * (b[0] - ax))
        if at_a < 0 and at_b < 0:
            return None
        if at_a < 0 or at_b < 0:
            t = at_a / (at_a - at_b)
            if at_a < 0:
                low = max(low, t)
            else:
                high = min(high, t)
    return (low, high) if low < high else None


def union_boundary(polygons):
    """The pieces (a, b) of the polygons' edges that bound their union: each edge split where it
    enters or leaves another polygon, a piece kept when the point just outside its middle lies
    in no other polygon (so an edge two pieces share is inside the union)."""
    pieces = []
    for i, polygon in enumerate(polygons):
        outward = 1.0 if signed_area(polygon) > 0 else -1.0
        for a, b in zip(polygon, polygon[1:] + polygon[:1]):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            if length == 0:
                continue
            cuts = {0.0, 1.0}
            for j, other in enumerate(polygons):
                span = clip_span(other, a, b) if j != i else None
                if span:
                    cuts.update(span)
            # The outward normal of a polygon wound with positive area (y down) is (dy, -dx).
            nx, ny = outward * (b[1] - a[1]) / length, -outward * (b[0] - a[0]) / length
            cuts = sorted(cuts)
            for t0, t1 in zip(cuts, cuts[1:]):
                if t1 - t0 < 1e-9:
                    continue
                t = (t0 + t1) / 2
                probe = (a[0] + (b[0] - a[0]) * t + nx * NUDGE_PX, a[1] + (b[1] - a[1]) * t + ny * NUDGE_PX)
                if not any(inside(other, probe) for j, other in enumerate(polygons) if j != i):
                    pieces.append(((a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                                   (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)))
    return pieces


class ShapeUnion:
    """A body's shapes, as the depth of any point inside their union."""

    def __init__(self, polygons):
        self.polygons = polygons
        self.boundary = union_boundary(polygons)

    def depth(self, p):
        """How far p lies inside the union of the shapes (negative outside), in pixels."""
        distance = min(segment_distance(p, a, b) for a, b in self.boundary)
        return distance if any(inside(polygon, p) for polygon in self.polygons) else -distance


# --- a body's drawing ----------------------------------------------------------------------------


def strokes(drawing_data):
    """The strokes of a drawing (a body's DrawingData or a background's), moved by its offset:
    (brush file, points in screen pixels as stored) each."""
    move = point(drawing_data, "MoveBy")
    out = []
    for stroke in drawing_data.findall("DrawData"):
        text = stroke.findtext("Points/DrawData") or ""
        points = [(float(x) / FILE_X + move[0], float(y) / FILE_Y + move[1])
                  for x, y in (pair.split(",") for pair in text.split(";") if pair.strip())]
        out.append((stroke.findtext("BrushFile") or "", points))
    return out


def placed(body, masses, drawn):
    """The strokes as the game shows them at the body's pose: the picture's sprite spans the
    points with the margin, and its turning point lies on the body's origin."""
    points = [p for _, stroke in drawn for p in stroke]
    if not points:
        return drawn
    low_x, low_y = min(p[0] for p in points), min(p[1] for p in points)
    high_x, high_y = max(p[0] for p in points), max(p[1] for p in points)
    # As the game makes the sprite: whole pixels, truncated.
    left, top = int(low_x - PICTURE_MARGIN_PX), int(low_y - PICTURE_MARGIN_PX)
    width, height = int(high_x - low_x + 2 * PICTURE_MARGIN_PX), int(high_y - low_y + 2 * PICTURE_MARGIN_PX)
    gfx = body.find("Gfx")
    fraction = point(gfx, "CenterPoint") if gfx.find("CenterPoint") is not None else (0.5, 0.5)
    pivot = (left + int(fraction[0] * width + 0.001), top + int(fraction[1] * height + 0.001))
    total = sum(m for m, _ in masses)
    if total > 0:
        origin = (sum(m * c[0] for m, c in masses) / total, sum(m * c[1] for m, c in masses) / total)
    else:
        origin = point(body, "Position")
    # The game places the picture on the origin's pixel.
    screen = tuple(float(int(v + 0.5)) for v in to_screen(origin))
    angle = number(body, "Rotation") - number(gfx, "InitialRotation")
    out = []
    for brush, stroke in drawn:
        moved = []
        for x, y in stroke:
            dx, dy = turned((x - pivot[0], y - pivot[1]), angle)
            moved.append((screen[0] + dx, screen[1] + dy))
        out.append((brush, moved))
    return out


def samples(stroke):
    """Points along the stroke, SAMPLE_STEP_PX apart at most (a single point stands alone)."""
    out = list(stroke[:1])
    for a, b in zip(stroke, stroke[1:]):
        steps = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / SAMPLE_STEP_PX)))
        out += [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps) for i in range(1, steps + 1)]
    return out


def overreach(shapes, brush, stroke, bundle):
    """How far the stroke's paint reaches past the shapes at its worst (pixels; at most 0 when
    it stays inside), and where."""
    reach = brushes.reach(brush, bundle)
    worst, where = -math.inf, None
    for p in samples(stroke):
        past = reach - shapes.depth(p)
        if past > worst:
            worst, where = past, p
    return worst, where


def audit_level(path, tolerance=TOLERANCE_PX, bundle=brushes.BUNDLE):
    """The faults of the level file: one line for each stroke that reaches past its body's shapes
    by more than the tolerance; and the count of strokes checked and of background strokes."""
    name = os.path.splitext(os.path.basename(path))[0]
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        return ["%s: the level cannot be read: %s" % (name, error)], 0, 0
    faults, checked = [], 0
    for index, body in enumerate(root.iter("Body")):
        gfx = body.find("Gfx")
        drawing = gfx.find("DrawingData") if gfx is not None else None
        if drawing is None:
            continue
        polygons, masses = shape_polygons(body)
        ident = gfx.findtext("GameSpecificData") or ""
        if not polygons:
            faults.append('%s: body %d "%s" is drawn but has no shape' % (name, index, ident))
            continue
        shapes = ShapeUnion(polygons)
        for index_in_drawing, (brush, stroke) in enumerate(placed(body, masses, strokes(drawing)), 1):
            if not stroke:
                continue
            checked += 1
            try:
                past, where = overreach(shapes, brush, stroke, bundle)
            except (OSError, ValueError, AttributeError) as error:
                faults.append('%s: body %d "%s", stroke %d: its brush "%s" cannot be read: %s'
                              % (name, index, ident, index_in_drawing, brush, error))
                continue
            if past > tolerance:
                faults.append('%s: body %d "%s", stroke %d (%s): its paint reaches %.1f px past its shapes at '
                              '(%.0f, %.0f), more than %.1f' % (name, index, ident, index_in_drawing, brush, past,
                                                                 where[0], where[1], tolerance))
    signs = sum(len(strokes(d)) for d in root.iter("BackgroundDrawingData"))
    return faults, checked, signs


def main(argv):
    tolerance = TOLERANCE_PX
    if argv[:1] == ["--tolerance"] and len(argv) > 1:
        tolerance, argv = float(argv[1]), argv[2:]
    names = argv or list_levels()
    failed = False
    for name in names:
        faults, checked, signs = audit_level(level_path(name), tolerance)
        for fault in faults:
            print(fault)
        failed = failed or bool(faults)
        print("%s: %d strokes of bodies checked, %d faults; %d background strokes (signs, no shape)"
              % (os.path.splitext(os.path.basename(name))[0], checked, len(faults), signs))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
