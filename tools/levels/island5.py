"""The fifth island, Very Hard: long chains of the ideas before, with little room for error."""

import math

from levelkit import CRATE, STONE, Body, Level, Shape, Solution, rect, slab


def double_timed():
    L = Level("Two Vents")
    L.terrain([(-16, -6), (-10, 1), (-3, 1)])
    # The middle ledge is a slab on two posts under the vents' grates: a long stroke drawn
    # low through it hangs free under it and falls, not thrown up to lie across both gaps;
    # the slab is deep enough that a rope sagging through it is thrown up into the ball's way.
    L.terrain([(2, 1), (6, 1)], bottom=2.4)
    L.block(2, 2.4, 2.6, 6.5)
    L.block(5.4, 2.4, 6, 6.5)
    # The star lies down in a pit past the second gap, out of reach of a long line laid over
    # the gaps: the ball must cross on what stays and roll in.
    L.terrain([(11, 1), (12.4, 1), (13, 4), (15.4, 4), (15.4, -3), (16, -3)], smooth=False)
    # A pillar hangs low over the middle ledge, in the way of a line drawn straight from the
    # ball towards the pit.
    L.block(3.2, -18.5, 4.6, -1.1, "pillar")
    L.vent_cap(2, 2, 2.6, 2.6)
    # It blows a second after the start and then every 4 s: the ball, rolling from the start,
    # reaches the gap some 1.5 s after the first blast and is past it long before the next.
    L.blast(2, 2.3, 4000, 400, 3, delay_ms=1000)
    # A vent at each side of the second gap throws away a plank pinned at one end only.
    L.vent_cap(5.4, 2, 6, 2.6)
    L.blast(6, 2.3, 3000, 420, 3)
    L.vent_cap(11, 2, 11.6, 2.6)
    L.blast(11, 2.3, 3000, 420, 3)
    L.ball(-14.8, -6.9)
    L.star(14.2, 2.9)
    s = L.solution
    s.note("Each vent throws away the bridge over its gap: the first bridge drawn after its")
    s.note("blast; over the second gap a rope pinned to both sides, which the vent cannot throw away.")
    f = s.rope(5, (5.5, 0.95), (11.9, 0.95))
    s.line(max(f, 100), (3, 0.7), (-4, 0.7))
    L.look = s.later(240)
    return L


def pendulum():
    L = Level("Pendulum")
    # A heavy bob on a long arm turns about the level's pin, held up high to the left on a tall
    # chalk prop (a stop keeps the prop from sliding). Let go, it swings through the bottom,
    # where the ball waits, and drives it on at some 10 m/s.
    pin, radius, thickness = (-4, -11), 0.8, 0.3
    length, lean = 11.8, math.radians(60)
    bob = (pin[0] - length * math.sin(lean), pin[1] + length * math.cos(lean))
    # The arm reaches half a metre past the pin; slab() hangs it under the line through pin
    # and bob, so it is lifted half its thickness to run centred on the pin, which then holds it.
    start = (pin[0] - (bob[0] - pin[0]) / length * 0.5, pin[1] - (bob[1] - pin[1]) / length * 0.5)
    under = slab(start, bob, thickness)
    nx, ny = (under[3][0] - under[0][0]) / 2, (under[3][1] - under[0][1]) / 2
    arm = [(x - nx, y - ny) for x, y in under]
    L.bodies.append(Body("pendulum", [Shape(arm), Shape(centre=bob, radius=radius)], CRATE, density=2, friction=0.5))
    L.wall_pin(*pin)
    # Thin ground, so that a stroke drawn through it is not thrown up out of deep earth with
    # the ball; past its end a low step, where the foot of a ramp rests against it.
    L.terrain([(-16, 2), (4, 2), (4, 2.8), (6, 2.8)], bottom=3.4, smooth=False)
    prop_left, prop_right = bob[0] - 0.9, bob[0] + 0.9
    L.chalk(rect(prop_left, bob[1] + radius, prop_right, 2))
    L.block(prop_right, 1.2, prop_right + 0.4, 2, "stop")
    # The star's shelf stands 2.5 m over the ground across a 6 m gap: kicks roll the ball up
    # no slope steep enough to reach it from this side; the pendulum's blow does. It is a thin
    # slab on a post at the screen's edge, so that a line drawn through it at the ground's
    # height is not thrown up out of deep earth onto its top, a ramp for a kicked ball.
    L.block(12, -0.5, 16, 0.3)
    L.block(15, 0.3, 16, 6.5)
    # A wall at the screen's edge keeps a ball thrown over the shelf on it.
    L.block(15.4, -9, 16, -0.5)
    L.ball(pin[0] + 1.7, 1.25)
    L.star(13.8, -1.5)
    s = L.solution
    s.note("A ramp from the low step up over the gap to the high shelf, too steep for kicks; a double")
    s.note("tap on the chalk prop lets the pendulum swing down into the ball and drive it up the ramp.")
    f = s.line(5, (13.2, -1.21), (4.3, 2.6))
    s.double_tap(f + 10, ((prop_left + prop_right) / 2, 0))
    return L


def lift_and_timed_bridge():
    L = Level("Hot Shelf")
    L.block(-16, -3, -4.5, 6.5, "ledge")
    L.lift(-4, 2, 2.4, 2.8, 2, 3000, hold_ms=2000)
    # Each shelf is a thin slab on a post at its near side, so that a line drawn through it
    # at the lift's height is not thrown up out of deep earth onto its top as a bridge.
    L.block(2.5, -3.2, 6, -2.6, "shelf")
    L.block(2.5, -2.6, 3.5, 6.5, "shelf")
    L.block(10, -3.2, 16, -2.6, "shelf")
    L.block(10, -2.6, 11, 6.5, "shelf")
    L.vent_cap(10, -2.2, 10.6, -1.6)
    # The vent blows 4 s after the start and then every 9 s: a bridge drawn after the first
    # blast stands for some two seconds before a ball sent on from the lift's top gets there,
    # and the ball is over the vent long before it blows again. It blows from the grate's top,
    # hard and wide enough to throw away a long line laid over the gap before it, with a ball
    # kicked early onto it, and a long line still falling onto the shelves as it blows (one
    # drawn from high over the lift's top); every 9 s, not 8, so that its second blast does not
    # meet a ball that rolled slowly off the near shelf and throw it onto the far one.
    L.blast(10, -2.3, 9000, 3000, 5.5, delay_ms=4000)
    L.ball(1.2, 1.25)
    L.star(13, -4.2)
    s = L.solution
    s.note("At the top of the lift a tap rolls the ball on; a bridge over the gap drawn after the")
    s.note("vent has blown, before the ball gets there.")
    # The ball is kicked once it has settled at the top, so the kick is whole and its roll
    # takes the same time whenever the hand comes; the bridge follows the blast closely.
    s.tap(230, (1.2, -4.7))
    s.line(270, (11, -3.5), (5, -3.5))
    return L


def cup_hop():
    L = Level("Ferry to Lift")
    # A relay of two movers and three stars in turn. The first lies by the wall at the right
    # of the ball's ledge: a kick takes it, and as the ball rests 2.5 s after a kick, it has
    # missed the ferry's first wait; kicked off the ledge's left end in a later one, it drops
    # into the ferry only while it waits below (every 13.5 s, for 2.5 s). The ride
    # takes the second star over the pit and rolls the ball onto a lift that waits at the
    # bottom until something drawn lands on its switch; at the top only a kick takes the ball
    # over the shelf's edge to the third. The shelf stands a little below the lift's top, so a
    # ball carried up rolls onto it.
    L.block(-16, -2.4, -13.6, 6.5, "cliff")
    L.ferry(-13, -2, -9, -1.5, 3, 4000, 2500)
    L.block(-9.5, -5, -4, -4, "ledge")
    L.block(-4, -7, -3.4, -4, "wall")
    L.called_lift(3.1, -1.95, 7.1, -1.15, 2, 3000, 3000, (13, -8.5, 16, -7.8), density=60)
    L.block(7.2, -7.8, 16, 6.5, "shelf")
    L.block(-13.6, 4.6, 3.1, 6.5, "pit")
    L.ball(-7.5, -5.75)
    L.star(-4.6, -6.2)
    L.star(-1, -2.75)
    L.star(10, -8.9)
    s = L.solution
    s.note("A tap kicks the ball to the first star by the wall; a double tap on it while the ferry")
    s.note("waits below again kicks it off the ledge into the ferry, which carries it through the")
    s.note("second star onto the lift; a box on the switch calls the lift; at its top a tap rolls")
    s.note("the ball onto the shelf and the third star.")
    for play, first, back_at in ((s, 5, -8.4), (Solution(), 150, -7.67)):
        # A player who looks first makes the first kick later: the ball has rolled back less far
        # by the ferry's next wait, whose times stay.
        play.tap(first, (-7.5, -5.75))
        # Early in the ferry's wait below, so a late double tap still finds it there.
        play.double_tap(760, (back_at, -5.75))
        play.box(1314, 13.2, -13, 15.8, -10)
        play.tap(1574, (6.45, -8.7))
    L.look = play
    return L


def hot_switchback():
    L = Level("Hot Ferry")
    L.teach("The switch calls the ferry; the vent blows then.")
    # Two stars whose order the vent sets: the ball rides in a ferry that waits until a box
    # lands on its switch; the ride alone leaves it on the far dock with the second star and no
    # way back. Only a blast of the vent deep under the route, coming as the ferry carries the
    # ball over it, throws the ball up onto the shelf with the first star, from which it rolls
    # down to the second. The vent blows once a call, as the ferry carries the ball over it:
    # the switch starts both, so the throw is the same whenever the call comes, and the vent
    # winds up in plain view for a second before it.
    # The switch's ledge hangs clear of the corner display, and so does the box dropped on it.
    L.block(-16, -2.4, -13.6, 6.5, "cliff")
    throw = L.blast_steps(-3, 1.7, 1750, 4.8, 5250)
    L.ferry(-13, -2, -9, -1.5, 1.5, 8800, 2500, switch_at=(-10, -11.1, -7.4, -10.4), on_call=throw)
    # The ball's weight, which the ferry's float does not bear, would sink it while it waits:
    # a bracket under its back end, a hair lower than its floor, holds it there however late
    # the call comes, and lies clear of its floor as it comes back without the ball.
    L.block(-13, -1.45, -12.4, -1.1, "stop", STONE)
    L.block(-10, -10.4, -6.6, -9.6, "ledge")
    L.block(-3.8, 2.0, -2.2, 6.5, "pillar")
    L.vent_cap(-3.8, 1.4, -2.2, 2.0)
    L.plank((-0.5, -7), (9, -5.8), 1.0, "shelf")
    # A kerb stands at the dock's near edge, under the shelf: a line laid over the pit from
    # the ferry rests on it, so high that a ball rolled along it passes over the vent out of
    # the blast's reach. Only the ferry carries the ball low enough over the vent.
    L.terrain([(4.3, -3.4), (5.5, -3.4), (5.5, -1.95), (16, -1.95)], ident="dock", smooth=False)
    L.block(-13.6, 4.6, 4.3, 6.5, "pit")
    L.ball(-11.5, -2.75)
    L.star(4.5, -7.3)
    L.star(12, -2.9)
    s = L.solution
    s.note("A box on the switch up on the left calls the ferry, and the vent blows as the ferry")
    s.note("carries the ball over it, throwing it onto the shelf: the first star, then down to the")
    s.note("dock and the second. The call may come at any time.")
    s.box(357, -9.8, -15, -7.6, -12)
    return L


def lift_to_pad():
    L = Level("Lift to Pad")
    L.block(-16, -3, -4.5, 6.5, "ledge")
    L.lift(-4, 2, 2.4, 2.8, 2, 3000, hold_ms=3000)
    L.block(2.5, -3.2, 6, 6.5, "shelf")
    L.terrain([(9, -3.2), (11.5, -2.2), (16, -2.2)])
    L.cannon(12.5, -2.6, 15.5, -2, (-0.8, 2), 3, 1500)
    L.block(-8, -12, 4, -11, "roof")
    # The ball waits on the lift's far end, where a tap for the Hot Shelf misses it; the lift
    # waits at the top long enough for it to roll off.
    L.ball(-1.8, 1.25)
    L.star(-2, -13)
    s = L.solution
    s.note("A bridge over the gap; at the top of the lift a tap rolls the ball on to the magenta pad,")
    s.note("which throws it back over the lift onto the high shelf.")
    s.line(5, (5, -3.5), (10, -3.5))
    # As the lift nears its top, so that a late tap still sends the ball off before it sinks.
    s.tap(170, (-1.8, -4.39))
    L.look = Solution()
    L.look.tap(150, (-1.8, -3.71))
    L.look.then(s.later(160))
    return L


def hot_relay():
    L = Level("Hot Relay")
    L.block(-16, 2, -12.2, 6.5, "ledge")
    # The lifts are heavy, so that the ball's weight hardly sinks them between the resets of
    # their speed: the ball lies still through their waits at the top, and a tap there always
    # kicks it alike.
    L.lift(-12, 2, -8, 2.8, 2, 3000, hold_ms=2000, density=60.0)
    L.block(-7.9, -3.2, -4.2, 6.5, "shelf")
    L.called_lift(-4, -3.2, 1, -2.4, 2, 3000, 5000, (12.5, -9.2, 15.5, -8.4), ident="lift_two", density=60.0,
                  keep_angle=True)
    L.block(1.1, -8.4, 5, -7.4, "shelf")
    L.block(1.1, -7.4, 2, 6.5, "shelf")
    L.block(8, -8.4, 16, -7.4, "shelf")
    L.vent_cap(8, -7.4, 8.6, -6.8)
    # It blows every 8 s, once shortly before the ball is kicked off the second lift: the
    # bridge drawn after that blast stands until the ball has crossed over the vent.
    L.blast(8, -7.1, 8000, 400, 3, delay_ms=5600)
    L.ball(-10, 1.25)
    L.star(11, -9.5)
    s = L.solution
    s.note("At the top of the first lift a tap rolls the ball onto the second; a box on the switch")
    s.note("calls it; at its top a second tap, and a bridge drawn after the vent has blown.")
    # In the middle of the first lift's wait at the top, where the ball lies still.
    s.tap(235, (-10, -4.7))
    s.box(520, 12.5, -14, 15.5, -11)
    s.tap(805, (-1.6, -9.8))
    s.line(865, (9, -8.7), (4, -8.7))
    return L


def vent_ladder():
    L = Level("Vent Ladder")
    # The first vent's notch: a wall on the left and a ramp on the right hold the ball in one
    # spot, whatever speed it comes in with; the blast sits low and left of that spot and
    # reaches little farther, so a ball resting there is always thrown along the same arc.
    L.terrain([(-16, 1), (-9.5, 1), (-9.5, 3.2), (-8.9, 3.2)])
    L.vent_cap(-9.5, 2.6, -8.9, 3.2)
    L.blast(-9.45, 2.55, 3000, 1700, 0.6)
    # Low ground that leads whatever falls on it back into the notch. It steepens before the
    # pillar, so a tall stroke that lands on end there topples back at once, not later into
    # the ball's arc.
    L.terrain([(-8.9, 2.6), (-7, 1), (1.8, 0.5), (4.64, -0.6)])
    # The magenta pad at the bottom of a cup, which holds the ball in one spot on it. The arc
    # from the notch passes over the cup: only a wall on the block beyond it drops the ball in.
    # A pillar before the cup stops the lower arcs of a ball that the blast caught still
    # rolling, and drops it back onto the low ground.
    L.block(4.64, -5.6, 5.8, 6.5, "step")
    L.land([(5.8, -3.24), (7.64, -1.4), (7.64, 6.5), (5.8, 6.5)])
    L.cannon(7.64, -1.4, 8.36, -0.8, (0.88, 2.34), 3, 1530, 3000)
    L.block(7.64, -0.8, 8.36, 6.5, "step")
    L.land([(8.36, -1.4), (9.36, -2.4), (9.36, 6.5), (8.36, 6.5)])
    L.block(9.36, -2.4, 11.86, 6.5, "step")
    # The pad fires one vent period after the ball lands on it, the ball long settled, so its
    # throw reaches the last vent's notch, in a shelf high over the arc, at the same point of
    # the vents' cycle every time: between two blasts. The throw stays below the star.
    L.block(-1.5, -11, 0.15, -10.3, "shelf")
    L.vent(0.15, 1.85, -10.4, 3000, 1250, reach=1.4)
    L.block(1.85, -11, 2.5, -10.3, "shelf")
    L.ball(-13, 0.25)
    L.star(1, -15.5)
    s = L.solution
    s.note("A kick rolls the ball into the first vent's notch, which throws it over the magenta pad's cup;")
    s.note("a wall on the block beyond the cup stops it there, and the pad throws it into the notch of the")
    s.note("last vent, which throws it up to the star.")
    f = s.tap(12, (-13, 0.25))
    s.box(f + 55, 9.6, -9, 11.1, -2.5)
    return L


def crate_and_pad():
    L = Level("Hanging Board")
    # A board hung in the air: the pad throws the ball over the cup and its star; only a board
    # hanging from a pin under the beam, which nothing else could hold there, stops it above the
    # cup. The pad waits 2.5 s, so the ball has come to rest on it before its throw, which is
    # then the same whenever the kick came. Two stars in turn, the first on the throw's way up.
    # A chalk hook under the beam shows where a pin holds, and goes once the first pin is set.
    L.block(-16, -3, -2.5, 6.5)
    L.block(-2.5, -2.4, 1, 6.5)
    L.cannon(-2.5, -3, 0.5, -2.4, (-1.1, 0.9), 3, 1900, delay_ms=2500)
    L.block(0.5, -3.8, 1, -2.4, "stop")
    # A chalk lid lies on the cup: a throw that glances off something drawn may still come
    # down on the cup, but the star under the lid stays out of reach until the lid is gone.
    # The cup stands on a thin slab on a post, so that a line drawn through it under the cup is
    # not thrown up out of deep earth into the lid, knocking it away.
    L.block(9, -5.5, 12, -4.9, "pillar")
    L.block(10.2, -4.9, 10.8, 4.6, "pillar")
    L.block(8.6, -7.2, 9, -5.5, "cup")
    L.block(12, -7.2, 12.4, -5.5, "cup")
    L.chalk(slab((8.6, -7.5), (12.4, -7.5), 0.3))
    L.block(1, 4.6, 16, 6.5, "floor")
    L.block(7, -15, 13, -14.4, "beam")
    L.sketch("hook", "hide_after_userpin", [[(10.4, -14.4), (10.4, -13.3), (10.8, -12.9), (11.3, -13.3)]])
    L.ball(-6, -3.75)
    L.star(4, -9)
    L.star(10.5, -6.1)
    s = L.solution
    s.note("A pin under the beam and a board hung from it (drawn alone it would fall); a tap rolls the")
    s.note("ball, which rests on flat ground, onto the pad, which throws it through the first star against")
    s.note("the board, off which it drops into the cup, once a double tap has taken its chalk lid away;")
    s.note("without the board it flies over the cup.")
    f = s.pin(5, (10.4, -14.1))
    f = s.line(f + 2, (10.4, -14.1), (10.4, -8.3))
    f = s.tap(f + 60, (-6, -3.75))
    s.double_tap(f + 5, (11.5, -7.35))
    return L


def last_star():
    L = Level("The Last Star")
    # The finale crosses the whole screen down and climbs it again, three stars in turn: the
    # first under the chalk trapdoor the ball waits on between two walls, the second over the
    # pit the long slope ends in (too wide to fly over), the last on a perch at the top that
    # only the pad under the far wall reaches. The pad waits a second before it throws, so
    # the ball has come to rest against the wall and flies the same way every time. The view
    # tours the way first, from the ball past the pit and the pad to the last star.
    L.block(8.6, -13.6, 9.2, -10.4, "wall")
    L.block(14.8, -13.6, 15.4, -10.4, "wall")
    L.block(9.2, -11.2, 10, -10.4, "peg")
    L.block(14, -11.2, 14.8, -10.4, "peg")
    L.chalk(slab((9.3, -11.5), (14.7, -11.5), 0.3))
    L.terrain([(-4, -3.5), (-2, -3.5), (16, -6.5)], ident="slope")
    L.block(-10, 4.6, -4, 6.5, "pit")
    L.terrain([(-16, -2.5), (-12.4, -2.5), (-11, -3.5), (-10, -3.5)], ident="ledge")
    L.block(-16, -8.5, -15.4, -2.5, "wall")
    L.cannon(-15.4, -3.1, -12.4, -2.5, (-1.7, 0.6), 3, 1600, 1200)
    L.block(-2.5, -8, 3, -7.4, "perch")
    L.block(2.4, -10, 3, -8, "perch")
    L.ball(12, -12.25)
    L.star(12, -8.5)
    L.star(-7, -4.6)
    L.star(0, -9.5)
    L.camera_tour([((12, -11), 1.8, 500), ((-4, -4), 1.6, 700), ((-12, -3), 1.6, 500), ((0, -9), 1.8, 600)])
    s = L.solution
    s.note("After the view's tour, a double tap on the chalk under the ball (which holds it between the")
    s.note("walls) drops it through the first star onto the slope; a bridge over the pit, where it would")
    s.note("fall, carries it through the second to the magenta pad, which throws it up to the last star.")
    f = s.double_tap(200, (10, -11.35))
    s.line(f + 2, (-2.2, -3.9), (-10.9, -3.9))
    return L


def levels():
    return [double_timed(), pendulum(), lift_and_timed_bridge(), cup_hop(), hot_switchback(), lift_to_pad(),
            hot_relay(), vent_ladder(), crate_and_pad(), last_star()]
