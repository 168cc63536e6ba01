#!/usr/bin/env python3
"""Checks the audit's move families (tools/levels/audit_families.py) where a misplaced move
would pass the audit unnoticed: every stroke starts out of the ball's kicking reach and inside
the screen, kicks follow the strokes towards the star, and each family lays its stroke where
its name says."""
import math
import os
import sys
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import audit_families as F  # noqa: E402
from levelkit import BALL_RADIUS, ORIGIN_X, ORIGIN_Y, SCALE_X, SCALE_Y  # noqa: E402

# (why, ball, stars): the star either way, two stars either side, the ball by the screen's edge.
LAYOUTS = [
    ("star to the right", (-10.0, -2.0), [(8.0, -9.0)]),
    ("star to the left", (12.0, 0.25), [(-3.0, -12.5)]),
    ("stars either side", (0.0, 1.0), [(10.0, -5.0), (-9.0, 2.0)]),
    ("ball at the left edge", (-14.8, -8.75), [(14.5, -13.2)]),
]
# A kick reaches 2.5 ball radii; the runs lose a pixel to rounding.
KICK_REACH = 2.5 * BALL_RADIUS + 0.1


def metres(x, y):
    return ((x - ORIGIN_X) / SCALE_X, (y - ORIGIN_Y) / SCALE_Y)


def actions(move):
    """The move's actions as (kind, [points in metres of its motion, down and up lines])."""
    out = []
    for kind, lines, _ in (item for item in move.items if not isinstance(item, str)):
        out.append((kind, [metres(int(w[2]), int(w[3])) for w in (line.split() for line in lines)]))
    return out


def strokes(move):
    return [points for kind, points in actions(move) if kind not in ("tap", "double tap")]


def height_at(points, x):
    """Where the straight stroke through the points crosses x (metres, y downwards)."""
    (ax, ay), (bx, by) = points[0], points[-1]
    return ay + (by - ay) * (x - ax) / (bx - ax)


class EveryFamilyTest(unittest.TestCase):
    def test_strokes_start_out_of_kicking_reach_and_stay_on_the_screen(self):
        for why, ball, stars in LAYOUTS:
            for name, move in F.family_moves(ball, stars):
                with self.subTest(why=why, move=name):
                    for points in strokes(move):
                        self.assertGreater(math.dist(points[0], ball), KICK_REACH)
                        for x, y in points:
                            self.assertTrue(F.WORLD_X[0] - 0.1 <= x <= F.WORLD_X[1] + 0.1, (x, y))
                            self.assertTrue(F.WORLD_Y[0] - 0.1 <= y <= F.WORLD_Y[1] + 0.1, (x, y))

    def test_kicks_follow_the_strokes_towards_their_star(self):
        # A move's name says its star and its kicks, which the runner plays on the ball wherever
        # it is: after the strokes, the ball's rest apart, the way the star lies.
        for why, ball, stars in LAYOUTS:
            for name, move in F.family_moves(ball, stars):
                n = int(name.split("star ")[1][0]) if "past star" in name or "from star" in name else 1
                towards = "r" if stars[n - 1][0] >= ball[0] else "l"
                with self.subTest(why=why, move=name):
                    self.assertEqual(len(move.kicks), int(name.split(", then ")[1][0]) if ", then " in name else 0)
                    self.assertEqual([kind for kind, _ in actions(move) if kind in ("tap", "double tap")], [])
                    frames = [frame for frame, _ in move.kicks]
                    if frames:
                        self.assertGreater(frames[0], max(int(line.split()[0][1:]) for line in move.lines()))
                    self.assertEqual([b - a for a, b in zip(frames, frames[1:])], [F.KICK_GAP] * (len(frames) - 1))
                    self.assertEqual({way for _, way in move.kicks} - {towards}, set())

    def test_every_kick_count_is_played_on_some_placement(self):
        for counts, placements, share in ((F.RAMP_KICKS, 14, 2), (F.WALL_KICKS, 3, 2), (F.TRIANGLE_KICKS, 6, 2),
                                          (F.BRIDGE_KICKS, 3, 2)):
            with self.subTest(counts=list(counts)):
                played = [F.turning_share(counts, p, share) for p in range(placements)]
                self.assertTrue(all(len(p) == share for p in played), played)
                self.assertEqual(sorted({c for p in played for c in p}), list(counts))
                self.assertNotEqual(played[0], played[1])


class FamilyPlacementTest(unittest.TestCase):
    ball, star = (-10.0, -2.0), (8.0, -9.0)

    def moves(self, family):
        return [(name, strokes(move)) for name, move in family(self.ball, [self.star])]

    def test_ramps_pass_under_the_ball_at_their_slope(self):
        x, y = self.ball
        seen = set()
        for name, (line,) in self.moves(F.ramps):
            slope = float(name.split("sloping ")[1].split()[0])
            down = " down " in name
            with self.subTest(name):
                self.assertAlmostEqual(height_at(line, x), y + BALL_RADIUS + F.CLEARANCE, delta=0.1)
                # y grows downwards and the star lies to the right.
                self.assertAlmostEqual(height_at(line, x + 1) - height_at(line, x), slope if down else -slope,
                                       delta=0.03)
                seen.add((slope, down))
        self.assertEqual(len(seen), 2 * len(F.RAMP_SLOPES))

    def test_walls_stand_past_the_star_around_its_height(self):
        sx, sy = self.star
        for name, (box,) in self.moves(F.walls):
            gap = float(name.split(" m past")[0].split()[-1])
            xs, ys = [p[0] for p in box], [p[1] for p in box]
            with self.subTest(name):
                self.assertAlmostEqual(min(xs), sx + gap, delta=0.1)
                self.assertGreater(max(ys) - min(ys), max(xs) - min(xs))
                self.assertAlmostEqual((min(ys) + max(ys)) / 2, sy, delta=0.1)

    def test_triangles_fall_towards_the_star_under_the_ball(self):
        x, y = self.ball
        for name, (triangle,) in self.moves(F.triangles):
            reach = float(name.split("reaching ")[1].split()[0])
            with self.subTest(name):
                top = min(triangle, key=lambda p: p[1])
                tip = max(triangle, key=lambda p: p[0])
                self.assertLess(top[0], x)
                self.assertAlmostEqual(tip[0], x + reach, delta=0.1)
                self.assertAlmostEqual(tip[1], y + BALL_RADIUS, delta=0.1)

    def test_levers_cross_the_pin_from_the_star_to_their_tail(self):
        x, y = self.ball
        for name, parts in self.moves(F.levers):
            depth = float(name.split("a pin ")[1].split()[0])
            tail = float(name.split(" m beyond")[0].split()[-1])
            pin, lever = parts[0], parts[1]
            # The game sets a pin at the middle of its scribble's bounds.
            centre = tuple((min(p[i] for p in pin) + max(p[i] for p in pin)) / 2 for i in (0, 1))
            with self.subTest(name):
                self.assertEqual(len(parts), 3 if "a box dropped" in name else 2)
                self.assertAlmostEqual(centre[1], y + BALL_RADIUS + depth, delta=0.15)
                self.assertAlmostEqual(math.dist(lever[0], self.star), 0, delta=0.1)
                self.assertAlmostEqual(height_at(lever, x), centre[1], delta=0.1)
                self.assertAlmostEqual(math.dist(lever[-1], centre), tail, delta=0.15)
                if len(parts) == 3:
                    box_xs = [p[0] for p in parts[2]]
                    self.assertAlmostEqual((min(box_xs) + max(box_xs)) / 2, lever[-1][0], delta=0.1)

    def test_bridges_lie_flat_at_the_balls_bottom(self):
        x, y = self.ball
        for name, (line,) in self.moves(F.bridges):
            depth = float(name.split("flat line ")[1].split()[0])
            xs = sorted(p[0] for p in line)
            with self.subTest(name):
                self.assertTrue(all(abs(p[1] - (y + BALL_RADIUS + depth)) < 0.1 for p in line))
                if "whole screen" in name:
                    self.assertEqual((round(xs[0], 1), round(xs[-1], 1)), F.WORLD_X)
                else:
                    past = float(name.split(" m past")[0].split()[-1])
                    self.assertAlmostEqual(xs[-1], self.star[0] + past, delta=0.1)
                    self.assertLess(xs[0], x)


class WholeKickTest(unittest.TestCase):
    """Each generic family's stroke, then five kicks towards its star in both timings."""

    def test_every_family_is_kicked_five_times_towards_its_star_both_ways_of_timing(self):
        for why, ball, stars in LAYOUTS:
            moves = F.whole_kick_moves(ball, stars)
            for family in ("a ramp sloping", "a flat line", "an upright", "box dropped"):
                self.assertTrue(any(family in name for name, _ in moves), (why, family))
            for name, move in moves:
                n = int(name.split("past star ")[1][0]) if "past star " in name else 1
                towards = "r" if stars[n - 1][0] >= ball[0] else "l"
                with self.subTest(why=why, move=name):
                    for points in strokes(move):
                        self.assertGreater(math.dist(points[0], ball), KICK_REACH)
                    frames = [frame for frame, _ in move.kicks]
                    self.assertEqual(len(frames), F.WHOLE_KICKS)
                    self.assertGreater(frames[0], max(int(line.split()[0][1:]) for line in move.lines()))
                    self.assertEqual([b - a for a, b in zip(frames, frames[1:])], [F.KICK_GAP] * (len(frames) - 1))
                    # Lower case at their frames, upper case each waiting for the ball to lie still.
                    self.assertEqual({way for _, way in move.kicks},
                                     {towards.upper() if "lies still" in name else towards})

    def test_ramps_run_from_behind_the_ball_to_the_screens_edge_at_their_slope(self):
        ball, star = (-10.0, -2.0), (8.0, -9.0)
        x, y = ball
        ramps = [(name, strokes(move)[0]) for name, move in F.whole_kick_moves(ball, [star]) if "ramp" in name]
        self.assertEqual(len(ramps), 2 * (len(F.WHOLE_RAMP_RISES) + len(F.WHOLE_RAMP_FALLS)))
        for name, line in ramps:
            slope = float(name.split("sloping ")[1].split()[0])
            xs = sorted(p[0] for p in line)
            with self.subTest(name):
                self.assertAlmostEqual(xs[0], x - F.WHOLE_RAMP_START[0], delta=0.1)
                self.assertAlmostEqual(xs[-1], F.WORLD_X[1], delta=0.1)
                self.assertGreater(height_at(line, x), y + BALL_RADIUS)
                self.assertAlmostEqual(height_at(line, x + 1) - height_at(line, x),
                                       -slope if " up " in name else slope, delta=0.03)


class KickFirstTest(unittest.TestCase):
    """One or two kicks, then each whole-kick stroke laid from where the ball has gone."""

    def test_probes_kick_towards_each_stars_side_and_end_the_frame_before_the_stroke(self):
        for why, ball, stars in LAYOUTS:
            probes = F.kick_first_probes(ball, stars)
            sides = {1 if sx >= ball[0] else -1 for sx, _ in stars}
            with self.subTest(why=why):
                self.assertEqual({probe[:4] for probe in probes},
                                 {(f, c, s, w) for f in F.FIRST_KICK_FRAMES for c in F.FIRST_KICKS for s in sides
                                  for w, _ in F.STROKE_WAITS})
                for probe in probes:
                    start, count, sign, wait, kicks = probe
                    self.assertEqual(kicks.lines(), [])
                    frames = [frame for frame, _ in kicks.kicks]
                    self.assertEqual(frames[0], start)
                    self.assertEqual([b - a for a, b in zip(frames, frames[1:])], [F.KICK_GAP] * (count - 1))
                    self.assertEqual({way for _, way in kicks.kicks}, {"r" if sign > 0 else "l"})
                    self.assertEqual(F.stroke_frame(probe) - frames[-1], wait)

    def test_strokes_are_laid_from_where_the_ball_then_lies_after_its_kicks(self):
        # The ball kicked from the left edge has rolled 9 m on: the strokes follow it, not its start.
        ball, moved, stars = (-14.8, -8.75), (-5.8, -8.75), [(14.5, -13.2)]
        for probe in F.kick_first_probes(ball, stars):
            moves = F.kick_first_moves(probe, moved, stars)
            names = [name for name, _ in moves]
            for family in ("a ramp sloping", "a flat line", "an upright", "box dropped"):
                self.assertTrue(any(family in name for name in names), (probe[:4], family))
            for name, move in moves:
                with self.subTest(probe=probe[:4], move=name):
                    self.assertEqual(move.kicks, probe[4].kicks)
                    first = min(int(line.split()[0][1:]) for line in move.lines())
                    self.assertEqual(first, F.stroke_frame(probe))
                    for points in strokes(move):
                        self.assertGreater(math.dist(points[0], moved), KICK_REACH)
                    if "flat line" in name:
                        self.assertTrue(all(abs(p[1] - (moved[1] + BALL_RADIUS + F.BRIDGE_DEPTHS[0])) < 0.1
                                            for p in strokes(move)[0]))
                        if "past star" in name:
                            self.assertLess(min(p[0] for p in strokes(move)[0]), moved[0])
                            self.assertGreater(min(p[0] for p in strokes(move)[0]), ball[0])


if __name__ == "__main__":
    unittest.main()
