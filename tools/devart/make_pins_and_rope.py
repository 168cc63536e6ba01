#!/usr/bin/env python3
"""Writes the pictures of pins and ropes into bundle/data/gfx:

- game_pin_00 (.png, .xml): the pin the player sets, a pale round head that the game tints
  with the stroke colour;
- game_pin_01: a steel pin with a cross slot, for game pins and pins read from a level;
- pin_02 .. pin_05: wall pins (a brass screw, a steel bolt, a copper rivet, an iron nail),
  each an animated sprite over two cells: "normal" and "on_drag" (with a yellow halo);
- single_axis_pin_01: a wall pin about which one body turns, an axle ring with two arrows;
- rope_piece_01 .. rope_piece_05 (.png only): pale braided rope, 9 pixels high, 32, 30, 28,
  23 and 20 pixels wide; the game tints them with the rope colour and clips or stretches each
  to the piece's width (23 pixels for a piece of 1 m).

A metre is 15 pixels across, so a pin's reach of 1 m is a 30-pixel circle: the heads are
drawn smaller, centred in their cells. Drawn from circles, rings and lines, so running this
again gives the same bytes. The outputs are committed; nothing in the build, the game or the
tests runs this.

    python3 tools/devart/make_pins_and_rope.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_ball_and_star import sprite_xml  # noqa: E402  (the plain sprite file)
from make_cursor import coverage, over  # noqa: E402  (antialiased circles and blending)
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer)

CLEAR = (0, 0, 0, 0)

# Pins lie in front of the ball (Z 90), stars and drawn bodies; the player's pins in front of
# the wall pins they may stand on.
USER_PIN_Z = 80
WALL_PIN_Z = 85

PIN_CELL = 13
WALL_CELL = 15

HALO = (255, 225, 60, 255)


def shade(colour, factor):
    """The colour lightened (factor above 1) or darkened (below 1), alpha kept."""
    return tuple(max(0, min(255, round(c * factor))) for c in colour[:3]) + (colour[3],)


def head(x, y, cell, radius, body, rim):
    """A round head centred in the cell: rim, body, and a highlight up and to the left."""
    cx = cy = cell / 2.0
    distance = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    colour = over(rim, CLEAR, coverage(distance, radius))
    colour = over(body, colour, coverage(distance, radius - 1.2))
    highlight = math.hypot(x + 0.5 - (cx - radius * 0.35), y + 0.5 - (cy - radius * 0.35))
    return over(shade(body, 1.25), colour, coverage(highlight, radius * 0.3))


def line_mark(x, y, cell, half_length, angle, colour, base, width=0.7):
    """A straight mark through the cell's centre at angle (radians), laid over base."""
    cx = cy = cell / 2.0
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    along = dx * math.cos(angle) + dy * math.sin(angle)
    across = -dx * math.sin(angle) + dy * math.cos(angle)
    if abs(along) > half_length:
        return base
    return over(colour, base, coverage(abs(across), width))


def user_pin_pixel(x, y):
    """A pale head with a dark centre, so that the tint shows as its colour."""
    colour = head(x, y, PIN_CELL, 5.5, (235, 235, 235, 255), (120, 120, 120, 255))
    centre = math.hypot(x + 0.5 - PIN_CELL / 2.0, y + 0.5 - PIN_CELL / 2.0)
    return over((70, 70, 70, 255), colour, coverage(centre, 1.0))


def game_pin_pixel(x, y):
    """A steel head with a cross slot."""
    slot = (60, 64, 72, 255)
    colour = head(x, y, PIN_CELL, 5.5, (170, 178, 190, 255), (80, 84, 94, 255))
    for angle in (math.pi / 4, -math.pi / 4):
        colour = line_mark(x, y, PIN_CELL, 3.2, angle, slot, colour)
    return colour


# The four wall pins: head colour, rim colour, and what is marked on the head.
WALL_PINS = (
    ("pin_02", (214, 170, 70, 255), (120, 86, 30, 255), "slot"),
    ("pin_03", (150, 158, 170, 255), (70, 74, 84, 255), "hex"),
    ("pin_04", (200, 112, 70, 255), (110, 56, 30, 255), "ring"),
    ("pin_05", (96, 96, 104, 255), (40, 40, 46, 255), "cross"),
)


def wall_pin_pixel(x, y, body, rim, mark, dragged):
    """One cell of a wall pin: the head with its mark, and while dragged a halo around it."""
    cx = cy = WALL_CELL / 2.0
    distance = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    colour = CLEAR
    if dragged:
        colour = over(HALO, colour, coverage(abs(distance - 6.6), 0.7))
    colour = over(head(x, y, WALL_CELL, 5.5, body, rim), colour, 1.0)
    dark = shade(rim, 0.8)
    if mark == "slot":
        colour = line_mark(x, y, WALL_CELL, 3.4, 0.0, dark, colour)
    elif mark == "cross":
        for angle in (0.0, math.pi / 2):
            colour = line_mark(x, y, WALL_CELL, 3.0, angle, dark, colour)
    elif mark == "ring":
        colour = over(dark, colour, coverage(abs(distance - 2.5), 0.5))
    elif mark == "hex":
        # The hexagon's outline: its edge distance is the largest of three projections.
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        edge = max(abs(dx * math.cos(a) + dy * math.sin(a)) for a in (0.0, math.pi / 3, 2 * math.pi / 3))
        colour = over(dark, colour, coverage(abs(edge - 2.8), 0.5))
    return colour


def single_axis_pixel(x, y):
    """An axle ring with a hub and two arrow heads running round it."""
    cx = cy = WALL_CELL / 2.0
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    distance = math.hypot(dx, dy)
    steel = (60, 66, 80, 255)
    colour = over((235, 238, 242, 255), CLEAR, coverage(distance, 6.2))
    colour = over(steel, colour, coverage(abs(distance - 5.2), 0.8))
    colour = over(steel, colour, coverage(distance, 1.6))
    # Arrow heads on the ring at the top (pointing right) and the bottom (pointing left).
    for tip_x, tip_y, direction in ((cx + 2.5, cy - 5.2, 1.0), (cx - 2.5, cy + 5.2, -1.0)):
        ax = (x + 0.5 - tip_x) * direction
        ay = abs(y + 0.5 - tip_y)
        if -3.0 <= ax <= 0.0 and ay <= -ax * 0.8:
            colour = over((220, 60, 40, 255), colour, 1.0)
    return colour


ROPE_HEIGHT = 9
ROPE_WIDTHS = (32, 30, 28, 23, 20)


def rope_pixel(x, y, phase):
    """Pale rope: two twisted strands as diagonal bands, darker at the edges and the seams."""
    rim = 1.0 - abs(y + 0.5 - ROPE_HEIGHT / 2.0) / (ROPE_HEIGHT / 2.0)
    twist = math.sin((x + phase + y * 0.9) * 2.0 * math.pi / 6.0)
    light = 0.62 + 0.28 * rim + 0.12 * twist
    if abs(twist) < 0.22:
        light *= 0.78
    return shade((240, 236, 226, 255), light)


# The effect a wall pin makes as it is set (its "normal" animation plays it).
SET_SOUND = "data/sfx/pop.wav"


def animated_sprite_xml(name, cell, z):
    """An animated sprite over a sheet of two cells: "normal" shows the first and pops, "on_drag"
    shows the second. No animation plays until the game asks for one, so that loading the
    picture makes no sound; until then it shows the first cell."""
    def animation(title, index, sound=None):
        wrapped = "<Wrapped type=\"frame_sound\" sound_file=\"%s\"/>\n" % sound if sound else ""
        return ("<Animation name=\"%s\" loop=\"0\">\n"
                "<Frame type=\"frame_rect\">\n"
                "<Rect x=\"%d\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
                "<FrameLength>\n100\n</FrameLength>\n"
                "%s"
                "</Frame>\n"
                "</Animation>\n" % (title, index * cell, cell, cell, wrapped))

    return ("<Sprite type=\"sprite_animated\">\n"
            "<ImageFilename>\ndata/gfx/%s.png\n</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>\n%d\n</Z>\n"
            % (name, cell, cell, z)
            + animation("normal", 0, SET_SOUND) + animation("on_drag", 1) + "</Sprite>\n")


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb" if isinstance(data, bytes) else "w") as out:
        out.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    for name, pixel in (("game_pin_00", user_pin_pixel), ("game_pin_01", game_pin_pixel)):
        write(folder, name + ".png", png_bytes(PIN_CELL, PIN_CELL, pixel))
        write(folder, name + ".xml", sprite_xml(name + ".png", PIN_CELL, PIN_CELL, USER_PIN_Z))
    for name, body, rim, mark in WALL_PINS:
        def sheet_pixel(x, y, body=body, rim=rim, mark=mark):
            return wall_pin_pixel(x % WALL_CELL, y, body, rim, mark, x >= WALL_CELL)
        write(folder, name + ".png", png_bytes(2 * WALL_CELL, WALL_CELL, sheet_pixel))
        write(folder, name + ".xml", animated_sprite_xml(name, WALL_CELL, WALL_PIN_Z))
    write(folder, "single_axis_pin_01.png", png_bytes(WALL_CELL, WALL_CELL, single_axis_pixel))
    write(folder, "single_axis_pin_01.xml", sprite_xml("single_axis_pin_01.png", WALL_CELL, WALL_CELL, WALL_PIN_Z))
    for number, width in enumerate(ROPE_WIDTHS, start=1):
        def piece_pixel(x, y, phase=number * 1.7):
            return rope_pixel(x, y, phase)
        write(folder, "rope_piece_%02d.png" % number, png_bytes(width, ROPE_HEIGHT, piece_pixel))


if __name__ == "__main__":
    main()
