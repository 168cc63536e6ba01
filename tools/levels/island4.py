"""The fourth island, Hard: three ideas a level and actions that must come at the right time."""

from levelkit import CRATE, Body, Level, Shape, Solution, rect, slab


def switchback():
    L = Level("Switchback")
    # The ball hangs in a rope of the level's, high on the left; the star lies on the floor
    # under the slope the ball drops onto. Out of the rope the ball runs down to the right, off
    # the slope's end against the tower and into the pit: only a ramp drawn from the step back
    # under the slope turns it round to the floor. Without the double tap the ball stays in
    # the rope; without the ramp it falls into the pit.
    L.teach("Double-click a rope to take it away.")
    # The rope sags too deep for a kick to lift the ball out. It hangs clear of the corner
    # display.
    L.block(-10.05, -12.3, -9.25, -10.9, "bracket")
    L.block(-6.55, -12.3, -5.75, -10.9, "bracket")
    L.rope([(-9.65, -11.3), (-7.9, -10.1), (-6.15, -11.3)], "hammock")
    L.ball(-7.9, -11.7)
    # Out of the rope the ball rolls down to the right and leaves the slope over a pit.
    L.plank((-16, -6.5), (5, -1.5), 0.6, "slope")
    L.block(8, -3, 16, 6.5, "tower")
    L.block(5.4, 2.6, 8, 6.5, "step")
    L.block(-16, 4.6, -3, 6.5, "floor")
    L.star(-12, 3.6)
    s = L.solution
    s.note("A ramp from the step down to the floor under the slope, then a double tap on the rope")
    s.note("lets the ball out: it rolls down the slope to the right, off the tower's face and back")
    s.note("along the ramp.")
    f = s.line(5, (7.8, 2.3), (-4, 4.3))
    s.double_tap(f + 10, (-7.9, -10.1))
    return L


def timed_bridge():
    L = Level("Rope Bridge")
    L.teach("Scribble pins, then a line from pin to pin.", top=285)
    L.terrain([(-16, -4), (-4, 1)])
    L.terrain([(5, 1), (8, 1)])
    L.terrain([(10.5, 1), (16, 1)])
    # A pillar hangs into the gap down to just over a ball rolling at the ledges' height: the
    # way across sags under it, which a rope pinned at both ends does. The sag is shallow, so
    # a rope pinned a little off still lets the ball climb out of it.
    L.block(1.5, -18.5, 3.5, -0.2, "pillar")
    L.ball(-15, -4.7)
    L.star(13, 0)
    s = L.solution
    s.note("A rope pinned to both sides of the gap, sagging under the pillar; a bridge over the")
    s.note("second gap.")
    f = s.rope(5, (-4.3, 1.5), (5.3, 1.5), via=[(-1, 2.2), (3, 2.2)])
    s.line(f + 2, (7.4, 0.7), (11.1, 0.7))
    return L


def lift_hop():
    L = Level("Lift Hop")
    L.terrain([(-16, 2), (-4.2, 2)])
    # It rises fast and waits 2.67 s at the bottom, long enough for a ball kicked on a little
    # early or late; a trip takes 8 s.
    L.lift(-4, 2, 0, 2.8, 3, 2000, hold_ms=2000, rest_ms=2667)
    L.block(0.1, -3.2, 6, 6.5, "shelf")
    L.block(10, -3.2, 16, 6.5, "shelf")
    # A roof over the far shelf: the star is reached rolling over the bridge, not by a ball
    # that a stroke tossed about by the lift throws high across the screen.
    L.block(7, -6.2, 16, -5.6, "roof")
    L.ball(-8, 1.25)
    L.star(13, -4.2)
    # The kicks come in the middles of the lift's waits; a player who looks first draws the
    # bridge later and kicks at the same times.
    L.look = Solution()
    for play, start in ((L.solution, 5), (L.look, 150)):
        play.note("A bridge over the gap up on the shelf; the ball is kicked onto the lift while it waits")
        play.note("at the bottom, and kicked again off it at the top.")
        play.line(start, (5, -3.5), (11, -3.5))
        play.tap(330, (-8, 1.25))
        play.tap(625, (-1.07, -4.91))
    return L


def cup_escape():
    L = Level("Cup Escape")
    L.block(-16, -4, -10, -3, "cup")
    L.block(-16, -7, -15.4, -4, "cup")
    L.block(-10.6, -6, -10, -4, "cup")
    L.ball(-14.2, -4.75)
    L.block(-16, 4.6, -9, 6.5, "floor")
    L.block(-1, -1, 6, 6.5, "pillar")
    # The switch lies at the bottom of a narrow well down the tower: a long stroke drawn
    # from the cup through the tower is pushed up out of it and comes to lie across the
    # well's mouth, so only something drawn small enough to fall down the well, or drawn in
    # it, sets the switch off.
    L.terrain([(12, -9), (13, -9), (13, 1), (15.4, 1), (15.4, -9), (16, -9)], ident="tower")
    L.switch(13, 0.2, 15.4, 1, "Game::PhysicsAddExplosion(-15, -3.6, 3, 1650)")
    L.star(0.5, -2)
    s = L.solution
    s.note("A wall on the pillar, then a box dropped down the well on the orange switch blows the")
    s.note("ball out of its cup; the wall stops it over the star.")
    f = s.box(5, 2.5, -12, 6, -1.1)
    # Below the menu tab, small enough to fall down the well without jamming.
    s.box(f + 2, 13.5, -11, 14.9, -9.6)
    return L


def lift_and_vent():
    L = Level("Lift and Vent")
    L.block(-16, 2, -4.2, 6.5, "ledge")
    L.lift(-4, 2, 0, 2.8, 2, 3000, hold_ms=2000)
    L.block(0.1, -3.2, 4, 6.5, "shelf")
    # The vent's notch is hardly wider than the ball, so a ball that drops in soon rests over
    # the vent's middle and is thrown straight up. The blasts come 0.8 s into the vent's
    # period, so a ball kicked off the lift up to half a second early or late has come to rest
    # in the notch before the next one, not still rolling in as it blows.
    L.terrain([(8, -3.2), (11.4, -3.2), (11.4, -2.2)])
    L.vent(11.4, 13, -2.2, 3000, 1500, reach=1.2, delay_ms=800)
    L.terrain([(13, -2.2), (13, -3.2), (16, -3.2)])
    L.ball(-2, 1.25)
    L.star(12.2, -12)
    s = L.solution
    s.note("A bridge over the gap up on the shelf; at the top of the lift a tap rolls the ball on,")
    s.note("into the notch of the vent, which throws it up.")
    s.line(5, (3, -3.5), (9, -3.5))
    s.tap(212, (-2, -4.7))
    L.look = Solution()
    L.look.tap(150, (-2, -3.64))
    L.look.then(s.later(160))
    return L


def hot_launch():
    L = Level("Hot Launch")
    # A catapult the player builds: the star hangs in the air over the gap between the ledge
    # and a pointed post, and only a plank turning on a pin set on the post's tip throws the
    # ball up to it. Kicked off its ledge, the ball lands on the plank's low half, rolls up
    # towards the pin and slows to a turn there; a box dropped from high on the other end as it
    # turns flings it up to the star. A throw from near the turn reaches the star, so the box
    # has some 0.7 s either way. Without the pin the plank slides along the post's
    # point and throws nothing; without the plank the ball rolls away on the floor; without
    # the kick it stays on its ledge; without the box nothing throws it. A short plank throws
    # the ball only a little way up, with nothing to say why: the lesson says a long one
    # throws high.
    L.teach("A plank over your pin turns about it; a long plank throws high.")
    L.block(-16, -2, -8, 6.5, "ledge")
    # A roof just over the ball: a ramp drawn under the ball lies inside the ledge and is pushed
    # up out of it, which would lift the ball to the star; the roof holds both down.
    L.block(-16, -4.7, -9.4, -4.1, "roof")
    L.block(-8, 4.6, 16, 6.5, "floor")
    L.land([(-0.6, 4.6), (0, 1.9), (0.6, 4.6)], "post")
    L.block(-8, 3.3, -6.6, 4.6, "stop")
    L.ball(-12, -2.75)
    L.star(-2.2, -5.0)
    s = L.solution
    s.note("A pin on the post's tip and a plank across it; a tap kicks the ball off its ledge onto")
    s.note("the plank, then a box dropped from high on the other end, as the ball turns on its way up,")
    s.note("throws it to the star.")
    f = s.pin(5, (0, 1.7))
    f = s.line(f + 2, (-7.8, 1.4), (7.8, 1.4))
    f = s.tap(f + 10, (-12, -2.75))
    s.box(f + 90, 6.2, -12, 9.2, -9)
    return L


def seesaw_catch():
    L = Level("Seesaw Catch")
    L.teach("A plank on a wall pin turns about the pin.",
            crowded="the ball's arc, the dropped weight and the caught ball's rise fill the sky")
    L.block(-16, 4.6, 16, 5.8)
    L.block(-1.3, 3.0, -0.7, 4.6, "post")
    L.loose([slab((-8.5, 4.1), (6.5, 0.6), 0.4), slab((-8.5, 3.3), (-8.0, 3.2), 0.9)], "plank")
    L.wall_pin(-1, 2.3)
    L.block(7.5, -5, 8.5, 4.6, "wall")
    L.ball(-7, 3.1)
    L.star(9.6, 3.3)
    s = L.solution
    s.note("The plank turns about the pin on the post. A big boulder on its high end throws the ball")
    s.note("over the wall; a second wall drawn beyond the star stops it.")
    f = s.box(5, 10.8, -10, 14.5, 4.5)
    s.circle(f + 2, (4.25, -11.75), 2.25)
    return L


def two_cups():
    L = Level("Two Cups")
    # A wheel on the level's pin carries two cups: the ball rests in the left one, on a stop;
    # the right one is empty. A box dropped into the right cup turns the wheel until that cup
    # meets its stop: the ball rides up through the first star, rolls out over the wheel's top
    # and down the tipped right arm onto the floor, towards the second star across a pit.
    # Without the box the wheel does not turn; without the bridge over the pit the ball falls
    # in after the first star.
    cx, cy = -6, -1
    pieces = [Shape(centre=(cx, cy), radius=2),
              Shape(rect(cx - 4.3, cy + 0.4, cx - 1.9, cy + 0.8)), Shape(rect(cx - 4.3, cy - 1.2, cx - 3.9, cy + 0.4)),
              Shape(rect(cx + 1.9, cy + 0.4, cx + 4.5, cy + 0.8)), Shape(rect(cx + 4.1, cy - 0.6, cx + 4.5, cy + 0.4))]
    L.bodies.append(Body("wheel", pieces, CRATE, density=0.5, friction=0.5))
    L.wall_pin(cx, cy)
    L.block(cx - 4.3, cy + 0.8, cx - 2.6, 4.6, "stop")
    L.block(cx + 1.5, cy + 3.9, cx + 3.5, 4.6, "stop")
    L.block(-16, 4.6, 0.5, 6.5, "floor")
    L.block(10, 4.6, 16, 6.5, "floor")
    L.ball(cx - 3, cy - 0.4)
    L.star(-4.9, -3.5)
    L.star(13, 3.6)
    s = L.solution
    s.note("A box dropped into the wheel's empty cup turns it, lifting the ball through the first")
    s.note("star and rolling it out to the right; a long bridge carries it over the pit to the second.")
    f = s.box(5, cx + 2, cy - 6, cx + 4.8, cy - 3)
    s.line(f + 2, (11, 4.3), (-0.5, 4.3))
    return L


def lift_relay():
    L = Level("Ferry Relay")
    # Three stars in an order the layout sets: the first up the slope beside the ball, which
    # it can reach only before it drops; the second over the pit, which only the ferry's ride
    # passes; the last down the far slope. The ferry waits 2.5 s at its home under the ball
    # every 13.9 s: a ball let go at another time falls into the pit for good.
    L.teach("Ferries wait by the grey stop, then cross.", top=285)
    L.block(-16, -2.8, -14.6, 6.5, "cliff")
    L.ferry(-14, -2.4, -10, -1.9, 3, 4200, 2500)
    # The ball rests in a dip whose floor is a chalk plank on two pegs over the ferry's home.
    L.terrain([(-16, -8), (-13.4, -6.7)], bottom=-5.7, ident="ledge", smooth=False)
    L.land([(-10.6, -6.7), (-8, -8), (-8, -6.7)], "ledge")
    L.block(-8, -9.4, -7.4, -5.7, "wall")
    L.block(-13.6, -6.4, -13.2, -5.7, "peg")
    L.block(-8.6, -6.4, -8.0, -5.7, "peg")
    # The chalk runs on under the right slope, out of the ball's reach, where a double tap
    # takes it away instead of kicking the ball.
    L.chalk(rect(-13.4, -6.7, -8.0, -6.4))
    L.block(2.6, -2.4, 6.5, 6.5, "dock")
    L.terrain([(10.5, -2.4), (14, 2.1), (16, 2.1)])
    # A ball let go while the ferry is away, or one that drops off the dock, stays down here.
    L.block(-14.6, 4.6, 2.6, 6.5, "pit")
    L.block(6.5, 4.6, 10.5, 6.5, "pit")
    L.ball(-12, -7.45)
    L.star(-14.6, -8.5)
    L.star(-5, -3.3)
    L.star(13, 1.1)
    L.look = Solution()
    # The kick comes well after the start, as one much sooner is too soon for the ferry; a
    # player who looks first kicks sooner after the bridge, and taps the ball once more.
    for play, start, kick, drop in ((L.solution, 5, 130, 805), (L.look, 150, 205, 950)):
        play.note("A bridge over the gap past the dock; a double tap on the ball kicks it up the left slope")
        play.note("through the first star, and it rolls back and forth in its dip; once the ferry is back")
        play.note("home, a double tap on the chalk's end drops the ball into it, and the ride carries it")
        play.note("through the second star onto the dock, over the bridge and down to the last.")
        play.line(start, (10.9, -2.7), (6.1, -2.7))
        play.double_tap(kick, (-12, -7.45))
        play.double_tap(drop, (-8.6, -6.55))
    L.look.tap(981, (-12.67, -6.94))
    return L


def grand_tour():
    L = Level("Grand Tour")
    # Two stars, taken in turn: the first as the ball drops from its ledge onto a lever on the
    # level's pin, the second on the tower that only the lever's throw reaches. A crate rests on
    # a chalk shelf over the lever's far end. The throw comes only when the crate falls on a
    # lever tipped under the ball resting at its near end: let go while the ball is still
    # dropping or rolling back along the lever, the crate lifts it too little to reach the tower.
    L.block(-16, -1, -9.3, 6.5, "ledge")
    L.block(-9.3, 4.6, 16, 5.8)
    L.block(-1.3, 3.0, -0.7, 4.6, "post")
    L.loose([slab((-8.5, 4.1), (6.5, 0.6), 0.4), slab((-8.5, 3.3), (-8.0, 3.2), 0.9)], "plank")
    L.wall_pin(-1, 2.3)
    L.block(1.4, -5.3, 2.2, -4.5, "peg")
    L.block(6.6, -5.3, 7.4, -4.5, "peg")
    L.chalk(slab((1.6, -5.6), (7.2, -5.6), 0.3))
    L.crate(2.6, -9.2, 6.2, -5.8, density=2)
    L.block(9.5, -2, 16, 4.6, "tower")
    L.block(15.4, -10, 16, -2, "wall")
    L.ball(-12, -1.75)
    L.star(-7.5, 0.5)
    L.star(13, -3.2)
    s = L.solution
    s.note("A box dropped onto the back of the ball, which rests on the flat ledge, pushes it off,")
    s.note("through the first star, onto the lever; once it has rolled back to the lever's near end,")
    s.note("a double tap on the chalk drops the crate on the far end, which throws the ball onto the")
    s.note("tower and the second star.")
    f = s.box(5, -15.2, -7, -12.2, -4)
    s.double_tap(max(f, 400), (1.9, -5.6))
    return L


def levels():
    return [switchback(), timed_bridge(), lift_hop(), cup_escape(), lift_and_vent(), hot_launch(), seesaw_catch(),
            two_cups(), lift_relay(), grand_tour()]
