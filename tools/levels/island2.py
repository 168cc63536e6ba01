"""The second island, Easy: two ideas a level, level pieces that move, more stars."""

from levelkit import Level, rect, slab


def two_gaps():
    L = Level("Two Gaps")
    # Star 1 lies low in a hollow of the middle ground: a ball rolled over the middle ground
    # dips to it, one long plank over both gaps carries the ball past above it. The slope's
    # foot is rounded and the hollow's far rim lower than its near one, so that the ball
    # keeps the speed to roll out of it.
    L.terrain([(-16, -8), (-11, -4), (-7, -4)])
    L.terrain([(-2, -4), (-1.3, -4), (-0.4, -3.4), (1.0, -3.4), (1.9, -3.85), (3, -3.85)])
    L.terrain([(8, -3.85), (16, -3.85)], smooth=False)
    L.ball(-14.8, -8.75)
    L.star(0.3, -2.95)
    L.star(12, -4.85)
    s = L.solution
    s.note("Two bridges, drawn before the ball comes down.")
    f = s.line(5, (-8, -4.3), (-1, -4.3))
    s.line(f + 2, (2, -4.3), (9, -4.3))
    return L


def kick_left():
    L = Level("Kick Left")
    L.teach("Bridge the gap, then right-click the ball to kick it to the left.")
    L.terrain([(-16, 2), (-6, 2)])
    L.terrain([(-1, 2), (16, 2)])
    L.block(15, -6, 16, 2, "wall")
    L.ball(8, 1.25)
    L.star(-12, 1)
    s = L.solution
    s.note("A bridge, then a double tap on the ball kicks it to the left.")
    f = s.line(5, (-7, 1.7), (0, 1.7))
    s.double_tap(f + 20, (8, 1.25))
    return L


def fill_the_hole():
    L = Level("Crate Bridge")
    L.teach("Double-click the chalk: the crate fills the hole.")
    L.terrain([(-16, -8), (-11, -3), (-3.6, -3), (-3.6, -1), (-3.1, -1)])
    L.terrain([(-1.3, -1), (-0.8, -1), (-0.8, -3), (6, -3)], smooth=False)
    L.block(6, -4.5, 16, 6.5, "shelf")
    # A pillar hangs down to just over the rolling ball, in the way of one long line laid from
    # the ball to the shelf.
    L.block(-9, -18.5, -7.4, -5.1, "pillar")
    L.block(-5.4, -9.5, -4.4, -8.7, "peg")
    L.block(0.4, -9.5, 1.4, -8.7, "peg")
    L.chalk(slab((-5.2, -9.8), (1.2, -9.8), 0.3))
    L.crate(-3.5, -12.05, -0.9, -9.9)
    L.ball(-14.8, -8.6)
    L.star(12, -5.5)
    s = L.solution
    s.note("The chalk under the crate goes, the crate fills the hole; a wedge up onto the shelf.")
    f = s.double_tap(5, (-4.9, -9.65))
    s.polygon(f + 60, [(0.5, -3.1), (5.9, -3.1), (5.9, -4.7)])
    return L


def domino():
    L = Level("Domino")
    # The gap is wide and its far side higher, so a ball thrown off the slope falls short of
    # it: the tall domino standing on the far side, toppled back over the gap, is the bridge.
    # The ball waits on the plateau for a kick until the bridge is down, and the star lies at
    # the bridge's upper end, under the flight of a ball thrown across.
    L.terrain([(-16, -3), (-10, -3), (-6, 1), (-3, 1)])
    L.block(-16, -9, -15, -3, "wall")
    L.terrain([(6, 0.5), (16, 0.5)], smooth=False)
    L.block(6, 0.1, 6.3, 0.5, "curb")
    L.crate(6.3, -10.5, 6.6, 0.5, "domino", density=0.4)
    L.ball(-12, -3.75)
    L.star(5.5, -0.43)
    s = L.solution
    s.note("A boulder dropped on the top of the tall plank topples it back over the gap, a bridge;")
    s.note("then a tap on the ball.")
    f = s.circle(5, (8, -12.6), 1.7)
    s.tap(f + 240, (-12, -3.75))
    return L


def stop_and_drop():
    L = Level("Stop and Drop")
    # A rise before the hole throws the ball over it, and a chalk lid closes the hole: the
    # ball has to be stopped over the lid, then the lid taken away under it.
    L.terrain([(-16, -12), (-11.1, -12), (-3.1, -2), (-0.1, -2), (2.3, -3.2), (3.9, -3.2)])
    L.land(rect(3.9, 0.5, 6.3, 1.3))
    L.terrain([(6.3, -2), (10.9, -2)], smooth=False)
    L.land(rect(3.7, -3.2, 3.9, 1.3), "hole")
    L.land(rect(6.3, -2, 6.5, 1.3), "hole")
    # The lid lies lower than the far side, so a ball stopped beyond it rolls back onto it.
    L.chalk(slab((3.9, -1.6), (6.3, -1.6), 0.3))
    L.block(3.9, -1.3, 4.2, -1.0, "lip")
    L.block(6.0, -1.3, 6.3, -1.0, "lip")
    L.ball(-9.9, -12.9)
    L.star(5.1, -0.3)
    s = L.solution
    s.note("A wall behind the hole stops the ball flying off the rise, which falls back onto the")
    s.note("chalk lid; a double tap on the lid drops it to the star.")
    s.box(5, 7.1, -8.5, 9.7, -2.1)
    s.double_tap(400, (5.1, -1.45))
    return L


def three_stars():
    L = Level("Three Stars")
    L.terrain([(-16, -14), (-8, -14), (-4.5, -11), (-3, -11)], bottom=-9.5)
    # The gap is wide enough that one long line laid under the ball falls short of the shelf.
    L.block(6, -11, 10, -10, "shelf")
    L.block(14, -18.5, 16, 6.5, "wall")
    L.plank((-8, -1), (14, -7), 0.6, "slope")
    L.block(-16, 4.6, 14, 6.5, "floor")
    L.block(-16, -9.5, -15.4, 4.6, "wall")
    L.star(8, -12)
    L.star(3, -4.2)
    L.star(-9, 3.6)
    # The ball waits on the hilltop until the player kicks it.
    L.ball(-9.8, -14.75)
    s = L.solution
    s.note("A bridge over the gap at the top, then a tap; the ball zigzags down through the other stars.")
    f = s.line(5, (-4, -11.3), (7, -11.3))
    s.tap(f + 30, (-9.8, -14.75))
    return L


def boulder():
    L = Level("Boulder")
    # The boulder rests on the flat, clear of the curve into the slope, until pushed; both lie
    # low, below the corner display, so the box that pushes it falls clear of it.
    L.terrain([(-16, -2.6), (-7, -2.6), (-3, 1), (1, 1)])
    L.terrain([(4, 1), (16, 1)])
    L.block(4.6, 0.85, 5.4, 1, "curb")
    L.block(-0.4, -4, 1.2, -0.9, "roof")
    L.boulder(-10, -4.2, 1.6)
    L.ball(-1.2, 0.25)
    L.star(11, 0)
    s = L.solution
    s.note("A bridge over the gap; a box pushes the boulder down the hill into the ball.")
    f = s.line(5, (0.2, 0.7), (4.5, 0.7))
    s.box(f + 2, -12.6, -9.1, -9.8, -6.6)
    return L


def chute():
    L = Level("Chute")
    L.block(-11.75, -16, -11.15, -11.5, "chute")
    L.block(-8.65, -16, -8.05, -11.5, "chute")
    L.chalk(slab((-11.15, -11.6), (-8.65, -11.6), 0.4))
    # Lips under the chalk's ends hold it, and the ball on it, until it is removed.
    L.block(-11.15, -11.2, -10.85, -10.9, "lip")
    L.block(-8.95, -11.2, -8.65, -10.9, "lip")
    L.ball(-9.9, -12.4)
    L.block(-12.5, -6, -11.5, -5.2, "peg")
    L.block(-4.5, -4.6, -3.5, -3.8, "peg")
    L.terrain([(-1, 3), (16, 3)])
    L.star(10, 2)
    s = L.solution
    s.note("A plank laid on the two pegs, then a double tap on the chalk under the ball.")
    f = s.line(5, (-13, -6.3), (-3, -4.9))
    s.double_tap(f + 40, (-10.85, -11.4))
    return L


def trampoline():
    L = Level("Trampoline")
    L.teach("Purple springs throw the ball back up.", top=285)
    # The ball waits on a chalk plug over a shaft; under it a tilted spring throws what falls
    # on it up and to the right.
    L.block(-11.75, -14, -11.15, -11.5, "cup")
    L.block(-8.65, -14, -8.05, -11.5, "cup")
    L.chalk(slab((-11.15, -11.6), (-8.65, -11.6), 0.4))
    L.block(-11.15, -11.2, -10.85, -10.9, "lip")
    L.block(-8.95, -11.2, -8.65, -10.9, "lip")
    L.ball(-9.9, -12.4)
    L.terrain([(-16, 0), (-15, 0)], smooth=False)
    L.tilted_spring([(-15, 0), (-8, 2.55), (-8, 3.2), (-15, 0.65)])
    L.terrain([(-8, 3.2), (5, 3.2)], smooth=False)
    L.block(5, -2.5, 9.5, 6.5, "tower")
    L.block(13.5, -2.5, 16, 6.5, "tower")
    L.star(14.8, -3.5)
    s = L.solution
    s.note("A bridge between the towers; a double tap on the chalk drops the ball onto the tilted")
    s.note("spring, which throws it onto the first tower.")
    f = s.line(5, (9, -2.8), (14, -2.8))
    s.double_tap(f + 2, (-10.85, -11.4))
    return L


def stepping_stones():
    L = Level("Stepping Stones")
    L.terrain([(-16, -2), (-8, -2)], smooth=False)
    L.block(-4, -2, -2, 6.5, "stone")
    L.block(2, -2, 4, 6.5, "stone")
    L.terrain([(8, -2), (16, -2)], smooth=False)
    L.ball(-13, -2.75)
    L.star(12, -3)
    s = L.solution
    s.note("Three planks from stone to stone, then a tap on the ball.")
    f = s.line(5, (-8.6, -2.3), (-3.4, -2.3))
    f = s.line(f + 2, (-2.6, -2.3), (2.6, -2.3))
    f = s.line(f + 2, (3.4, -2.3), (8.6, -2.3))
    s.tap(f + 30, (-13, -2.75))
    return L


def levels():
    return [two_gaps(), kick_left(), fill_the_hole(), domino(), stop_and_drop(), three_stars(), boulder(), chute(),
            trampoline(), stepping_stones()]
