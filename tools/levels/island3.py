"""The third island, Middle: launch pads, switches, vents and lifts, with the ideas before."""

from levelkit import Level, slab


def launch_pad():
    L = Level("Launch Pad")
    L.teach("Magenta pads with arrows throw the ball.", top=285,
            crowded="the ball rolls down the sky on the left and its throw arcs over the sky on the "
                    "right, split by the hanging wall")
    # The gap lies further right than on the later pad levels, so their bridges fall short,
    # and is wider than a line laid out from the ball reaches.
    L.terrain([(-16, -8), (-11, -3), (-4, -3)])
    L.terrain([(3, -3), (8.5, -3)])
    # A wall hangs into the gap down to just over a ball rolling across it, so that no ball
    # thrown off a ramp jumps it.
    L.block(-0.8, -18.5, 0.2, -5.2, "wall")
    L.cannon(4.5, -3.4, 7.5, -2.8, (-2.5, 1), 3, 1300)
    L.block(11.5, -12, 16, 6.5, "tower")
    L.ball(-14.8, -8.75)
    L.star(14.5, -13.2)
    s = L.solution
    s.note("A bridge over the gap; the magenta pad throws the ball onto the tower.")
    s.line(5, (-5, -3.3), (4, -3.3))
    return L


def switch():
    L = Level("Switch")
    L.teach("Drop something on the orange switch.")
    L.block(-16, -4, -10, -3, "cup")
    L.block(-16, -7, -15.4, -4, "cup")
    # The cup's low side stands 3 m tall: a ramp drawn out of it over its rim is too steep
    # for kicks to carry the ball up.
    L.block(-10.6, -7, -10, -4, "cup")
    L.ball(-14.2, -4.75)
    L.terrain([(-10, -4), (-4, -4)], bottom=-3)
    L.terrain([(3, -4), (5, -4), (14, 3), (16, 3)])
    L.block(-16, 4.6, 16, 6.5, "floor")
    L.block(14.8, -6, 15.4, 3, "post")
    L.switch(13.6, -6.8, 16, -6, "Game::PhysicsAddExplosion(-15, -3.6, 3, 1400)")
    L.star(12, 1.5)
    s = L.solution
    s.note("A bridge over the gap, then a box dropped on the orange switch blows the ball out of its cup.")
    f = s.line(5, (-5, -4.3), (4, -4.3))
    # Below the corner display, once mirrored.
    s.box(f + 2, 13.2, -9, 15.9, -7)
    # The switch and the cup are on the other sides from the Hard island's cup escape.
    L.mirror()
    return L


def vent():
    L = Level("Vent")
    L.teach("Yellow vents blow once their lines rise.", top=285)
    # The gap is wide enough that a long ramp drawn from behind the ball, pushed up out of the
    # ground, has its middle over the gap and tips into it instead of lying on as a bridge.
    L.terrain([(-16, 1), (-9.5, 1)])
    L.terrain([(-3, 1), (-1, 1), (-1, 2)])
    # A wall hangs over the gap down to just over a ball rolling across it: a ramp drawn under
    # the ball is pushed up out of the ground with the ball on it, into the wall, so only a
    # bridge at the ground's height carries the ball on to the vent.
    L.block(-5.5, -18.5, -4.5, -1.0, "wall")
    L.vent(-1, 1.4, 2, 3000, 1400, reach=1.6)
    L.terrain([(1.4, 2), (1.4, 1), (16, 1)])
    L.ball(-12, 0.25)
    L.star(0.2, -7.5)
    s = L.solution
    s.note("A bridge over the gap; a kick rolls the ball over it, under the hanging wall, into the")
    s.note("notch of the yellow vent; the next blast throws it up.")
    f = s.line(5, (-10.2, 0.7), (-2.3, 0.7))
    s.tap(f + 2, (-12, 0.25))
    L.look = s.later(180)
    return L


def elevator():
    L = Level("Elevator")
    L.teach("Lifts rise, wait at the top and sink back.")
    # The lift is the only bridge over its shaft, and only while it waits at the top: the
    # ball, held on chalk over the slope, must be let go so that it gets there then.
    L.block(-11, -10, -10.4, -7.5, "cup")
    L.block(-7.9, -10, -7.3, -7.5, "cup")
    L.chalk(slab((-10.4, -7.6), (-7.9, -7.6), 0.4))
    L.block(-10.4, -7.2, -10.1, -6.9, "lip")
    L.block(-8.2, -7.2, -7.9, -6.9, "lip")
    L.ball(-9.15, -8.4)
    L.terrain([(-16, -5.5), (-11, -5.5), (-4, -1), (-2.1, -1)])
    L.lift(-2, 4, 2, 4.8, 2, 2500, hold_ms=2000)
    L.block(2.1, -1, 6, 6.5, "shelf")
    L.block(10, -1, 16, 6.5, "shelf")
    L.star(13, -2)
    s = L.solution
    s.note("A bridge over the gap in the shelf; a double tap on the chalk as the lift starts to rise:")
    s.note("the ball rolls down to the shaft while the lift waits at the top, a bridge to the shelf.")
    f = s.line(5, (5, -1.3), (11, -1.3))
    s.double_tap(max(f + 2, 45), (-9.15, -7.4))
    L.look = s.later(180)
    L.look.tap(251, (-9.13, -6.94))
    L.look.tap(411, (-0.4, 3.04))
    L.look.tap(571, (1.33, -1.61))
    return L


def bounce_back():
    L = Level("Bounce Back")
    L.terrain([(-16, -3), (-10, 2), (-3, 2)])
    L.terrain([(2, 2), (14.4, 2)])
    # The pad on the wall throws the ball back high over the whole shelf: only a tall wall
    # standing on the shelf's far end stops it there.
    L.cannon(14.4, -2, 15, 2, (0.95, 6.25), 7, 1800, ident="cannon")
    L.block(15, -6, 16, 2, "wall")
    L.block(-7, -8, 6, -7, "shelf")
    # The star lies in a nook under a roof, open only towards the far end: a ball the pad
    # throws a little shorter, or one stopped in the air, comes down on the roof or rolls
    # against the nook's back; only one sent back off a wall beyond the nook rolls into it.
    L.block(-3.4, -11, 1, -9.9, "roof")
    L.block(0.4, -9.9, 1, -8, "roof")
    L.ball(-14.8, -3.9)
    L.star(-2.2, -9.1)
    s = L.solution
    s.note("A bridge over the gap; a tall box on the far end of the shelf stops the ball that the")
    s.note("magenta pad on the wall throws back over it, and sends it back into the nook by the star.")
    f = s.line(5, (-4, 1.5), (3, 1.5))
    s.box(f + 2, -6.9, -16.5, -5.4, -8.1)
    L.look = s.later(180)
    return L


def two_pads():
    L = Level("Two Pads")
    L.terrain([(-16, -8), (-10, -2), (-6, -2)])
    L.cannon(-6, -2.4, -3, -1.8, (-3.5, 0.5), 3.5, 1000, ident="cannon")
    L.terrain([(-3, -2), (-2, -2)])
    L.terrain([(6, 3), (14.5, 3)])
    L.cannon(8.5, 2.6, 11.5, 3.2, (1, 2), 3.5, 1700, ident="cannon")
    # A post by the second pad turns away a ball that comes down short on a shallow flight:
    # only one dropping from a wall above reaches the pad.
    L.block(7.2, -0.5, 7.8, 3, "post")
    L.ball(-14.8, -8.75)
    L.star(1, -15.8)
    s = L.solution
    s.note("A wall over the second pad stops the ball flying from the first; the second pad throws it up.")
    s.box(12, 11.8, -8, 15.8, 2.7)
    return L


def hot_floor():
    L = Level("Hot Floor")
    # The ball waits on a shelf over a short floor before the gap: a line laid from the shelf
    # crosses the gap too high to pass under the wall below, and the floor and the landing
    # leave room only for lines short and light enough for the blast to throw off.
    L.terrain([(-16, 0.2), (-5.5, 0.2), (-4.5, 1), (-3, 1)])
    # The star lies at the foot of a pit's near wall, whose floor falls away from it: a ball
    # that rolls in over the edge takes it, one that drops off the end of a long line does not.
    L.terrain([(2, 1), (5.5, 1), (6.1, 4), (16, 5.2)], smooth=False)
    # A wall hangs over the gap down to just over a ball rolling across it: a slanted stroke
    # becomes a box around it, too heavy for the blast, and lifts the ball on its top into the
    # wall, so only a thin flat bridge carries the ball across, and the blast throws it off.
    L.block(-2.5, -18.5, -1.5, -0.8, "wall")
    L.vent_cap(-3.6, 1.6, -3, 2.2)
    # The vent blows 3.5 s after the start and then every 8 s: a bridge drawn after a blast
    # stands long enough for the ball to cross, whenever the tap follows it.
    L.blast(-3, 1.9, 8000, 250, 3, delay_ms=3500)
    L.ball(-7, -0.55)
    L.star(6.9, 3.1)
    s = L.solution
    s.note("After a blast from below, a bridge over the gap and a tap on the ball.")
    f = s.line(260, (-4.2, 0.85), (3, 0.85))
    s.tap(f + 2, (-7, -0.55))
    return L


def call_the_lift():
    L = Level("Call the Lift")
    L.terrain([(-16, -5), (-4.2, 2)])
    # A wall hangs over the slope's foot, down to just over the rolling ball: the only way up
    # to the shelf is the lift, not a line laid from the ball across the shaft.
    L.block(-4.9, -12, -4.3, -0.4, "wall")
    # The switch floats high over the lift, out of reach of the boxes the relays drop.
    L.called_lift(-4, 2, 3, 2.8, 2, 3000, 5000, (-1.5, -14, 1.5, -13.2))
    # The shelf rises from the lift, so a ball that drifts off it rolls back: it needs a kick.
    L.terrain([(3.2, -3.2), (7, -3.4), (16, -3.4)], ident="shelf")
    L.ball(-14.8, -5.9)
    L.star(10, -4.4)
    s = L.solution
    s.note("A box on the orange switch calls the lift; at the top a tap on the ball rolls it onto the shelf.")
    s.box(200, -1.6, -18, 1.6, -14.8)
    # As the lift nears its top, well before it sinks again.
    s.tap(390, (-0.8, -3.64))
    return L


def vent_hop():
    L = Level("Vent Hop")
    L.terrain([(-16, 1), (-9.5, 1), (-9.5, 2)])
    # The first notch is hardly wider than the ball, so the ball lies in one place and the vent
    # always throws it the same way; its far side is lower, so the slanted throw clears it.
    L.vent_cap(-9.5, 2, -7.95, 2.6)
    L.blast(-9.1, 2.6, 3000, 1700, 1.2)
    L.terrain([(-7.95, 2), (-7.95, 1.6), (-4, 1.6)])
    # The second vent lies in a shelf behind a lip. A ball the first vent throws straight at it
    # flies over or rolls across and off the shelf, and one thrown short hits the lip's cliff:
    # only a wall on the shelf drops the ball onto the grate. The lip's slope rolls a ball that
    # hops it back onto the grate.
    L.terrain([(1, -3.8), (2.4, -2.5), (2.4, -2)])
    L.block(2.4, -2, 4, 6.5, "step")
    L.vent_cap(2.4, -2, 4, -1.4)
    # It blows off-centre, back over the lip to a star off its vertical, so that a wall dropped
    # past the star lands over the gap and not on the shelf; and 2 s after the first vent, when
    # the ball that one throws has come to rest on the grate.
    L.blast(3.5, -1.4, 3000, 1800, 1.2, delay_ms=2000)
    L.block(4, -2, 7.5, 6.5, "shelf")
    L.ball(-13, 0.25)
    L.star(-2.75, -15)
    s = L.solution
    s.note("A box pushes the ball into the first vent, which throws it over the lip; a wall on the")
    s.note("shelf drops it onto the second vent, which throws it back up to the star.")
    # Drawn so that the ball reaches the first vent halfway between two blasts.
    f = s.box(65, -16, -4, -13.2, -1)
    s.box(f + 2, 4.1, -11.5, 7.3, -2.1)
    # The ball climbs from the right, so the Very Hard island's ladder is no copy of it.
    L.mirror()
    return L


def relay():
    L = Level("Relay")
    L.terrain([(-16, -8), (-11, -3), (-7, -3)])
    # The pad lies at the bottom of a cup, which holds the ball in one spot on it whatever it
    # came across the gap on; the pad waits until the ball has settled, so its throw is the
    # same every time: over the tower's corner, past the notch and away, unless a wall stops it.
    L.land([(-2, -3), (-1.8, -3), (-0.8, -2), (-0.8, 6.5), (-2, 6.5)])
    L.cannon(-0.8, -2, -0.08, -1.4, (-0.55, 0.2), 1.2, 1750, 2000)
    L.block(-0.8, -1.4, -0.08, 6.5)
    L.land([(-0.08, -2), (2.42, -4.5), (6, -4.5), (6, 6.5), (-0.08, 6.5)])
    L.terrain([(7, -12), (9.5, -12), (9.5, -11)], ident="tower")
    # The star hangs over the pad's highest throw, even one off a drawn line lying in the cup;
    # only the vent, blowing hard enough, lifts the ball to it.
    L.vent(9.5, 11.5, -11, 3000, 1100, reach=1.4)
    L.terrain([(11.5, -11), (11.5, -12), (16, -12)], ident="tower")
    L.ball(-14.8, -8.7)
    L.star(10.5, -17)
    s = L.solution
    s.note("A bridge over the gap; the pad throws the ball onto the tower, where a wall behind the")
    s.note("vent sends it back into the notch.")
    f = s.line(5, (-8, -3.3), (-1, -3.3))
    # Below the menu tab.
    s.box(f + 2, 11.7, -14.8, 13.9, -10.9)
    return L


def levels():
    return [launch_pad(), switch(), vent(), elevator(), bounce_back(), two_pads(), hot_floor(), call_the_lift(),
            vent_hop(), relay()]
