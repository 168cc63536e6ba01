#!/usr/bin/env python3
"""Writes the level map: the level graph, the islands, their cameras, drawings and pictures.

    python3 tools/levels/make_map.py

Outputs (committed; nothing in the build, the game or the tests runs this):
- bundle/data/map/map_data.xml: a landing node and ten level nodes a island, the landing
  first and the levels after it in playing order, so that node numbers run along the routes;
  each island's levels form one chain from its landing;
- bundle/data/map/island_data.xml: the five islands, the stars that open each and their
  buttons on the sea map;
- bundle/data/map/islands_and_cameras.xml and camera_islandNN.xml: the view of the sea (00)
  and of each island;
- bundle/data/map/islandNN_drawing.xml: the island's sketch, its button on the sea map and a
  mark in the corner of its map; sea_drawing.xml: waves and the route between the islands;
- bundle/data/map/map_colors.xml: the pencils the player doodles on the map with;
- bundle/data/gfx/ui/quillo_map_background.*, map_islandN_background.*: the sea and the land
  under each island's nodes.

Map units are the pixels of the map's world before the camera's zoom. Every island lies around
the point (240, 160), the centre of the screen, so that a camera file centres a node at the
island's zoom; only the island shown is drawn. Each island's camera keeps every node of the
island whole on the screen, below the map's star count, and its zoom is the largest that still
brings the node the view centres on near the middle of the screen. The sea map is seen at zoom
1, so its units are screen pixels. Running this again gives the same bytes.
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True

import make_levels  # noqa: E402 (after the byte-code switch, so no cache lands in the tree)
from levelkit import pencil_xml  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAP = os.path.join(ROOT, "bundle", "data", "map")
UI = os.path.join(ROOT, "bundle", "data", "gfx", "ui")
sys.path.insert(0, os.path.join(ROOT, "tools", "devart"))
from make_rotation_tester import png_bytes  # noqa: E402

SEED = 40
ISLANDS = 5
LEVELS_PER_ISLAND = 10
# An island opens once the player holds the stars of every level before the last two of the
# island before it.
LEVELS_SKIPPABLE = 2

CENTRE = (240.0, 160.0)
# The zooms an island's view is tried at, largest first.
ISLAND_ZOOMS = [0.55 - 0.01 * i for i in range(31)]
# A node's button is this many map units across; the view keeps EDGE screen pixels between a
# button and the screen's edge, and the top TOP pixels (the map's star count) clear of buttons.
BUTTON = 58
EDGE = 6
TOP = 36
# How far from the middle of the screen (screen pixels) the view may leave the node it centres
# on, where centring it would put another node of the island off the screen.
NEAR = (96, 64)
SEA_ZOOM = 1.0
# The closest two nodes may lie, in map units (a node's button is 58 across).
MIN_NODE_GAP = 100.0

# Where each island's levels run (map units): a line through these points; the levels sit at
# equal steps along it and the landing a step before the first.
ROUTES = [
    [(-60, 350), (540, 350), (540, 175), (-60, 175), (-60, 0), (300, 0)],   # a lazy S
    [(-40, -10), (560, -10), (560, 360), (-80, 360), (-80, 190), (360, 190)],  # inward spiral
    [(-110 + 690 * i / 40.0, 180 + 160 * math.sin(math.radians(-90 + 540 * i / 40.0))) for i in range(41)],  # waves
    None,                                                                     # a ring
    None,                                                                     # a climb
]
# The landing of each island; None: a step before the first level, along the route.
LANDINGS = [(-140, 255), (-135, 75), None, None, None]
# Sea map: the middle of each island's button (screen pixels at the sea's zoom 1).
SEA_POSITIONS = [(85, 235), (175, 140), (255, 245), (345, 125), (415, 240)]
# Where nodes may lie (map units): the island's view at its zoom, less half a button.
NODE_BOX = (-150, -100, 630, 420)
# The island's mark on its own map: the middle of its sketch (map units), in the corner of the
# view that lies farthest from the island's nodes.
MARK_CORNERS = [(-120.0, -80.0), (600.0, -80.0), (-120.0, 400.0), (600.0, 400.0)]

SAND = (214, 186, 128)
SHORE = (120, 150, 190)
LEAF = (70, 150, 70)
WOOD = (130, 95, 60)
ROCK = (120, 115, 110)
SNOW = (235, 240, 245)
FIRE = (220, 90, 50)
SEA_INK = (70, 120, 170)
ROUTE_INK = (160, 70, 60)
# Pencils of the map's doodles, as the screen shows them.
PALETTE = [(40, 40, 40), (200, 60, 50), (50, 120, 200), (60, 150, 70), (230, 170, 40), (150, 80, 170),
           (240, 240, 240)]

BACKGROUND_Z = 62
ISLAND_BACKGROUND_Z = 60


# ---------------------------------------------------------------------------- geometry

def along(points, count):
    """count points at equal steps along the line through points, first and last included."""
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    total = sum(lengths)
    out = []
    for i in range(count):
        s = total * i / (count - 1)
        for (a, b), length in zip(zip(points, points[1:]), lengths):
            if s <= length or (a, b) == (points[-2], points[-1]):
                t = min(s / length, 1.0)
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            s -= length
    return out


def ring():
    """A ring clockwise round the middle of the island, open between its ends."""
    return [(240 + 330 * math.cos(a), 175 + 185 * math.sin(a))
            for a in (math.radians(150 + 300 * i / 40.0) for i in range(41))]


def climb():
    """A spiral from the shore up to the island's peak."""
    out = []
    for i in range(61):
        t = i / 60.0
        a = math.radians(200 + 470 * t)
        r = 340 - 250 * t
        out.append((240 + r * math.cos(a), 175 + r * 0.58 * math.sin(a)))
    return out


def crosses(a, b, c, d):
    """True when segments ab and cd cross (not at a shared end)."""
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0


def island_nodes(index, rng):
    """The landing and the ten level nodes of an island (map units, whole numbers)."""
    route = ROUTES[index] or (ring() if index == 3 else climb())
    levels = along(route, LEVELS_PER_ISLAND)
    (x0, y0), (x1, y1) = levels[0], levels[1]
    step = math.dist(levels[0], levels[1])
    landing = LANDINGS[index] or (x0 - (x1 - x0) / step * 130.0, y0 - (y1 - y0) / step * 130.0)
    nodes = [landing] + levels
    left, top, right, bottom = NODE_BOX
    nodes = [(int(round(min(max(x + rng.uniform(-12, 12), left), right))),
              int(round(min(max(y + rng.uniform(-12, 12), top), bottom)))) for x, y in nodes]
    for i, a in enumerate(nodes):
        for b in nodes[i + 1:]:
            assert math.dist(a, b) >= MIN_NODE_GAP, "island %d: nodes %s and %s too close" % (index + 1, a, b)
    edges = list(zip(nodes, nodes[1:]))
    for i, (a, b) in enumerate(edges):
        for c, d in edges[i + 2:]:
            assert not crosses(a, b, c, d), "island %d: paths cross" % (index + 1)
    return nodes


# ---------------------------------------------------------------------------- the graph

def map_data(islands, stars):
    out = ["<MapData>"]
    for island, nodes in enumerate(islands, 1):
        first = (island - 1) * (LEVELS_PER_ISLAND + 1)
        for k, (x, y) in enumerate(nodes):
            level = (island - 1) * LEVELS_PER_ISLAND + k
            name = "data/levels/level%02d.xml" % level if k else ""
            out += ['<LevelEntry id="%d" island_id="%d" type="%d" >' % (first + k, island, 0 if k else 1),
                    "<LevelFilename>%s</LevelFilename>" % name,
                    '<GfxPosition x="%d" y="%d" />' % (x, y),
                    "<StarAmount>%d</StarAmount>" % (stars[level - 1] if k else 0),
                    "</LevelEntry>"]
    for island in range(ISLANDS):
        first = island * (LEVELS_PER_ISLAND + 1)
        for k in range(LEVELS_PER_ISLAND):
            out.append('<Connection id_first="%d" id_second="%d" />' % (first + k, first + k + 1))
    out.append("</MapData>")
    return out


def thresholds(stars):
    """The stars that open each island: 0 for the first, then the stars of every level up to
    the last LEVELS_SKIPPABLE of the island before."""
    out = [0]
    for island in range(1, ISLANDS):
        out.append(sum(stars[:island * LEVELS_PER_ISLAND - LEVELS_SKIPPABLE]))
    return out


def island_data(opens):
    out = ["<IslandData>"]
    for island in range(1, ISLANDS + 1):
        x, y = SEA_POSITIONS[island - 1]
        out += ['<IslandEntry island_id="%d" star_amount="%d" >' % (island, opens[island - 1]),
                "<ImageFile>data/gfx/ui/map_island_button_%d.xml</ImageFile>" % island,
                '<GfxPosition x="%d" y="%d" />' % (x, y), "</IslandEntry>"]
    out.append("</IslandData>")
    return out


def camera_name(island):
    return "data/map/camera_island%02d.xml" % island


def cameras():
    out = ["<IslandsAndCameras>"]
    for island in range(ISLANDS + 1):
        out.append('<IslandCameraData camera_filename="%s" island_id="%d" />' % (camera_name(island), island))
    out.append("</IslandsAndCameras>")
    return out


def offset_reach(nodes, zoom):
    """How far (screen pixels, x and y) the view's offset may move from CENTRE each way with
    every node's button whole on the screen and below TOP: a node p shows at
    (p - CENTRE) * zoom + offset. The same reach both ways, since the camera centres a node
    by drawing towards the middle of its offsets; negative when the island does not fit."""
    half = BUTTON * zoom / 2 + EDGE
    xs = [x for x, _ in nodes]
    ys = [y for _, y in nodes]
    low = (half - (min(xs) - CENTRE[0]) * zoom, TOP + half - (min(ys) - CENTRE[1]) * zoom)
    high = (2 * CENTRE[0] - half - (max(xs) - CENTRE[0]) * zoom, 2 * CENTRE[1] - half - (max(ys) - CENTRE[1]) * zoom)
    return tuple(min(CENTRE[i] - low[i], high[i] - CENTRE[i]) for i in range(2))


def off_centre(nodes, zoom, reach):
    """The farthest (x and y, screen pixels) a node lies from the middle of the screen when
    the view centres it as far as its offsets allow."""
    far = [0.0, 0.0]
    for p in nodes:
        for i in range(2):
            wanted = CENTRE[i] - (p[i] - CENTRE[i]) * zoom
            offset = min(max(wanted, CENTRE[i] - reach[i]), CENTRE[i] + reach[i])
            far[i] = max(far[i], abs(offset - wanted))
    return far


def island_view(nodes):
    """The island's zoom and its offsets' reach: the largest zoom at which every node fits and
    the node the view centres on stays NEAR the middle."""
    for zoom in ISLAND_ZOOMS:
        reach = offset_reach(nodes, zoom)
        if min(reach) >= 0 and all(f <= n for f, n in zip(off_centre(nodes, zoom, reach), NEAR)):
            return round(zoom, 2), reach
    raise AssertionError("an island too large for its view")


def camera(zoom, reach):
    """A view of zoom whose offset may move reach screen pixels from CENTRE each way. The
    offsets that show a map point p in the middle of the screen are CENTRE - (p - CENTRE) *
    zoom; with the window's size twice CENTRE the camera's centring gives exactly those."""
    low = (CENTRE[0] - reach[0], CENTRE[1] - reach[1])
    high = (CENTRE[0] + reach[0], CENTRE[1] + reach[1])
    return ["<MouseMoveCamera>",
            '<WindowSize x="%g" y="%g" />' % (2 * CENTRE[0], 2 * CENTRE[1]),
            '<MoveBuffer x="60" y="45" />',
            '<MaxSpeed x="4" y="4" />',
            '<Acceleration x="0.4" y="0.4" />',
            '<CameraRectLow x="%g" y="%g" />' % tuple(round(v, 1) for v in low),
            '<CameraRectHigh x="%g" y="%g" />' % tuple(round(v, 1) for v in high),
            "<CameraScale>%g</CameraScale>" % zoom,
            "</MouseMoveCamera>"]


def colours():
    out = ["<ColorScheme>", "<CurrentColor>0</CurrentColor>"]
    for r, g, b in PALETTE:
        out.append('<Color a="255" b="%d" g="%d" r="%d" />' % (b, g, r))
    out.append("</ColorScheme>")
    return out


# ---------------------------------------------------------------------------- drawings

def collection(strokes):
    """Drawing data of several pencil lines: (points in map units, colour)."""
    out = ["<DrawingData>", '<MoveBy x="0" y="0"/>']
    for points, colour in strokes:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        out += pencil_xml("DrawData", points, colour, ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2))
    out.append("</DrawingData>")
    return out


def wobbly_loop(centre, rx, ry, rng, count=28, wobble=0.12):
    phase = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    out = []
    for i in range(count + 1):
        a = 2 * math.pi * (i % count) / count
        k = 1 + wobble * (math.sin(2 * a + phase[0]) * 0.6 + math.sin(3 * a + phase[1]) * 0.3
                          + math.sin(5 * a + phase[2]) * 0.1)
        out.append((centre[0] + rx * k * math.cos(a), centre[1] + ry * k * math.sin(a)))
    return out


def arc(centre, r, a0, a1, count=8):
    return [(centre[0] + r * math.cos(math.radians(a0 + (a1 - a0) * i / count)),
             centre[1] + r * math.sin(math.radians(a0 + (a1 - a0) * i / count))) for i in range(count + 1)]


def moved(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def landmark(island, c):
    """The island's sign on its sketch, standing on the point c."""
    x, y = c
    if island == 1:  # a palm
        trunk = [(x, y), (x + 3, y - 12), (x + 4, y - 24)]
        top = (x + 4, y - 24)
        leaves = [arc((top[0] - 9, top[1] + 2), 10, -80, 10), arc((top[0] + 9, top[1] + 2), 10, 170, 260),
                  arc((top[0], top[1] + 9), 9, 225, 315)]
        return [(trunk, WOOD)] + [(leaf, LEAF) for leaf in leaves]
    if island == 2:  # two green hills
        return [(arc((x - 10, y), 14, 180, 360), LEAF), (arc((x + 12, y), 11, 180, 360), LEAF)]
    if island == 3:  # a smoking volcano
        cone = [(x - 22, y), (x - 6, y - 24), (x + 6, y - 24), (x + 22, y)]
        smoke = [(x, y - 28), (x - 5, y - 33), (x + 2, y - 38), (x - 3, y - 44)]
        return [(cone, ROCK), ([(x - 6, y - 24), (x, y - 20), (x + 6, y - 24)], FIRE), (smoke, ROCK)]
    if island == 4:  # a lighthouse
        tower = [(x - 6, y), (x - 4, y - 26), (x + 4, y - 26), (x + 6, y), (x - 6, y)]
        lamp = [(x - 5, y - 26), (x, y - 33), (x + 5, y - 26)]
        return [(tower, FIRE), (lamp, WOOD), ([(x + 8, y - 30), (x + 18, y - 34)], SAND)]
    peak = [(x - 26, y), (x - 10, y - 18), (x - 4, y - 12), (x + 6, y - 30), (x + 26, y)]  # snowy peaks
    cap = [(x + 1, y - 22), (x + 6, y - 30), (x + 11, y - 22)]
    return [(peak, ROCK), (cap, SNOW)]


def mark_centre(nodes):
    return max(MARK_CORNERS, key=lambda c: min(math.dist(c, n) for n in nodes))


def island_sketch(island, nodes, rng):
    """The island's sketch in a corner of its map: a coast, a beach and its landmark."""
    cx, cy = mark_centre(nodes)
    coast = wobbly_loop((cx, cy + 6), 50, 26, rng)
    beach = wobbly_loop((cx, cy + 8), 38, 16, rng, wobble=0.08)[3:20]
    return [(coast, SAND), (beach, SAND)] + landmark(island, (cx + rng.uniform(-6, 6), cy + 4))


def sea_sketch(rng):
    """The sea map's drawing: a dotted route from island to island and a few waves."""
    strokes = []
    for (x0, y0), (x1, y1) in zip(SEA_POSITIONS, SEA_POSITIONS[1:]):
        bend = rng.uniform(-25, 25)
        length = math.dist((x0, y0), (x1, y1))
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        for i in range(3, 14, 2):
            t0, t1 = i / 17.0, (i + 0.7) / 17.0
            dash = []
            for t in (t0, (t0 + t1) / 2, t1):
                b = 4 * bend * t * (1 - t)
                dash.append((x0 + (x1 - x0) * t + nx * b, y0 + (y1 - y0) * t + ny * b))
            strokes.append((dash, ROUTE_INK))
    waves = 0
    while waves < 14:
        x, y = rng.uniform(15, 465), rng.uniform(90, 310)
        if min(math.dist((x, y), p) for p in SEA_POSITIONS) < 75:
            continue
        strokes.append((moved(arc((0, 0), 7, 200, 340, 5), x - 7, y) + moved(arc((0, 0), 7, 200, 340, 5), x + 7, y),
                        SEA_INK))
        waves += 1
    return strokes


# ---------------------------------------------------------------------------- pictures

def segment_distance(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / (ax * ax + ay * ay)))
    return math.hypot(p[0] - a[0] - ax * t, p[1] - a[1] - ay * t)


def sprite_xml(image, x, y, w, h, z):
    return ('<Sprite type="sprite_base">\n<ImageFilename>%s</ImageFilename>\n'
            '<ImageRect x="%d" y="%d" w="%d" h="%d"/>\n<Z>%d</Z>\n</Sprite>\n' % (image, x, y, w, h, z))


def land_picture(nodes, rng, cell=3):
    """The land under an island's nodes: grass inside a sandy shore, clear sea around it.
    Returns the sprite's rectangle (map units) and the PNG."""
    margin = 170
    x0 = min(x for x, _ in nodes) - margin
    y0 = min(y for _, y in nodes) - margin
    x1 = max(x for x, _ in nodes) + margin
    y1 = max(y for _, y in nodes) + margin
    w, h = (x1 - x0) // cell, (y1 - y0) // cell
    edges = list(zip(nodes, nodes[1:]))
    phase = [rng.uniform(0, 6.3) for _ in range(4)]

    def colour_of(px, py):
        p = (x0 + (px + 0.5) * cell, y0 + (py + 0.5) * cell)
        d = min(segment_distance(p, a, b) for a, b in edges)
        d += 14 * math.sin(p[0] / 37 + phase[0]) * math.sin(p[1] / 29 + phase[1]) + 8 * math.sin(p[0] / 13 + phase[2])
        reach = 120.0
        if d > reach + 10:
            return (0, 0, 0, 0)
        if d > reach:  # the shallow water's edge
            return (150, 205, 225, int(180 * (reach + 10 - d) / 10))
        if d > reach - 22:
            return SAND + (255,)
        shade = 12 * math.sin(p[0] / 21 + phase[3]) * math.sin(p[1] / 17)
        return (int(118 + shade), int(176 + shade), int(96 + shade * 0.5), 255)

    return (x0, y0, w * cell, h * cell), png_bytes(w, h, colour_of)


def sea_picture(views, cell=3):
    """The sea behind every island and the sea map, covering every view the cameras allow
    (views: each island's zoom and reach)."""
    # The screen's edge at offset CENTRE - reach shows the map point CENTRE - (CENTRE + reach) / zoom.
    x0 = min(int(CENTRE[0] - (CENTRE[0] + reach[0]) / zoom) for zoom, reach in views) - 30
    y0 = min(int(CENTRE[1] - (CENTRE[1] + reach[1]) / zoom) for zoom, reach in views) - 30
    x1, y1 = 2 * int(CENTRE[0]) - x0, 2 * int(CENTRE[1]) - y0
    w, h = (x1 - x0) // cell, (y1 - y0) // cell

    def colour_of(px, py):
        x, y = x0 + px * cell, y0 + py * cell
        ripple = 6 * math.sin(x / 23.0 + 3 * math.sin(y / 41.0)) * math.sin(y / 19.0)
        depth = (py / h) * 30
        return (int(70 + ripple - depth * 0.5), int(150 + ripple - depth * 0.3), int(200 + ripple * 0.5), 255)

    return (x0, y0, w * cell, h * cell), png_bytes(w, h, colour_of)


# ---------------------------------------------------------------------------- output

def write(path, lines):
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def write_bytes(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    rng = random.Random(SEED)
    stars = [len(level.stars) for level in make_levels.all_levels()]
    assert len(stars) == ISLANDS * LEVELS_PER_ISLAND
    islands = [island_nodes(i, rng) for i in range(ISLANDS)]
    os.makedirs(MAP, exist_ok=True)
    os.makedirs(UI, exist_ok=True)
    write(os.path.join(MAP, "map_data.xml"), map_data(islands, stars))
    write(os.path.join(MAP, "island_data.xml"), island_data(thresholds(stars)))
    write(os.path.join(MAP, "islands_and_cameras.xml"), cameras())
    write(os.path.join(MAP, camera_name(0).split("/")[-1]), camera(SEA_ZOOM, (0.0, 0.0)))
    views = [island_view(nodes) for nodes in islands]
    for island in range(1, ISLANDS + 1):
        write(os.path.join(MAP, camera_name(island).split("/")[-1]), camera(*views[island - 1]))
        write(os.path.join(MAP, "island%02d_drawing.xml" % island), collection(island_sketch(island, islands[island - 1], rng)))
    write(os.path.join(MAP, "sea_drawing.xml"), collection(sea_sketch(rng)))
    write(os.path.join(MAP, "map_colors.xml"), colours())

    rect, png = sea_picture(views)
    write_bytes(os.path.join(UI, "quillo_map_background.png"), png)
    with open(os.path.join(UI, "quillo_map_background.xml"), "w") as out:
        out.write(sprite_xml("data/gfx/ui/quillo_map_background.png", *rect, BACKGROUND_Z))
    for island, nodes in enumerate(islands, 1):
        rect, png = land_picture(nodes, rng)
        name = "map_island%d_background" % island
        write_bytes(os.path.join(UI, name + ".png"), png)
        with open(os.path.join(UI, name + ".xml"), "w") as out:
            out.write(sprite_xml("data/gfx/ui/%s.png" % name, *rect, ISLAND_BACKGROUND_Z))


if __name__ == "__main__":
    main()
