#!/usr/bin/env python3
"""Checks the launch pads' arrows of tools/levels/levelkit.py: they lie inside their pad, point
the way it throws, and each has a shaft and a head big enough to read on the screen; the
clocks of the vents' blasts and their cues; the place of a lesson's plate; and the solution for
a player who looks first."""
import io
import math
import os
import re
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import audit_outlines  # noqa: E402
import brushes  # noqa: E402
import levelkit  # noqa: E402
import record_paths  # noqa: E402


def pixels(p):
    return levelkit.to_screen(p)


class PadArrowsTest(unittest.TestCase):
    def test_arrows(self):
        # (why, pad, explosion offset, arrows, the way they point on the screen)
        cases = [
            ("a flat pad throwing right and up", (4.5, -3.4, 7.5, -2.8), (-2.5, 1), 2, (1, 0)),
            ("its mirror image throws left", (-7.5, -3.4, -4.5, -2.8), (2.5, 1), 2, (-1, 0)),
            ("a flat pad throwing steeply up", (12.5, -2.6, 15.5, -2), (-0.8, 2), 5, (0, -1)),
            ("a pad on a wall throwing up", (14.4, -2, 15, 2), (0.95, 6.25), 2, (0, -1)),
            ("no offset throws up", (0, 0, 3, 0.6), (0, 0), 5, (0, -1)),
        ]
        for why, pad, offset, count, way in cases:
            marks = levelkit.arrows(*pad, offset)
            left, top = pixels(pad[:2])
            right, bottom = pixels(pad[2:])
            with self.subTest(why):
                self.assertEqual(len(marks), 2 * count)
                for shaft, head in zip(marks[::2], marks[1::2]):
                    (ax, ay), (bx, by) = pixels(shaft[0]), pixels(shaft[1])
                    # The shaft runs the way the pad throws and ends at the head's point.
                    self.assertGreater((bx - ax) * way[0] + (by - ay) * way[1], 3)
                    self.assertAlmostEqual(abs(bx - ax) * abs(way[1]) + abs(by - ay) * abs(way[0]), 0, places=6)
                    self.assertEqual(len(head), 3)
                    self.assertEqual(head[1], shaft[1])
                    # Both barbs lie behind the point, at least 2 pixels either side of the shaft.
                    for barb in (pixels(head[0]), pixels(head[2])):
                        self.assertGreater((bx - barb[0]) * way[0] + (by - barb[1]) * way[1], 1.9)
                        self.assertGreaterEqual(abs(barb[0] - bx) * abs(way[1]) + abs(barb[1] - by) * abs(way[0]),
                                                2)
                    for x, y in map(pixels, shaft + head):
                        self.assertTrue(left <= x <= right and top <= y <= bottom, (x, y))

    def test_pads_draw_their_arrows_with_the_mark_brush(self):
        level = levelkit.Level("pad")
        level.cannon(4.5, -3.4, 7.5, -2.8, (-2.5, 1), 3, 1300)
        marks = [brush for brush, colour, _ in level.bodies[0].strokes() if colour == levelkit.MARK]
        self.assertEqual(marks, [levelkit.MARK_BRUSH] * 4)


class VentClockTest(unittest.TestCase):
    def first_times(self, delay_ms):
        """When the blast and each wind-up picture first come (ms on the script clock), and
        every how many ms they come again."""
        level = levelkit.Level("vent")
        level.blast(0, 0, 3000, 1000, 1, delay_ms=delay_ms)
        times, periods = {}, set()
        for line, first, period in re.findall(r'SetTimeout\("([^"]*)", (\d+), (\d+)\)', level.scripts["event_startup"]):
            what = "blast" if "PhysicsAddExplosion" in line else re.search(r"ShowElement\(vent1_(\w+)\)", line).group(1)
            times[what] = int(first)
            periods.add(int(period))
        return times, periods

    def test_a_delay_shifts_the_blast_and_its_cue(self):
        step = levelkit.STEP_MS
        # (why, delay, first blast, first wind-up, first taller wind-up)
        cases = [
            ("no delay: the first blast at once, the next one's cue before it", 0, 0, 2000, 2500),
            ("a delay longer than the cue: the first blast has its cue too", 2000, 2000, 1000, 1500),
            ("a delay shorter than the cue: only what fits comes before the first", 700, 700, 2700, 200),
        ]
        for why, delay, blast, windup, high in cases:
            with self.subTest(why):
                times, periods = self.first_times(delay)
                self.assertEqual(times, {"blast": step + blast, "windup": step + windup, "windup_high": step + high})
                self.assertEqual(periods, {3000})

    def test_a_called_ferry_sets_its_vent_off_with_each_trip(self):
        # The switch's script runs the blast and its cues at fixed times after the call, with
        # the ferry's first move at once; the level runs no clock for it.
        level = levelkit.Level("called")
        throw = level.blast_steps(0, 0, 1000, 1, 5250)
        level.ferry(-13, -2, -9, -1.5, 1.5, 8800, 2500, switch_at=(-10, -11, -7, -10), on_call=throw)
        script = re.search(r"<ExecuteScript>(.*)</ExecuteScript>", "\n".join(level.bodies[-1].xml())).group(1)
        times = {}
        for line, ms in re.findall(r'SetTimeout\("([^"]*)", (\d+)\)', script):
            if "vent1_" in line or "Explosion" in line:
                what = "blast" if "PhysicsAddExplosion" in line else re.search(r"ShowElement\(vent1_(\w+)\)", line).group(1)
                times[what] = int(ms)
        self.assertEqual(times, {"blast": 5250, "windup": 4250, "windup_high": 4750})
        self.assertTrue(script.startswith("Game::PhysicsSetProperty(ferry, linearVelocity, 1.5, 0)"), script[:80])
        self.assertNotIn("SetTimeout(", level.scripts.get("event_startup", ""))


class LessonPlaceTest(unittest.TestCase):
    # Every character 10 pixels wide, spaces too.
    @staticmethod
    def width_of(text):
        return 10 * len(text)

    def level(self, top):
        L = levelkit.Level("Plate")
        L.teach("Six words of ten pixels each", top=top)
        L.ball(-14, -16)
        L.star(14, -16)
        # Ground up to y 2 m (pixel row 269.7) across the whole screen.
        L.block(-16, 2, 16, 6.5)
        return L

    def test_place(self):
        m, c, line = levelkit.LESSON_MARGIN_PX, levelkit.LESSON_CLEARANCE_PX, levelkit.LESSON_LINE_PX
        text_px = self.width_of("Six words of ten pixels each") + levelkit.LESSON_WRAP_SLACK_PX
        # (why, row asked for, lines, plate x, y, w, h or None)
        cases = [
            ("over sky where asked, centred on the usual middle", 100, 1,
             (levelkit.LESSON_MIDDLE_X - (text_px + 2 * m) // 2, 100, text_px + 2 * m, line + 10)),
            ("asked over the ground: just above it", 285, 1,
             (levelkit.LESSON_MIDDLE_X - (text_px + 2 * m) // 2, 269 - c - line - 10, text_px + 2 * m, line + 10)),
        ]
        for why, top, lines, expected in cases:
            with self.subTest(why):
                self.assertEqual(self.level(top).lesson_place(self.width_of, lines), expected)

    def test_wraps_and_fails(self):
        L = self.level(100)
        # A wall from the top of the screen down to the ground, 60 pixels right of the middle
        # of the area, leaves no room for the text on one line.
        L.block(5, -19, 6, 2)
        self.assertIsNone(L.lesson_place(self.width_of, 1))
        x, y, w, h = L.lesson_place(self.width_of, 2)
        self.assertEqual(h, 2 * levelkit.LESSON_LINE_PX + 10)
        self.assertLessEqual(w, (self.width_of("Six words of ten") + levelkit.LESSON_WRAP_SLACK_PX
                                 + 2 * levelkit.LESSON_MARGIN_PX))
        # Nowhere to stand: the generator stops.
        L.block(-16, -19, 16, 2)
        with self.assertRaises(ValueError):
            L.lesson_sprites(os.path.join(REPOSITORY, "bundle", "data"), "data/gfx/plate.xml")

    def test_keeps_clear_of_where_things_go(self):
        c, h = levelkit.LESSON_CLEARANCE_PX, levelkit.LESSON_LINE_PX + 10
        # (why, ball's way, other bodies' way (x0, y0, x1, y1 pixels), vent blast point (metres)
        # or None, the plate's top)
        cases = [
            ("the ball's way across the asked row: the plate goes below it", [(0, 90, 480, 130)], [], None, 130 + c),
            ("a falling body's way as well", [], [(0, 90, 480, 130)], None, 130 + c),
            ("a way past the plate's ends is no matter", [(0, 0, 480, 88 - c)], [], None, 100),
            ("a vent's cue picture stands over its blast point", [], [], (0, -10), to_row(-10) + c),
        ]
        for why, ball, bodies, vent, top in cases:
            with self.subTest(why):
                L = self.level(100)
                L.lesson_path = {"ball": ball, "body": bodies}
                if vent:
                    L.blast(vent[0], vent[1], 3000, 1000, 1)
                x, y, w, height = L.lesson_place(self.width_of, 1)
                self.assertEqual(height, h)
                # A rectangle's last row is its end less one: a pixel to spare at most.
                self.assertIn(y, (top, top + 1))

    def test_a_crowded_level_falls_back_to_the_balls_way_and_says_so(self):
        data = os.path.join(REPOSITORY, "bundle", "data")
        # Bodies fall through every row of sky; the ball keeps to the top rows.
        bodies = {"ball": [(0, 0, 480, 60)], "body": [(0, 60, 480, 270)]}
        L = self.level(100)
        L.lesson_path = bodies
        with self.assertRaisesRegex(ValueError, "Plate: no place over sky clear of the moving bodies' way"):
            L.lesson_sprites(data, "data/gfx/plate.xml")
        L.teach("Six words of ten pixels each", top=100, crowded="bodies fall everywhere")
        stderr, sys.stderr = sys.stderr, io.StringIO()
        try:
            sprite, _ = L.lesson_sprites(data, "data/gfx/plate.xml")
            warning = sys.stderr.getvalue()
        finally:
            sys.stderr = stderr
        self.assertIn("[WARNING] Plate: no place clear of every moving body's way", warning)
        self.assertIn("bodies fall everywhere", warning)
        y = int(re.search(r'<ImageRect x="\d+" y="(\d+)"', sprite).group(1))
        self.assertGreaterEqual(y, 60 + levelkit.LESSON_CLEARANCE_PX, "clear of the ball's way")


class RecordedAreaTest(unittest.TestCase):
    def test_area(self):
        # (why, boxes x y w h, rectangles x y w h)
        cases = [
            ("one box is itself", [(10, 20, 5, 3)], [(10, 20, 5, 3)]),
            ("a box standing still in many frames is one", [(10, 20, 5, 3)] * 50, [(10, 20, 5, 3)]),
            ("overlapping boxes on the same rows join", [(10, 20, 5, 3), (13, 20, 5, 3)], [(10, 20, 8, 3)]),
            ("boxes a pixel apart stay apart", [(10, 20, 5, 1), (16, 20, 5, 1)], [(10, 20, 5, 1), (16, 20, 5, 1)]),
            ("a box moving down: rows of different spans are rectangles of their own",
             [(10, 20, 4, 2), (12, 21, 4, 2)], [(10, 20, 4, 1), (10, 21, 6, 1), (12, 22, 4, 1)]),
            ("what lies off the screen is cut away", [(-5, -5, 10, 10), (478, 318, 9, 9)],
             [(0, 0, 5, 5), (478, 318, 2, 2)]),
        ]
        for why, boxes, rects in cases:
            with self.subTest(why):
                self.assertEqual(record_paths.area(boxes), sorted(rects, key=lambda r: (r[1], r[0])))


def to_row(metres):
    return int(math.ceil(levelkit.to_screen((0, metres))[1]))


class PieceStrokesTest(unittest.TestCase):
    """Each kind of piece draws every stroke its brush's reach inside its shapes (the outline
    audit finds nothing), with the pencil where the piece holds its stroke and the thin mark
    brush where it is too thin."""

    def test_every_stroke_lies_inside_its_piece(self):
        pencil, mark, fill = levelkit.BRUSH, levelkit.MARK_BRUSH, levelkit.FILL_BRUSH
        # (why, how the piece is made, its outline's brush, its filling's brush or None)
        cases = [
            ("a block thick enough for both", lambda L: L.block(-5, -2, 5, 2), pencil, fill),
            ("a shelf too thin for the filling's tip", lambda L: L.block(-5, 0, 5, 1), pencil, mark),
            ("a switch too thin for the pencil", lambda L: L.switch(-2, 0, 2, 0.8, "x"), mark, mark),
            ("a sloping chalk slab 4 pixels thick", lambda L: L.chalk(levelkit.slab((-3, 0), (3, 0.5), 0.3)), mark,
             mark),
            ("a curb 2 pixels thick", lambda L: L.block(0, 0, 3, 0.15), mark, None),
            ("a boulder", lambda L: L.boulder(0, 0, 1.5), pencil, fill),
            ("a small wheel", lambda L: L.boulder(0, 0, 0.3), mark, mark),
            ("a triangle of land", lambda L: L.land([(-4, 2), (4, 2), (-4, -2)]), pencil, fill),
            ("rolling land", lambda L: L.terrain([(-16, 0), (-4, 0), (0, 2), (4, -1), (16, -1)]), pencil, fill),
            ("a vent and its grate", lambda L: L.vent_cap(-1, 0, 1, 0.6), mark, mark),
            ("a pad and its arrows", lambda L: L.cannon(-1.5, 0, 1.5, 0.6, (0, 1), 3, 1000), mark, mark),
            ("a crate", lambda L: L.crate(-1, -1, 1, 1), pencil, fill),
        ]
        for why, make, outline_brush, fill_brush in cases:
            with self.subTest(why), tempfile.TemporaryDirectory() as folder:
                level = levelkit.Level(why)
                level.ball(-14, -16)
                make(level)
                strokes = level.bodies[0].strokes()
                colour = level.bodies[0].colour
                outline = [(brush, points) for brush, c, points in strokes if c == colour]
                self.assertEqual(outline[0][0], outline_brush)
                # Whatever follows it in its colour is a stroke of the mark brush into a corner.
                self.assertEqual({(brush, len(points)) for brush, points in outline[1:]} - {(mark, 2)}, set())
                shade = {brush for brush, c, _ in strokes if c not in (colour, levelkit.MARK)}
                self.assertEqual(shade, {fill_brush} if fill_brush else set())
                path = os.path.join(folder, "level.xml")
                with open(path, "w") as out:
                    out.write(level.xml())
                faults, checked, _ = audit_outlines.audit_level(path, tolerance=1.0)
                self.assertEqual(faults, [])
                self.assertEqual(checked, len(strokes))

    def test_the_pencil_leaves_no_corner_bare(self):
        # (why, how the piece is made, how many corners get a stroke of the mark brush)
        cases = [
            ("a block's four corners", lambda L: L.block(-5, -2, 5, 2), 4),
            ("a triangle's three", lambda L: L.land([(-4, 2), (4, 2), (-4, -2)]), 3),
            ("the land's cliff tops and bottom corners, not its valleys or rounded tops",
             lambda L: L.terrain([(-16, 0), (-4, 0), (0, 2), (4, -1), (16, -1)]), 4),
            ("none on a circle", lambda L: L.boulder(0, 0, 1.5), 0),
            ("none on a piece the mark brush outlines", lambda L: L.switch(-2, 0, 2, 0.8, "x"), 0),
        ]
        reach = brushes.reach(levelkit.MARK_BRUSH)
        for why, make, count in cases:
            with self.subTest(why):
                level = levelkit.Level(why)
                make(level)
                body = level.bodies[0]
                corners = [points for brush, colour, points in body.strokes()
                           if colour == body.colour and brush == levelkit.MARK_BRUSH and len(points) == 2]
                self.assertEqual(len(corners), count)
                # Each reaches the mark brush's reach from both edges of its corner: as far into
                # the tip as a round stamp may go.
                ring = [levelkit.to_screen(p) for p in (body.outline[:-1] if body.outline else body.shapes[0].ring())]
                for _, far in corners:
                    near_edges = sorted(levelkit.segment_distance(far, a, b) for a, b in zip(ring, ring[1:] + ring[:1]))
                    self.assertAlmostEqual(near_edges[0], reach, delta=1e-6)
                    self.assertAlmostEqual(near_edges[1], reach, delta=1e-6)

    def test_a_piece_too_thin_for_every_brush_is_outlined_along_its_middle(self):
        level = levelkit.Level("curb")
        level.block(0, 0, 3, 0.15)
        middle = levelkit.to_screen((0, 0.075))[1]
        (_, _, line), = level.bodies[0].strokes()
        for _, y in line:
            self.assertAlmostEqual(y, middle, delta=0.05)


class LookFirstTest(unittest.TestCase):
    """A level's solution for a player who looks first: its own moved to frame 150 unless the
    level gives another, none where its own already waits."""

    @staticmethod
    def frames(solution):
        return [int(line.split()[0][1:]) for item in solution.items if not isinstance(item, str) for line in item[1]]

    def test_later_moves_every_event_alike_and_keeps_the_actions(self):
        s = levelkit.Solution()
        s.note("A line, then a tap.")
        f = s.line(5, (-4, 2.7), (3, 2.7))
        s.tap(f + 30, (-12, 2.25))
        s.optional("the line alone finishes it")
        for start in (levelkit.LOOK_FIRST_FRAME, 400):
            with self.subTest(start=start):
                later = s.later(start)
                self.assertEqual(min(self.frames(later)), start)
                self.assertEqual([b - a for a, b in zip(self.frames(s), self.frames(later))],
                                 [start - 5] * len(self.frames(s)))
                self.assertEqual(re.sub(r"p\d+ ", "", later.text("x")), re.sub(r"p\d+ ", "", s.text("x")))
        self.assertEqual(min(self.frames(s)), 5)

    def test_look_solution(self):
        def level(first, look_first=None):
            L = levelkit.Level("x")
            L.solution.tap(first, (0, 0))
            if look_first is not None:
                L.look = levelkit.Solution()
                L.look.tap(look_first, (1, 1))
            return L.look_solution()
        # (first move of its own solution, first move of the level's own look-first one, the
        # look-first solution's first move or None for none)
        for first, look_first, expected in ((5, None, 150), (5, 200, 200), (150, None, None), (242, 300, None)):
            with self.subTest(first=first, look_first=look_first):
                look = level(first, look_first)
                self.assertEqual(look and look.first_frame(), expected)


if __name__ == "__main__":
    unittest.main()
