#!/usr/bin/env python3
"""Checks tools/levels/audit_outlines.py: a brush's reach is read from its masks and scatter;
the depth of a point in a body counts the union of its shapes, not each shape alone; a level
whose drawings are moved out by a stroke's width fails where the level as made passes; and
what cannot be checked (a broken level, a drawn body without shapes, a missing brush) is a
fault, never a crash."""
import math
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "devart"))
sys.dont_write_bytecode = True

import audit_outlines  # noqa: E402
import brushes  # noqa: E402
from levelkit import BRUSH, FILE_X, FILE_Y  # noqa: E402
from make_rotation_tester import png_bytes  # noqa: E402

BRUSH_FILE = """<Brush type="brush_quillo">
<BrushImage image_file="data/gfx/tip.png">
</BrushImage>
<ScatterVector x="%s" y="%s">
</ScatterVector>
</Brush>
"""


class ReachTest(unittest.TestCase):
    def test_reach_of_a_mask_and_its_scatter(self):
        # (why, 5 x 5 mask's coverage by pixel, scatter, reach in pixels)
        cases = [
            ("the middle pixel alone reaches to its side", {(2, 2): 255}, (0, 0), 0.5),
            ("the scatter adds its length", {(2, 2): 255}, (3, 4), 5.5),
            ("a faint rim does not show", {(2, 2): 255, (0, 2): brushes.VISIBLE_ALPHA - 1}, (0, 0), 0.5),
            ("a rim that shows counts to its far side", {(2, 2): 255, (0, 2): brushes.VISIBLE_ALPHA}, (0, 0), 2.5),
            ("a corner pixel reaches along the diagonal", {(4, 4): 255}, (0, 0), math.hypot(2, 2) + 0.5),
        ]
        for why, mask, scatter, reach in cases:
            with self.subTest(why), tempfile.TemporaryDirectory() as bundle:
                os.makedirs(os.path.join(bundle, "data", "gfx"))
                with open(os.path.join(bundle, "data", "gfx", "tip.png"), "wb") as out:
                    out.write(png_bytes(5, 5, lambda x, y: (0, 0, 0, mask.get((x, y), 0))))
                with open(os.path.join(bundle, "data", "gfx", "tip.xml"), "w") as out:
                    out.write(BRUSH_FILE % scatter)
                self.assertAlmostEqual(brushes.reach("data/gfx/tip.xml", bundle), reach, places=6)


class UnionDepthTest(unittest.TestCase):
    def test_depth_in_two_boxes_side_by_side(self):
        # Two boxes of 20 x 10 pixels sharing the edge x = 20.
        body = audit_outlines.ShapeUnion([[(0, 0), (20, 0), (20, 10), (0, 10)], [(20, 0), (40, 0), (40, 10), (20, 10)]])
        # (why, point, depth)
        cases = [
            ("the shared edge is inside the union", (20, 5), 5),
            ("near the outer end", (38, 5), 2),
            ("on the top edge", (10, 0), 0),
            ("above the top, outside", (10, -3), -3),
            ("past the far corner", (43, 14), -5),
        ]
        for why, p, depth in cases:
            with self.subTest(why):
                self.assertAlmostEqual(body.depth(p), depth, places=6)

    def test_a_notch_between_two_pieces_is_outside(self):
        # Two boxes with a gap of 4 pixels between them.
        body = audit_outlines.ShapeUnion([[(0, 0), (20, 0), (20, 10), (0, 10)], [(24, 0), (40, 0), (40, 10), (24, 10)]])
        self.assertAlmostEqual(body.depth((22, 5)), -2, places=6)
        self.assertAlmostEqual(body.depth((18, 5)), 2, places=6)


def moved(level_text, move):
    """The level with every point of each body's drawing moved by move(point, middle), middle
    being the middle of that drawing's points (screen pixels)."""
    root = ET.fromstring(level_text)
    for drawing in root.iter("DrawingData"):
        texts = [stroke.find("Points/DrawData") for stroke in drawing.findall("DrawData")]
        strokes = [[tuple(float(v) for v in pair.split(",")) for pair in text.text.split(";") if pair]
                   for text in texts if text is not None and text.text]
        points = [(x / FILE_X, y / FILE_Y) for stroke in strokes for x, y in stroke]
        middle = ((min(p[0] for p in points) + max(p[0] for p in points)) / 2,
                  (min(p[1] for p in points) + max(p[1] for p in points)) / 2)
        for text, stroke in zip([t for t in texts if t is not None and t.text], strokes):
            out = []
            for x, y in stroke:
                mx, my = move((x / FILE_X, y / FILE_Y), middle)
                out.append("%s,%s;" % (round(mx * FILE_X, 1), round(my * FILE_Y, 1)))
            text.text = "".join(out)
    return ET.tostring(root, encoding="unicode")


class MovedDrawingTest(unittest.TestCase):
    def test_a_drawing_moved_out_by_a_strokes_width_fails(self):
        width = 2 * brushes.reach(BRUSH)

        def grown(sideways, upright):
            """Each point moved away from its drawing's middle by the width, along x, y or both:
            the picture is placed by its middle, so moving a drawing out means growing it."""
            def move(p, middle):
                return (p[0] + sideways * math.copysign(width, p[0] - middle[0]),
                        p[1] + upright * math.copysign(width, p[1] - middle[1]))
            return move

        # (why, how each point moves)
        cases = [
            ("grown out on every side", grown(1, 1)),
            ("grown out sideways", grown(1, 0)),
            ("grown out up and down", grown(0, 1)),
        ]
        with open(os.path.join(audit_outlines.DATA, "levels", "level27.xml")) as source:
            level = source.read()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "level27.xml")
            with open(path, "w") as out:
                out.write(level)
            faults, checked, _ = audit_outlines.audit_level(path)
            self.assertEqual(faults, [])
            self.assertGreater(checked, 5)
            for why, move in cases:
                with self.subTest(why):
                    with open(path, "w") as out:
                        out.write(moved(level, move))
                    faults, _, _ = audit_outlines.audit_level(path)
                    self.assertTrue(any('"wall"' in fault for fault in faults), faults)
                    self.assertTrue(any('"ground"' in fault for fault in faults), faults)
                    self.assertEqual(audit_outlines.main([path]), 1)


class BadLevelTest(unittest.TestCase):
    def test_what_cannot_be_checked_is_a_fault(self):
        body = ('<Body><Position x="0" y="0"/>%s<Gfx type="drawing_collection"><GameSpecificData>piece'
                '</GameSpecificData><DrawingData><DrawData><BrushFile>%s</BrushFile><Points><DrawData>'
                '512,384;540,384;</DrawData></Points></DrawData></DrawingData></Gfx></Body>')
        shape = ('<Shapes><Shape shape_type="2"><Vertices><Vertex x="-2" y="-2"/><Vertex x="2" y="-2"/>'
                 '<Vertex x="2" y="2"/><Vertex x="-2" y="2"/></Vertices></Shape></Shapes>')
        level = "<Level><World><Bodies>%s</Bodies></World></Level>"
        # (why, level text, what the one fault says)
        cases = [
            ("a level that is no XML", "<Level><World>", "cannot be read"),
            ("a drawn body without a shape", level % (body % ("", BRUSH)), "is drawn but has no shape"),
            ("a brush that is not there", level % (body % (shape, "data/gfx/no_such_brush.xml")), "cannot be read"),
        ]
        for why, text, says in cases:
            with self.subTest(why), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "bad.xml")
                with open(path, "w") as out:
                    out.write(text)
                faults, _, _ = audit_outlines.audit_level(path)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(says, faults[0])


if __name__ == "__main__":
    unittest.main()
