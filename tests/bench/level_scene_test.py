#!/usr/bin/env python3
"""Checks bench/level_scene.py: the scene a reference program reads has the level's bodies,
the game's picture sizes and the picture files the level shows."""
import os
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPOSITORY, "bench"))

import level_scene  # noqa: E402

BUNDLE = os.path.join(REPOSITORY, "bundle")


def records(scene_path, kind):
    with open(scene_path) as scene:
        return [line.split() for line in scene if line.startswith(kind + " ")]


def body(shape, gfx=""):
    return f"""<Body>
<Position x="1" y="2"/>
<Rotation>0.5</Rotation>
<Shapes>
{shape}
</Shapes>
{gfx}
</Body>
"""


def box_shape(density):
    return f"""<Shape shape_type="2">
<LocalPosition x="0" y="0"/>
<Friction>0.3</Friction>
<Restitution>0.1</Restitution>
<Density>{density}</Density>
<Vertices>
<Vertex x="-1" y="-1"/>
<Vertex x="1" y="-1"/>
<Vertex x="1" y="1"/>
<Vertex x="-1" y="1"/>
</Vertices>
</Shape>"""


def collection(first, second):
    """A drawn collection of two children of the given "DrawData" points, moved by 100 across."""
    return f"""<Gfx type="drawing_collection">
<DrawingData>
<MoveBy x="100" y="0"/>
<DrawData version="1.3.1"><Points><DrawData>{first}</DrawData></Points></DrawData>
<DrawData version="1.3.1"><Points><DrawData>{second}</DrawData></Points></DrawData>
</DrawingData>
</Gfx>"""


class LevelSceneTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="quillo-level-scene-test-")
        self.level = os.path.join(self.folder.name, "level.xml")
        self.scene = os.path.join(self.folder.name, "scene.txt")

    def tearDown(self):
        self.folder.cleanup()

    def write_level(self, bodies, head=""):
        with open(self.level, "w") as level:
            level.write(f'<Level version="1.6.1">\n{head}<World>\n<Bodies>\n{bodies}</Bodies>\n</World>\n</Level>\n')
        return level_scene.write_scene(self.level, self.scene, BUNDLE)

    def test_the_drawn_bodies_level_has_every_box_falling_with_its_own_picture(self):
        level_scene.write_drawn_bodies_level(self.level, 300)
        self.assertEqual(level_scene.write_scene(self.level, self.scene, BUNDLE), 303)
        bodies = records(self.scene, "body")
        pictures = records(self.scene, "picture")
        self.assertEqual(sum(1 for b in bodies if b[1] == "1"), 300)
        self.assertEqual(len(pictures), 303)
        # A 1 m box is 15 x 13.3 screen pixels; its picture has a 5-pixel margin all round.
        self.assertEqual(pictures[-1][1:3], ["25", "23"])
        # Every box starts inside the walls and over the floor.
        for b in bodies[3:]:
            self.assertTrue(-15.0 < float(b[2]) < 15.0 and -18.0 < float(b[3]) < 4.6, b)

    def test_a_collection_picture_spans_every_child_moved_by_its_offset(self):
        # Children 0..512 and 1024..1536 file units across, moved 100: 46.9..766.9 pixels, so
        # the picture is 720 pixels plus the margins wide; 0..768 units down: 320 pixels.
        self.write_level(body(box_shape(0), collection("0,0;512,0;", "1024,768;1536,768;")))
        (picture,) = records(self.scene, "picture")
        self.assertEqual(picture[1:4], ["730", "330", "4"])
        self.assertEqual(picture[4:6], ["5.0", "5.0"])

    def test_a_drawing_too_large_to_paint_has_no_picture_but_its_body_stays(self):
        self.write_level(body(box_shape(0), collection("0,0;1024,0;", "2048,768;3072,768;")))
        self.assertEqual(len(records(self.scene, "body")), 1)
        self.assertEqual(records(self.scene, "picture"), [])

    def test_shapes_box2d_would_refuse_are_left_out_with_a_body_left_without_shapes(self):
        flat = box_shape(1).replace('y="1"', 'y="-1"')
        count = self.write_level(body(flat) + body(box_shape(1)))
        self.assertEqual(count, 1)
        (only,) = records(self.scene, "body")
        self.assertEqual(only, ["body", "1", "1", "2", "0.5"])
        self.assertEqual(len(records(self.scene, "polygon")), 1)

    def test_picture_files_are_found_through_sprite_and_brush_files_once_each(self):
        head = ("<Collectables>\n<Collectable gfx_file=\"data/gfx/collectable.xml\"/>\n"
                "<Collectable gfx_file=\"data/gfx/collectable.xml\"/>\n"
                "<Collectable gfx_file=\"data/gfx/no_such_file.xml\"/>\n</Collectables>\n")
        gfx = "<Gfx type=\"drawing\"><DrawingData><BrushFile>data/gfx/fill_brush.xml</BrushFile>" \
              "<Points><DrawData>0,0;100,100;</DrawData></Points></DrawingData></Gfx>"
        self.write_level(body(box_shape(1), gfx), head)
        images = [os.path.relpath(r[1], BUNDLE) for r in records(self.scene, "image")]
        self.assertEqual(images, ["data/gfx/collectable.png", "data/gfx/fill_brush.png"])


if __name__ == "__main__":
    unittest.main()
