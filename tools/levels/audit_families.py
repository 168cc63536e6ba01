"""The audit's families of two-step moves placed only from the ball and the stars.

Each family is a grid of placements (a slope, a distance, a size) and kick counts. A full grid
would cost the audit a stroke for every cell, so a family plays a fixed, even share of its
kick counts for each placement, turning the share from one placement to the next: every kick
count is played on some placements, and the same cells are played on every run of the audit.
Positions are in metres (y downwards); every stroke starts at its end away from the ball, as a
stroke that starts within kicking reach of the ball kicks it instead.
"""

import math

from levelkit import BALL_RADIUS, LOOK_FIRST_FRAME, SCALE_X, SCALE_Y, Solution, rect, to_screen

# Frames between kicks of one move: the ball rests 2.5 s after a kick.
KICK_GAP = 160
# The part of the world a move may reach (metres): inside the screen.
WORLD_X = (-15.8, 15.8)
WORLD_Y = (-18.0, 5.6)
# A stroke that starts this near the ball's middle kicks it instead (2.5 radii), with a pixel's
# rounding to spare (metres).
KICK_REACH = 2.5 * BALL_RADIUS + 0.1
# How far a move's straight stroke strays from true at its middle (pixels).
BEND_PX = 1.0
# How far under the ball's bottom a stroke meant to carry it lies (metres).
CLEARANCE = 0.25

# Slopes (drop over run) of the ramps laid under the ball, and the kick counts they are kicked.
RAMP_SLOPES = (0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4)
RAMP_KICKS = range(6)
# A ramp's reach behind and ahead of the ball (metres), one slope after the other.
RAMP_SPANS = ((3, 6), (4, 12))
# Upright boxes (width, height, metres) dropped beside a star, their near side this far past it.
WALL_SIZES = ((1, 7),)
WALL_GAPS = (0.9, 1.8, 3.0)
WALL_KICKS = range(4)
# Right triangles under the ball's back (length, height), their tip this far past the ball's
# centre towards the star, so that the larger ones lie under the ball itself.
TRIANGLE_SIZES = ((3, 1.5), (4, 2.5), (5, 5))
TRIANGLE_REACH = (0, 1)
TRIANGLE_KICKS = range(4)
# A pin this far under the ball's bottom, a lever from a star across it to this far beyond.
LEVER_PINS = (0.05, 0.1, 0.6)
LEVER_TAILS = (1.5, 3.0, 4.0)
# Half the width and height of the loop that sets a pin (metres).
PIN_LOOP = (0.3, 1.4)
# Flat lines at the ball's bottom, this far under it: across the whole screen, or from behind
# the ball (metres) to past a star.
BRIDGE_DEPTHS = (0.1,)
BRIDGE_SPANS = ((1.5, 2), (4, 6))
BRIDGE_KICKS = range(4)

# The whole kick: every generic family's stroke, then WHOLE_KICKS kicks towards the star, timed
# as a player does: each as soon as the ball's rest allows (it may still roll), or each once
# the ball lies still. Five kicks also play every shorter run of kicks: a level that one of
# them finishes ends before the next. A few placements a family keep the audit's cost down.
WHOLE_KICKS = 5
# Ramps from just behind and under the ball to the screen's edge towards the star: rising
# towards it, as a run-up over what stands in the way, or falling towards it.
WHOLE_RAMP_RISES = (0.1, 0.15, 0.2, 0.3)
WHOLE_RAMP_FALLS = (0.1,)
WHOLE_RAMP_START = (1.5, 0.25)
WHOLE_WALL_GAPS = (0.9, 3.0)
WHOLE_BOX_GAPS = (0.9,)

# Kicks before a stroke: one or two kicks towards a star, the first as the level starts or as a
# player who looks first acts, then each whole-kick stroke laid from where the ball has gone,
# drawn as a player who watches it: at once, while it rolls, once the kick's rest is over, or
# once it has long come to rest (frames after the last kick). The audit learns where the ball
# is at each of those frames from a run of the kicks alone.
FIRST_KICKS = (1, 2)
FIRST_KICK_FRAMES = (5, LOOK_FIRST_FRAME)
STROKE_WAITS = ((20, "at once"), (KICK_GAP, "after the kick's rest"), (420, "after 7 s"))


def far_first(corners, ball):
    """A closed outline's corners, starting at the one farthest from the ball."""
    start = max(range(len(corners)), key=lambda i: math.dist(corners[i], ball))
    return corners[start:] + corners[:start]


def clamp(p):
    return (min(max(p[0], WORLD_X[0]), WORLD_X[1]), min(max(p[1], WORLD_Y[0]), WORLD_Y[1]))


class Move(Solution):
    """A move's strokes and taps, and its kicks: taps on the ball wherever it is at their frames,
    as a player follows it ((frame, "r" or "l") each, as the levelaudit program takes them)."""

    def __init__(self):
        super().__init__()
        self.kicks = []

    def kick(self, frame, sign, count, at_rest=False):
        """count kicks towards sign (1 right, -1 left), KICK_GAP frames apart from frame on;
        with at_rest, each waits from there until the ball lies still, delaying the rest."""
        way = "r" if sign > 0 else "l"
        self.kicks += [(frame + i * KICK_GAP, way.upper() if at_rest else way) for i in range(count)]

    def line(self, frame, a, b):
        """A straight stroke as a hand draws it, bent BEND_PX off true at its middle: one
        exactly straight through three or more kept points has no area, and the game makes
        such a stroke the box around it, a slab where a player's ramp is a thin plank."""
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        length = math.hypot((b[0] - a[0]) * SCALE_X, (b[1] - a[1]) * SCALE_Y) or 1.0
        nx, ny = -(b[1] - a[1]) * SCALE_Y / length, (b[0] - a[0]) * SCALE_X / length
        bend = (mx + nx * BEND_PX / SCALE_X, my + ny * BEND_PX / SCALE_Y)
        return self.stroke(frame, [a, bend, b], kind="line")

    def lines(self):
        """The event lines of its strokes and taps."""
        return [line for item in self.items if not isinstance(item, str) for line in item[1]]


def aimed(ball, aim, name, draw, count, kicks_first=False):
    """A move as (name, Move): draw(move, frame) draws and returns the next frame, and count
    kicks towards aim (sign, what lies there) follow it, or come before it with kicks_first."""
    sign, target = aim
    s = Move()
    if kicks_first:
        s.kick(5, sign, count)
        draw(s, 5 + (count - 1) * KICK_GAP + 10)
        return "%d kick(s) towards %s, then %s" % (count, target, name), s
    s.kick(draw(s, 5) + 5, sign, count)
    return ("%s, then %d kick(s)" % (name, count) if count else name), s


def turning_share(counts, placement, share):
    """The kick counts played on the placement-th placement: share of them, evenly spaced,
    starting one further along for each placement."""
    counts = list(counts)
    step = len(counts) / share
    return sorted({counts[(placement + int(i * step)) % len(counts)] for i in range(share)})


def first_sign(ball, stars):
    """Which way the first star lies from the ball (1 right, -1 left; right without stars)."""
    return 1 if not stars or stars[0][0] >= ball[0] else -1


def ramps(ball, stars):
    """Straight ramps passing CLEARANCE under the ball's bottom, sloping down towards the first
    star or up towards it, then kicked towards it."""
    x, y = ball
    sign = first_sign(ball, stars)
    under = y + BALL_RADIUS + CLEARANCE
    moves = []
    placement = 0
    for n, slope in enumerate(RAMP_SLOPES):
        # Both ways of a slope share its span, which turns from one slope to the next.
        behind, ahead = RAMP_SPANS[n % len(RAMP_SPANS)]
        for way, way_name in ((1, "down"), (-1, "up")):
            far = clamp((x + sign * ahead, under + way * slope * ahead))
            near = clamp((x - sign * behind, under - way * slope * behind))
            name = "a ramp sloping %g %s towards star 1 under the ball, %g m behind it to %g m ahead" % (
                slope, way_name, behind, ahead)
            for count in turning_share(RAMP_KICKS, placement, 2):
                moves.append(aimed(ball, (sign, "star 1"), name, lambda s, f, a=far, b=near: s.line(f, a, b), count))
            placement += 1
    return moves


def walls(ball, stars):
    """An upright box dropped just past each star, its middle at the star's height, then kicks
    towards the star."""
    moves = []
    placement = 0
    for n, (sx, sy) in enumerate(stars, 1):
        sign = 1 if sx >= ball[0] else -1
        for width, height in WALL_SIZES:
            for gap in WALL_GAPS:
                x0, x1 = sorted((sx + sign * gap, sx + sign * (gap + width)))
                (x0, y0), (x1, y1) = clamp((x0, sy - height / 2)), clamp((x1, sy + height / 2))
                name = "an upright %g x %g m box %g m past star %d" % (width, height, gap, n)
                for count in turning_share(WALL_KICKS, placement, 2):
                    outline = far_first(rect(x0, y0, x1, y1), ball)
                    moves.append(aimed(ball, (sign, "star %d" % n), name,
                                       lambda s, f, c=outline: s.polygon(f, c), count))
                placement += 1
    return moves


def triangles(ball, stars):
    """A right triangle standing on the ball's bottom under its back, its slope falling
    towards the first star, with and without a kick towards it."""
    x, y = ball
    sign = first_sign(ball, stars)
    base = y + BALL_RADIUS
    moves = []
    placement = 0
    for length, height in TRIANGLE_SIZES:
        for reach in TRIANGLE_REACH:
            back = x + sign * (reach - length)
            corners = far_first([clamp((back, base - height)), clamp((x + sign * reach, base)), clamp((back, base))],
                                ball)
            name = "a %g m long, %g m high triangle under the ball's back reaching %g m past its centre" % (
                length, height, reach)
            for count in turning_share(TRIANGLE_KICKS, placement, 2):
                moves.append(aimed(ball, (sign, "star 1"), name, lambda s, f, c=corners: s.polygon(f, c), count))
            placement += 1
    return moves


def pin_scribble(pin):
    """A narrow upright loop centred on pin that starts at its bottom: a pin is set at the
    middle of a scribble under 40 pixels square, so one reaching 1.4 m down starts out of the
    ball's kicking reach even for a pin just under the ball."""
    return [(pin[0] + PIN_LOOP[0] * math.cos(a), pin[1] + PIN_LOOP[1] * math.sin(a))
            for a in (math.pi / 2 + 2 * math.pi * i / 12 for i in range(12))]


def levers(ball, stars):
    """A pin under the ball and a line from a star across it to beyond (a lever), with and
    without a box dropped on the lever's tail."""
    x, y = ball
    moves = []
    for n, (sx, sy) in enumerate(stars, 1):
        sign = 1 if sx >= x else -1
        for depth in LEVER_PINS:
            pin = clamp((x, y + BALL_RADIUS + depth))
            along = math.hypot(pin[0] - sx, pin[1] - sy) or 1.0
            for tail in LEVER_TAILS:
                end = clamp((pin[0] + (pin[0] - sx) / along * tail, pin[1] + (pin[1] - sy) / along * tail))
                for boxed in (False, True):
                    def lever(s, f, pin=pin, star=(sx, sy), end=end, boxed=boxed):
                        f = s.stroke(f, pin_scribble(pin), closed=True, kind="pin")
                        f = s.line(f + 2, clamp(star), end)
                        if boxed:
                            box = [clamp(p) for p in rect(end[0] - 0.75, end[1] - 3.5, end[0] + 0.75, end[1] - 2)]
                            f = s.polygon(f + 2, far_first(box, ball))
                        return f
                    name = "a pin %g m under the ball and a lever from star %d to %g m beyond it%s" % (
                        depth, n, tail, ", a box dropped on its tail" if boxed else "")
                    moves.append(aimed(ball, (sign, "star %d" % n), name, lever, 0))
    return moves


def bridges(ball, stars):
    """Flat lines just under the ball's bottom: across the whole screen (towards the first
    star), and from behind the ball to past each star, then kicks towards the star."""
    x, y = ball
    moves = []
    placement = 0
    spans = [(first_sign(ball, stars), 1, "across the whole screen", None, None)]
    for n, (sx, sy) in enumerate(stars, 1):
        sign = 1 if sx >= x else -1
        for behind, past in BRIDGE_SPANS:
            spans.append((sign, n, "from %g m behind the ball to %g m past star %d" % (behind, past, n),
                          x - sign * behind, sx + sign * past))
    for sign, n, where, near, far in spans:
        for depth in BRIDGE_DEPTHS:
            ly = y + BALL_RADIUS + depth
            a = clamp((far if far is not None else WORLD_X[1] * sign, ly))
            b = clamp((near if near is not None else WORLD_X[0] * sign, ly))
            name = "a flat line %g m under the ball's bottom %s" % (depth, where)
            for count in turning_share(BRIDGE_KICKS, placement, 2):
                moves.append(aimed(ball, (sign, "star %d" % n), name, lambda s, f, a=a, b=b: s.line(f, a, b), count))
            placement += 1
    return moves


FAMILIES = (ramps, walls, triangles, levers, bridges)


def drawable(move, ball):
    """False when a stroke of the move would start within the ball's kicking reach (so near
    the screen's edge that no corner of it lies farther): a player's would kick instead."""
    starts = [lines[1].split()[2:4] for kind, lines, _ in (i for i in move.items if not isinstance(i, str))
              if kind not in ("tap", "double tap")]
    bx, by = to_screen(ball)
    return all(math.hypot((int(x) - bx) / SCALE_X, (int(y) - by) / SCALE_Y) > KICK_REACH for x, y in starts)


def whole_kick_strokes(ball, stars):
    """One stroke of each generic family at a few placements, as (name, sign towards the star
    it aims at, draw): ramps under the ball either way, flat lines at its bottom, upright boxes
    past each star and boxes dropped either side of the ball."""
    x, y = ball
    sign = first_sign(ball, stars)
    under = y + BALL_RADIUS + CLEARANCE
    out = []
    behind, below = WHOLE_RAMP_START
    near = clamp((x - sign * behind, under + below))
    for slopes, way, way_name in ((WHOLE_RAMP_RISES, -1, "up"), (WHOLE_RAMP_FALLS, 1, "down")):
        for slope in slopes:
            run = WORLD_X[1] - sign * near[0]
            far = clamp((near[0] + sign * run, near[1] + way * slope * run))
            out.append(("a ramp sloping %g %s from behind the ball to the screen's edge towards star 1" % (
                slope, way_name), sign, lambda s, f, a=far, b=near: s.line(f, a, b)))
    ly = y + BALL_RADIUS + BRIDGE_DEPTHS[0]
    out.append(("a flat line under the ball's bottom across the whole screen", sign,
                lambda s, f: s.line(f, clamp((WORLD_X[1] * sign, ly)), clamp((WORLD_X[0] * sign, ly)))))
    for n, (sx, sy) in enumerate(stars, 1):
        to = 1 if sx >= x else -1
        behind_ball, past = BRIDGE_SPANS[0]
        out.append(("a flat line under the ball's bottom to %g m past star %d" % (past, n), to,
                    lambda s, f, a=clamp((sx + to * past, ly)), b=clamp((x - to * behind_ball, ly)): s.line(f, a, b)))
        width, height = WALL_SIZES[0]
        for gap in WHOLE_WALL_GAPS:
            x0, x1 = sorted((sx + to * gap, sx + to * (gap + width)))
            (x0, y0), (x1, y1) = clamp((x0, sy - height / 2)), clamp((x1, sy + height / 2))
            outline = far_first(rect(x0, y0, x1, y1), ball)
            out.append(("an upright %g x %g m box %g m past star %d" % (width, height, gap, n), to,
                        lambda s, f, c=outline: s.polygon(f, c)))
    for gap in WHOLE_BOX_GAPS:
        for side, side_name in ((-sign, "behind"), (sign, "ahead of")):
            x0, x1 = sorted((x + side * gap, x + side * (gap + 3)))
            box = far_first([clamp(p) for p in rect(x0, y - 4.5, x1, y - 1.5)], ball)
            out.append(("a 3 m box dropped %g m %s the ball" % (gap, side_name), sign,
                        lambda s, f, c=box: s.polygon(f, c)))
    return out


def whole_kick_moves(ball, stars):
    """Every generic family's stroke then WHOLE_KICKS kicks towards its star, both as soon as
    the ball's rest allows and each once the ball lies still, as (name, Move)."""
    moves = []
    for name, sign, draw in whole_kick_strokes(ball, stars):
        for at_rest, timing in ((False, "as soon as it may"), (True, "each once the ball lies still")):
            s = Move()
            s.kick(draw(s, 5) + 5, sign, WHOLE_KICKS, at_rest)
            if drawable(s, ball):
                moves.append(("%s, then %d kicks %s" % (name, WHOLE_KICKS, timing), s))
    return moves


def kick_first_probes(ball, stars):
    """The kicks that come before a stroke, as (start, count, sign, wait, Move of the kicks
    alone): count kicks towards sign from frame start on, the stroke wait frames after the
    last (STROKE_WAITS). A run of the kicks until the frame before the stroke tells where the
    ball then lies."""
    probes = []
    for sign in sorted({first_sign(ball, [star]) for star in stars} or {1}):
        for start in FIRST_KICK_FRAMES:
            for count in FIRST_KICKS:
                for wait, _ in STROKE_WAITS:
                    s = Move()
                    s.kick(start, sign, count)
                    probes.append((start, count, sign, wait, s))
    return probes


def stroke_frame(probe):
    """The frame at which the stroke after the probe's kicks begins."""
    start, count, _, wait, _ = probe
    return start + (count - 1) * KICK_GAP + wait


def kick_first_moves(probe, ball_then, stars):
    """Each whole-kick stroke laid from ball_then, where the probe's kicks left the ball at
    its stroke's frame, drawn then, as (name, Move); a stroke that would start within the
    ball's kicking reach is left out, as a player's would kick instead."""
    start, count, sign, wait, kicks = probe
    moves = []
    for name, _, draw in whole_kick_strokes(ball_then, stars):
        s = Move()
        s.kicks = list(kicks.kicks)
        draw(s, stroke_frame(probe))
        if drawable(s, ball_then):
            moves.append(("%d kick(s) %s from frame %d, then %s %s from where the ball then lies" % (
                count, "right" if sign > 0 else "left", start, dict(STROKE_WAITS)[wait], name), s))
    return moves


def family_moves(ball, stars):
    """Every family's moves that a player could draw, as (name, Solution)."""
    return [(name, move) for family in FAMILIES for name, move in family(ball, stars) if drawable(move, ball)]
