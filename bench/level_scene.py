"""Levels as the reference programs see them, and the drawn-bodies bench level.

A scene file is what a reference program (bench/reference_scene.h) reads instead of a level's
XML: the same Box2D bodies and the sizes of the pictures the game makes for them, one record a
line, numbers in metres, radians and screen pixels (the 480 x 320 screen at scale 1):

    body KIND X Y ANGLE                      KIND 0 static, 1 dynamic
    circle X Y RADIUS DENSITY FRICTION RESTITUTION
    polygon N X1 Y1 ... XN YN DENSITY FRICTION RESTITUTION
    picture WIDTH HEIGHT N X1 Y1 ... XN YN   a drawn picture of the body above: its surface
                                             size and its stroke's points on that surface
    image PATH                               a picture file the level shows (PNG)

Shapes and pictures belong to the body record before them; images to the level.
"""
import os
import xml.etree.ElementTree as ElementTree

# The game's fixed mapping from physics metres to screen pixels, and its file units.
PIXELS_PER_METRE = (15.0, 40.0 / 3.0)
PHYSICS_ORIGIN_PX = (240.0, 243.0)
FILE_UNITS_PER_PIXEL = (1024.0 / 480.0, 768.0 / 320.0)
# Pixels left between a drawing's points and its picture's edge; a drawing with a side past
# the largest is not painted.
DRAWING_MARGIN_PX = 5
LARGEST_DRAWING_SIDE_PX = 1024
STROKE_BRUSH = "data/gfx/quillo_brush.xml"


def _number(element, name, default=0.0):
    child = element.find(name) if element is not None else None
    try:
        return float(child.text) if child is not None and child.text else default
    except ValueError:
        return default


def _point(element, name):
    child = element.find(name) if element is not None else None
    if child is None:
        return 0.0, 0.0
    return float(child.get("x", 0)), float(child.get("y", 0))


def _file_unit_points(text, offset=(0.0, 0.0)):
    """The screen pixels of a "DrawData" text of "x,y;" pairs in whole file units."""
    points = []
    for pair in (text or "").split(";"):
        if "," not in pair:
            continue
        x, y = pair.split(",", 1)
        try:
            points.append(((int(float(x)) + offset[0]) / FILE_UNITS_PER_PIXEL[0],
                           (int(float(y)) + offset[1]) / FILE_UNITS_PER_PIXEL[1]))
        except ValueError:
            continue
    return points


def _drawing_points(drawing, offset=(0.0, 0.0)):
    points = []
    for data in drawing.iter("DrawData"):
        if data.text and "," in data.text:
            points += _file_unit_points(data.text, offset)
    return points


def _picture_record(points):
    """The picture the game paints for a drawing's points: its size and the points on it."""
    if not points:
        return None
    low_x, low_y = min(p[0] for p in points), min(p[1] for p in points)
    side_x = max(p[0] for p in points) - low_x + 2 * DRAWING_MARGIN_PX
    side_y = max(p[1] for p in points) - low_y + 2 * DRAWING_MARGIN_PX
    if max(side_x, side_y) > LARGEST_DRAWING_SIDE_PX:
        return None
    width, height = int(side_x), int(side_y)
    left, top = low_x - DRAWING_MARGIN_PX, low_y - DRAWING_MARGIN_PX
    coordinates = " ".join(f"{x - left:.1f} {y - top:.1f}" for x, y in points)
    return f"picture {width} {height} {len(points)} {coordinates}"


def _gfx_picture(gfx):
    """The picture record of a body's drawn "Gfx", or None for a picture file or none."""
    if gfx is None:
        return None
    kind = gfx.get("type")
    data = gfx.find("DrawingData")
    if data is None:
        return None
    if kind == "drawing":
        return _picture_record(_drawing_points(data))
    if kind == "drawing_collection":
        move = data.find("MoveBy")
        offset = (float(move.get("x", 0)), float(move.get("y", 0))) if move is not None else (0.0, 0.0)
        points = []
        for child in data.findall("DrawData"):
            points += _drawing_points(child, offset)
        return _picture_record(points)
    return None


def _shape_record(shape):
    local_x, local_y = _point(shape, "LocalPosition")
    material = f"{_number(shape, 'Density'):g} {_number(shape, 'Friction'):g} {_number(shape, 'Restitution'):g}"
    vertices = shape.find("Vertices")
    if vertices is None:
        return f"circle {local_x:g} {local_y:g} {_number(shape, 'Radius'):g} {material}"
    points = [(local_x + float(v.get("x", 0)), local_y + float(v.get("y", 0))) for v in vertices.findall("Vertex")]
    points = points[:8]  # Box2D's most
    area = 0.5 * abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1])))
    if len(points) < 3 or area < 1e-4:
        return None
    coordinates = " ".join(f"{x:g} {y:g}" for x, y in points)
    return f"polygon {len(points)} {coordinates} {material}"


def _data_files(root):
    """Every "data/..." name in the element's text and attributes."""
    names = []
    for element in root.iter():
        for value in [element.text or ""] + list(element.attrib.values()):
            value = value.strip()
            if value.startswith("data/"):
                names.append(value)
    return names


def _images(level_root, bundle):
    """The PNG files the level names, directly or through the sprite and brush files it names."""
    images, seen = [], set()
    pending = _data_files(level_root)
    while pending:
        name = pending.pop(0)
        if name in seen:
            continue
        seen.add(name)
        path = os.path.join(bundle, name)
        if name.endswith(".png") and os.path.isfile(path):
            images.append(path)
        elif name.endswith(".xml") and os.path.isfile(path):
            try:
                pending += _data_files(ElementTree.parse(path).getroot())
            except ElementTree.ParseError:
                continue
    return images


def write_scene(level_path, scene_path, bundle):
    """Writes the scene file of a level's XML (a file on disk); returns its body count."""
    root = ElementTree.parse(level_path).getroot()
    lines, bodies = [], 0
    for body in root.iterfind("World/Bodies/Body"):
        shapes = [_shape_record(shape) for shape in body.iterfind("Shapes/Shape")]
        shapes = [shape for shape in shapes if shape]
        if not shapes:
            continue
        dynamic = any(float(shape.split()[-3]) > 0 for shape in shapes)
        x, y = _point(body, "Position")
        lines.append(f"body {1 if dynamic else 0} {x:g} {y:g} {_number(body, 'Rotation'):g}")
        lines += shapes
        picture = _gfx_picture(body.find("Gfx"))
        if picture:
            lines.append(picture)
        bodies += 1
    lines += [f"image {path}" for path in _images(root, bundle)]
    with open(scene_path, "w") as scene:
        scene.write("\n".join(lines) + "\n")
    return bodies


def _screen(x, y):
    return PHYSICS_ORIGIN_PX[0] + x * PIXELS_PER_METRE[0], PHYSICS_ORIGIN_PX[1] + y * PIXELS_PER_METRE[1]


def _drawn_box(x, y, half_w, half_h, density, colour):
    """A body as a player's stroke makes it: a box outline painted with the stroke brush."""
    centre_x, centre_y = _screen(x, y)
    corners = [(-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h), (-half_w, -half_h)]
    stroke = "".join(f"{int(FILE_UNITS_PER_PIXEL[0] * (centre_x + cx * PIXELS_PER_METRE[0]))},"
                     f"{int(FILE_UNITS_PER_PIXEL[1] * (centre_y + cy * PIXELS_PER_METRE[1]))};" for cx, cy in corners)
    vertices = "\n".join(f'<Vertex x="{cx:g}" y="{cy:g}"/>' for cx, cy in corners[:4])
    red, green, blue = colour
    return f"""<Body angularDamping="0" linearDamping="0">
<Position x="{x:g}" y="{y:g}"/>
<Rotation>0</Rotation>
<Shapes>
<Shape shape_type="2">
<LocalPosition x="0" y="0"/>
<LocalRotation>0</LocalRotation>
<Friction>0.3</Friction>
<Restitution>0.15</Restitution>
<Density>{density:g}</Density>
<Vertices>
{vertices}
</Vertices>
</Shape>
</Shapes>
<Gfx type="drawing">
<GameSpecificData></GameSpecificData>
<InitialRotation>0</InitialRotation>
<CenterPoint x="0.5" y="0.5"/>
<DrawingData is_erasable="1" version="1.3.1">
<Color a="255" b="{blue}" g="{green}" r="{red}"/>
<BrushFile>{STROKE_BRUSH}</BrushFile>
<CenterPoint x="{int(centre_x)}" y="{int(centre_y)}"/>
<Points>
<DrawData>{stroke}</DrawData>
</Points>
<UncompressedPoints>
<Vertices></Vertices>
</UncompressedPoints>
</DrawingData>
</Gfx>
</Body>
"""


def write_drawn_bodies_level(path, count=300, columns=25):
    """A level of count drawn boxes (1 m a side) in rows of columns, high over a floor between
    two walls, all three drawn too: the boxes fall and pile up for the first seconds."""
    parts = ['<Level version="1.6.1">\n<Collectables>\n</Collectables>\n<WallPins>\n</WallPins>\n'
             '<UserPins>\n</UserPins>\n<World>\n<Bodies>\n']
    ground = (66, 88, 104)
    parts.append(_drawn_box(0.0, 5.2, 16.0, 0.6, 0.0, ground))
    for side in (-1, 1):
        parts.append(_drawn_box(side * 15.5, -6.5, 0.5, 11.1, 0.0, ground))
    for i in range(count):
        row, column = divmod(i, columns)
        x = -14.4 + 1.2 * column + (0.15 if row % 2 else 0.0)
        y = 3.4 - 1.75 * row
        colour = (55 + (i * 37) % 150, 68 + (i * 53) % 120, 223 - (i * 29) % 100)
        parts.append(_drawn_box(x, y, 0.5, 0.5, 1.0, colour))
    parts.append("</Bodies>\n</World>\n</Level>\n")
    with open(path, "w") as level:
        level.write("".join(parts))
