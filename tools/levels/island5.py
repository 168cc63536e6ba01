"""The fifth island, Very Hard: long chains of the ideas before, with little room for error."""

from levelkit import VENT, Level, rect, slab


def double_timed():
    L = Level("Two Vents")
    L.terrain([(-16, -6), (-10, 1), (-3, 1)])
    L.terrain([(2, 1), (6, 1)])
    L.terrain([(11, 1), (16, 1)])
    L.block(2, 2, 2.6, 2.6, "vent", VENT)
    L.blast(2, 2.3, 2000, 400, 3)
    L.block(11, 2, 11.6, 2.6, "vent", VENT)
    L.blast(11, 2.3, 3000, 400, 3)
    L.ball(-14.8, -6.9)
    L.star(14, 0)
    s = L.solution
    s.note("Each vent throws away the bridge over its gap: each bridge drawn just after its blast.")
    s.line(120, (3, 0.7), (-4, 0.7))
    s.line(180, (12, 0.7), (5, 0.7))
    return L


def seesaw_vent():
    L = Level("Seesaw Vent")
    L.block(-16, 3.6, 8.6, 6.5, "ground")
    L.vent(8.6, 10.6, 4.6, 3000, 2400, reach=1.4)
    L.block(10.6, 3.6, 16, 6.5, "ground")
    L.land([(-2.5, 3.6), (-1, 1.4), (0.5, 3.6)], "fulcrum")
    L.loose([slab((-8.5, 3.1), (6.5, -0.4), 0.4), slab((-8.5, 2.3), (-8.0, 2.2), 0.9)], "plank")
    L.block(7.5, -6, 8.5, 3.6, "wall")
    L.ball(-7, 2.1)
    L.star(9.6, -14)
    s = L.solution
    s.note("A wall beyond the notch; a big box on the plank throws the ball over the middle wall;")
    s.note("it falls into the notch and the vent throws it up.")
    f = s.box(5, 10.8, -11, 14.5, 3.5)
    s.box(f + 2, 2, -15, 6.5, -10.5)
    return L


def lift_and_timed_bridge():
    L = Level("Hot Shelf")
    L.block(-16, -3, -4.5, 6.5, "ledge")
    L.lift(-4, 2, 2.4, 2.8, 2, 3000, hold_ms=2000)
    L.block(2.5, -3.2, 6, 6.5, "shelf")
    L.block(10, -3.2, 16, 6.5, "shelf")
    L.block(10, -2.2, 10.6, -1.6, "vent", VENT)
    L.blast(10, -1.9, 5000, 400, 3)
    L.ball(1.2, 1.25)
    L.star(13, -4.2)
    s = L.solution
    s.note("At the top of the lift a tap rolls the ball on; a bridge over the gap drawn just after")
    s.note("the vent has blown, before the ball gets there.")
    s.tap(220, (1.2, -4.7))
    s.line(297, (11, -3.5), (5, -3.5))
    return L


def cup_hop():
    L = Level("Cup Hop")
    L.block(-16, -4, -10, -3, "cup")
    L.block(-16, -7, -15.4, -4, "cup")
    L.block(-10.6, -6, -10, -4, "cup")
    L.ball(-14.2, -4.75)
    L.terrain([(-3, -0.5), (3, -2)], bottom=1, ident="cup", smooth=False)
    L.block(-3.5, -4, -3, 1, "cup")
    L.block(3, -3, 3.5, 1, "cup")
    L.block(-16, 4.6, -12, 6.5, "floor")
    L.block(8, -6, 11, 6.5, "tower")
    L.block(14, -6, 16, 6.5, "tower")
    L.switch(-16, 3.8, -12, 4.6, "Game::PhysicsAddExplosion(-15, -3.6, 3, 1200)", ident="switch")
    L.block(14.6, -14, 15.4, -6, "post")
    L.switch(13.5, -14.8, 16, -14, "Game::PhysicsAddExplosion(-3, 0, 2.5, 1400)", ident="switch")
    L.star(14.5, -7)
    s = L.solution
    s.note("A bridge between the towers; a box on the lower switch blows the ball into the second")
    s.note("cup, a box on the upper one blows it onto the tower.")
    f = s.line(5, (10.5, -6.3), (14.5, -6.3))
    f = s.box(f + 2, -15.5, -2, -12.5, 1)
    s.box(f + 250, 13, -18, 15.9, -15.1)
    return L


def levels():
    return [double_timed(), seesaw_vent(), lift_and_timed_bridge(), cup_hop()]
