"""The fourth island, Hard: three ideas a level and actions that must come at the right time."""

from levelkit import VENT, Level, rect, slab


def switchback():
    L = Level("Switchback")
    L.terrain([(-16, -14), (-12, -12), (2, -12)], bottom=-10.5)
    L.block(7, -12, 10, -11, "shelf")
    L.block(14, -18.5, 16, 6.5, "wall")
    L.plank((0, -3), (14, -6), 0.6, "slope")
    L.block(-9, -3, -4, -2.4, "shelf")
    L.block(-16, 4.6, -8, 6.5, "floor")
    L.block(-16, -9.5, -15.4, 4.6, "wall")
    L.star(-12, 3.6)
    L.ball(-14.8, -14.9)
    s = L.solution
    s.note("A bridge at the top; the ball comes back along the slope; a second bridge below it.")
    f = s.line(5, (1, -12.3), (8, -12.3))
    s.line(f + 2, (-5, -3.3), (0.7, -3.3))
    return L


def timed_bridge():
    L = Level("Timed Bridge")
    L.terrain([(-16, -6), (-9, 1), (-3, 1)])
    L.terrain([(2, 1), (16, 1)])
    L.block(2, 2, 2.6, 2.6, "vent", VENT)
    L.blast(2, 2.3, 2000, 400, 3)
    L.ball(-14.8, -6.9)
    L.star(11, 0)
    s = L.solution
    s.note("The vent throws every bridge away; one drawn just after a blast lasts until the ball is over.")
    s.line(120, (-4, 0.7), (3, 0.7))
    return L


def lift_hop():
    L = Level("Lift Hop")
    L.terrain([(-16, 2), (-4.2, 2)])
    L.lift(-4, 2, 0, 2.8, 2, 3000, hold_ms=2000)
    L.block(0.1, -3.2, 6, 6.5, "shelf")
    L.block(10, -3.2, 16, 6.5, "shelf")
    L.ball(-8, 1.25)
    L.star(13, -4.2)
    s = L.solution
    s.note("A bridge over the gap up on the shelf; the ball is kicked onto the lift while it waits")
    s.note("at the bottom, and kicked again off it at the top.")
    s.line(5, (5, -3.5), (11, -3.5))
    s.tap(380, (-8, 1.25))
    s.tap(690, (-0.55, -4.8))
    return L


def cup_escape():
    L = Level("Cup Escape")
    L.block(-16, -4, -10, -3, "cup")
    L.block(-16, -7, -15.4, -4, "cup")
    L.block(-10.6, -6, -10, -4, "cup")
    L.ball(-14.2, -4.75)
    L.block(-16, 4.6, -9, 6.5, "floor")
    L.block(-1, -1, 6, 6.5, "pillar")
    L.block(12, -9, 16, 6.5, "tower")
    L.switch(12.5, -9.8, 15.5, -9, "Game::PhysicsAddExplosion(-15, -3.6, 3, 1650)")
    L.star(0.5, -2)
    s = L.solution
    s.note("A wall on the pillar, then a box dropped on the orange switch blows the ball out of its")
    s.note("cup; the wall stops it over the star.")
    f = s.box(5, 2.5, -12, 6, -1.1)
    s.box(f + 2, 12.5, -15, 15.5, -12)
    return L


def lift_and_vent():
    L = Level("Lift and Vent")
    L.block(-16, 2, -4.2, 6.5, "ledge")
    L.lift(-4, 2, 0, 2.8, 2, 3000, hold_ms=2000)
    L.block(0.1, -3.2, 4, 6.5, "shelf")
    L.terrain([(8, -3.2), (11, -3.2), (11, -2.2)])
    L.vent(11, 13.4, -2.2, 3000, 1500, reach=1.2)
    L.terrain([(13.4, -2.2), (13.4, -3.2), (16, -3.2)])
    L.ball(-2, 1.25)
    L.star(12.2, -12)
    s = L.solution
    s.note("A bridge over the gap up on the shelf; at the top of the lift a tap rolls the ball on,")
    s.note("into the notch of the vent, which throws it up.")
    s.line(5, (3, -3.5), (9, -3.5))
    s.tap(212, (-2, -4.7))
    return L


def hot_launch():
    L = Level("Hot Launch")
    L.terrain([(-16, -8), (-11, -3), (-7, -3)])
    L.terrain([(-2, -3), (5, -3)])
    L.block(-2, -2, -1.4, -1.4, "vent", VENT)
    L.blast(-2, -1.7, 2000, 400, 3)
    L.cannon(1, -3.4, 4, -2.8, (-2.5, 1), 3, 1300)
    L.block(8, -12, 16, 6.5, "tower")
    L.ball(-14.8, -8.8)
    L.star(12, -13.2)
    s = L.solution
    s.note("The vent throws every bridge away: one drawn just after a blast carries the ball to the pad.")
    s.line(120, (-1, -3.3), (-8, -3.3))
    return L


def levels():
    return [switchback(), timed_bridge(), lift_hop(), cup_escape(), lift_and_vent(), hot_launch()]
