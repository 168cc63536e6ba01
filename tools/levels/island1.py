"""The first island, Introduction: one idea a level, each building on the ones before."""

from levelkit import Level, slab


def push():
    L = Level("Push")
    L.script_start("Game::TutorialStart()")
    L.teach("Draw a box by the ball: it falls and pushes the ball down the hill.", top=90)
    L.block(-16, 4.6, 16, 5.8)
    L.land([(-16, -5), (-8, -5), (4, 4.6), (-16, 4.6)], "hill")
    L.ball(-10, -5.75)
    L.star(11, 3.3)
    s = L.solution
    s.note("A box dropped by the ball pushes it over the edge of the hill.")
    # Below the corner display.
    s.box(5, -13.6, -9, -10.4, -7)
    return L


def bridge():
    L = Level("Bridge")
    L.teach("Draw a line to bridge the gap.")
    L.terrain([(-16, -7), (-7, -1.5), (-3, -1.5)])
    L.terrain([(3, -1.5), (16, -1.5)])
    L.ball(-14.5, -7.2)
    L.star(11, -2.5)
    s = L.solution
    s.note("A line over the gap, drawn before the ball comes down the slope.")
    s.line(5, (-4.5, -1.8), (4.5, -1.8))
    L.look = s.later(180)
    return L


def kick():
    L = Level("Kick")
    L.teach("Bridge the gap, then tap the ball to kick it.")
    L.terrain([(-16, 3), (-3, 3)])
    L.terrain([(2, 3), (16, 3)])
    L.ball(-12, 2.25)
    L.star(10, 2)
    s = L.solution
    s.note("A line over the gap, then a tap on the ball.")
    f = s.line(5, (-4, 2.7), (3, 2.7))
    s.tap(f + 30, (-12, 2.25))
    return L


def remove():
    L = Level("Remove")
    L.teach("Double-click white chalk to take it away.")
    L.block(-16, -8, -9, -7, "shelf")
    L.block(-6, -8, -2, -7, "shelf")
    L.chalk(slab((-9.6, -8.3), (-5.4, -8.3), 0.3))
    L.ball(-7.5, -9.1)
    L.terrain([(-16, -1), (-10, -1), (0, 2)])
    L.terrain([(5, 2), (16, 2)])
    L.star(11, 1)
    s = L.solution
    s.note("A bridge over the gap below, then a double tap on the chalk plank under the ball.")
    f = s.line(5, (-1, 1.6), (6, 1.6))
    s.double_tap(f + 30, (-9.2, -8.15))
    return L


def wall():
    L = Level("Wall")
    L.teach("Draw a tall box to stop the ball.", top=285)
    L.terrain([(-16, -13), (-10, -13), (-5.5, -7), (-4, -7)])
    L.terrain([(-4, 2), (2, 2)], ident="floor")
    L.ball(-9.3, -13.3)
    L.star(-1.5, 1)
    s = L.solution
    s.note("A tall box on the floor stops the ball flying off the cliff.")
    s.box(5, 0, -9, 1.6, 1.9)
    return L


def jump():
    L = Level("Jump")
    L.teach("Draw a wedge by the curb, then tap the ball.", top=285)
    L.terrain([(-16, -12), (-7.5, -12), (0.5, -2), (6, -2)])
    L.block(6, -2.6, 7, 6.5, "curb")
    L.terrain([(11, -2), (16, -2)])
    # The ball waits on the flat hilltop, so a player sees it at rest and draws before it rolls.
    L.ball(-9.8, -12.75)
    L.star(14, -3)
    s = L.solution
    s.note("A long wedge against the curb, then a tap rolls the ball down the hill and over the pit.")
    f = s.polygon(5, [(1.5, -2.1), (5.9, -2.1), (5.9, -4.1)])
    s.tap(f + 30, (-9.8, -12.75))
    return L


def catch():
    L = Level("Catch")
    L.teach("Draw under the falling ball to catch it.", top=100)
    L.terrain([(-16, 4.6), (-3, 4.6)])
    L.terrain([(1, 4.6), (16, 4.6)])
    L.ball(-1, -15)
    L.star(11, 3.5)
    s = L.solution
    s.note("A wedge over the hole under the falling ball rolls it to the right.")
    s.polygon(5, [(-4, 0.8), (2.5, 4.5), (-4, 4.5)])
    return L


def two_stars():
    L = Level("Two Stars")
    L.teach("Collect every star: draw a way up, then tap the ball.")
    L.terrain([(-16, -10), (-8, -10), (-2, 1), (6, 1)])
    L.terrain([(6, -2), (16, -2)], ident="shelf")
    # The ball waits on the hilltop, so a player sees it at rest and draws before it rolls.
    L.ball(-9.8, -10.75)
    L.star(-0.5, -0.3)
    L.star(12, -3)
    s = L.solution
    s.note("A line from the valley up onto the shelf, then a tap rolls the ball down and up it.")
    f = s.line(5, (1, 0.7), (6.5, -2.2))
    s.tap(f + 30, (-9.8, -10.75))
    return L


def wheel():
    L = Level("Wheel")
    L.teach("Draw a circle: it rolls like a wheel.")
    L.terrain([(-16, -8), (-14, -8), (-5, 3), (3, 3), (16, -4)])
    L.ball(0, 2.2)
    L.star(10, -1)
    s = L.solution
    s.note("A wheel drawn on the slope rolls down and knocks the ball up the other side.")
    # Clear of the corner display.
    s.circle(5, (-8.6, -8.8), 1.6)
    return L


def seesaw():
    L = Level("Seesaw")
    L.teach("Drop something heavy on the plank.",
            crowded="the dropped weight falls the whole height of the sky right of the ball's arc, and "
                    "the arc fills the sky left of it")
    L.block(-16, 4.6, 16, 5.8)
    L.land([(-2.5, 4.6), (-1, 2.4), (0.5, 4.6)], "fulcrum")
    L.loose([slab((-8.5, 4.1), (6.5, 0.6), 0.4), slab((-8.5, 3.3), (-8.0, 3.2), 0.9)], "plank")
    L.ball(-7, 3.1)
    L.star(2, -11.5)
    s = L.solution
    s.note("A big boulder dropped on the high end of the plank throws the ball up.")
    s.circle(5, (4.25, -11.75), 2.25)
    return L


def levels():
    return [push(), bridge(), kick(), remove(), wall(), jump(), catch(), two_stars(), wheel(), seesaw()]
