#!/usr/bin/env python3
"""Writes the art of the title screen and its windows:

    bundle/data/gfx/      title_background.*, logo_background.*, logo_text.*
    bundle/data/gfx/ui/   loadmenu_*, helpmenu_background.*, help1.jpg .. help4.jpg,
                          mainmenu_text_button.xml, option_*
    bundle/data/fonts/    quillo_levelnum.ogf and .png (the level-select strip's digits)

The title background is a meadow under a big apple tree whose apples carry the menu's
captions; the four help pages (JPEG) show how to play with small drawings and the game's font.
Captions of buttons and labels are text sprites in the game's font over plates drawn here.
The strip's font has digits 24 pixels wide, "_" 12 and a blank 20, so "_7_" and "17" take the
same 48 pixels and the numbers fall on a 68-pixel pitch.

Drawn from shapes and the game's own font, so running this again gives the same bytes. The
outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_title_art.py [bundle data folder]
"""

import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
from jpeg_writer import jpeg_bytes  # noqa: E402
from make_ball_and_star import BALL  # noqa: E402 (the game's ball, as the help pages draw it)
from make_menu_art import (CLEAR, FONT_LINE, button_xml, in_ellipse, plain_xml, rounded,  # noqa: E402
                           text_xml, two_cells)
from make_rotation_tester import png_bytes  # noqa: E402

W, H = 480, 320
INK = (40, 36, 50)
PANEL = (24, 30, 46, 255)
PANEL_RIM = (120, 140, 180, 255)
ACCENT = (255, 215, 120, 255)
# The windows' backgrounds lie in front of the title (its captions are at Z 24), behind their
# own sprites (Z 0 and 1).
WINDOW_Z = 2


# ------------------------------------------------------------------------------ the font

def decode_png(data):
    """(width, height, rows of (r, g, b, a)) of an 8-bit palette or RGBA PNG."""
    pos, chunks, idat = 8, {}, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour in (3, 6)
    step = 1 if colour == 3 else 4
    raw = zlib.decompress(idat)
    rows, previous, pos = [], bytearray(width * step), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + width * step])
        pos += 1 + width * step
        for i in range(len(line)):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + best) & 255
        rows.append(line)
        previous = line
    if colour == 6:
        return width, height, [[tuple(r[4 * x:4 * x + 4]) for x in range(width)] for r in rows]
    palette = chunks[b"PLTE"]
    alphas = chunks.get(b"tRNS", b"")
    table = [(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], alphas[i] if i < len(alphas) else 255)
             for i in range(len(palette) // 3)]
    return width, height, [[table[v] for v in r] for r in rows]


class Font:
    """The game's font: glyph coverage and advance widths, drawn at a whole-number scale."""

    def __init__(self, folder):
        with open(os.path.join(folder, "fonts", "quillo_sans.ogf")) as source:
            fields = source.readline().split(";")
        self.columns, self.cell_w, self.cell_h, count = int(fields[1]), int(fields[3]), int(fields[4]), int(fields[5])
        head = ";".join(fields[:7]) + ";"
        line = ";".join(fields)
        self.characters = line[len(head):len(head) + count]
        widths = line[len(head) + count + 1:len(head) + count + 1 + 2 * count]
        self.widths = [int(widths[2 * i:2 * i + 2]) * self.cell_w // 64 for i in range(count)]
        with open(os.path.join(folder, "fonts", "quillo_sans.png"), "rb") as image:
            _, _, self.pixels = decode_png(image.read())

    def coverage(self, c, x, y):
        """The glyph's alpha at (x, y) of its cell."""
        i = self.characters.find(c)
        if i < 0:
            return 0
        gx, gy = (i % self.columns) * self.cell_w + x, (i // self.columns) * self.cell_h + y
        return self.pixels[gy][gx][3]

    def width(self, text, scale=1):
        return sum(self.widths[self.characters.find(c)] for c in text) * scale

    def stamp(self, text, left, top, scale=1):
        """{(x, y): alpha} of the text drawn with its top-left corner at (left, top)."""
        marks, pen = {}, left
        for c in text:
            i = self.characters.find(c)
            for y in range(self.cell_h * scale):
                for x in range(self.widths[i] * scale):
                    a = self.coverage(c, x // scale, y // scale)
                    if a:
                        marks[(pen + x, top + y)] = a
            pen += self.widths[i] * scale
        return marks


def blend(under, colour, alpha):
    a = alpha / 255.0
    return tuple(round(colour[i] * a + under[i] * (1 - a)) for i in range(3)) + tuple(under[3:])


def with_text(pixel, marks, colour):
    def result(x, y):
        under = pixel(x, y)
        a = marks.get((x, y))
        return blend(under, colour, a) if a else under
    return result


# ---------------------------------------------------------------------------- pictures

def sky_and_meadow(x, y):
    horizon = 232 + 10 * math.sin(x / 70.0) + 6 * math.sin(x / 23.0 + 1)
    if y < horizon:
        t = y / horizon
        return (round(120 + 90 * t), round(185 + 50 * t), round(235 + 15 * t), 255)
    t = (y - horizon) / (H - horizon)
    return (round(90 - 30 * t), round(165 - 40 * t), round(70 - 20 * t), 255)


def title_background(font):
    title = font.stamp("Quillo", 30, 150, 3)
    subtitle = font.stamp("draw  -  push  -  collect", 34, 214)

    def pixel(x, y):
        colour = sky_and_meadow(x, y)
        if in_ellipse(x, y, 70, 55, 24, 24):
            colour = (255, 235, 150, 255)
        for cx, cy in ((150, 40), (190, 52), (120, 52)):
            if in_ellipse(x, y, cx, cy, 30, 12):
                colour = (250, 252, 255, 255)
        # The tree: a trunk and a crown of overlapping leaf clouds.
        if 330 <= x < 362 and 170 <= y < 262 + (x - 346) ** 2 // 40:
            colour = (110, 75, 45, 255) if (x // 5 + y // 17) % 4 else (90, 60, 35, 255)
        for cx, cy, rx, ry, shade in ((345, 110, 135, 92, (50, 120, 50)), (300, 80, 70, 50, (70, 145, 60)),
                                      (400, 90, 70, 55, (62, 138, 58)), (350, 150, 110, 45, (45, 110, 45))):
            if in_ellipse(x, y, cx, cy, rx, ry):
                colour = shade + (255,)
        return colour
    # The name is light on a pale sky: a dark outline keeps its letters apart from it.
    outline = {}
    for (x, y), a in title.items():
        for dx in range(-3, 4):
            for dy in range(-3, 4):
                if dx * dx + dy * dy <= 9:
                    outline[(x + dx, y + dy)] = max(outline.get((x + dx, y + dy), 0), a)
    return with_text(with_text(with_text(pixel, outline, (45, 40, 70)), title, (255, 236, 150)), subtitle,
                     (30, 60, 30))


def logo_background(x, y):
    edge = min(x, y, W - 1 - x, H - 1 - y)
    if edge < 6:
        return (60, 55, 70, 255)
    shade = 245 - ((x * 7 + y * 13) % 9)
    return (shade, shade - 5, shade - 17, 255)


def window_background(font, title):
    """A window's panel with the title plate at the top; a window without a title sprite of its
    own (the level-select strip) has its title written on the plate here."""
    marks = font.stamp(title, 240 - font.width(title) // 2, 11) if title else {}

    # The panel runs off the bottom edge, so the lines the options window writes along the
    # bottom (last submission, version) sit on the panel, not on its rim.
    def pixel(x, y):
        colour = rounded(x - 4, y - 4, W - 8, H + 20, 14, PANEL, PANEL_RIM, 2) or (0, 0, 0, 255)
        if 8 <= y < 34 and abs(x - 240) < 120:
            colour = rounded(x - 120, y - 6, 240, 30, 10, (50, 62, 90, 255), ACCENT) or colour
        a = marks.get((x, y))
        return blend(colour, (255, 255, 255), a) if a else colour
    return pixel


def arrow_button(pointing_right):
    w, h = 28, 36

    def cell(x, y, hovered):
        plate = rounded(x, y, w, h, 6, (40, 110, 120, 235) if hovered else (34, 40, 56, 225), ACCENT if hovered
                        else (200, 205, 215, 235))
        if plate is None:
            return CLEAR
        dx = (x + 0.5 - 9) if pointing_right else (w - 9 - x - 0.5)
        if 0 <= dx <= 11 and abs(y + 0.5 - h / 2) <= 11 - dx:
            return (255, 240, 200, 255)
        return plate
    return w, h, cell


def exit_button(font):
    """The back button: its widget is 67 x 55, its plate only the top 44 rows, so that the
    options window's last-submission line (11 rows above the widget's bottom) stays clear."""
    w, h, plate_h = 67, 55, 44
    marks = font.stamp("Back", (w - font.width("Back")) // 2, 23)

    def cell(x, y, hovered):
        plate = rounded(x, y, w, plate_h, 8, (40, 110, 120, 235) if hovered else (34, 40, 56, 225), ACCENT if hovered
                        else (200, 205, 215, 235))
        if plate is None:
            return CLEAR
        # A curved arrow back to the left.
        d = math.hypot(x + 0.5 - 36, y + 0.5 - 14)
        if 6 <= d <= 9 and (x >= 36 or y < 14):
            return (255, 240, 200, 255)
        if 22 <= x < 30 and abs(y + 0.5 - 6.5) <= (x - 22) * 0.7 and x - 22 <= 6:
            return (255, 240, 200, 255)
        a = marks.get((x, y))
        return blend(plate, (255, 255, 255), a) if a else plate
    return w, h, cell


def level_backdrop(x, y):
    return rounded(x, y, 48, 44, 10, (255, 215, 120, 200), (255, 245, 200, 255), 2) or CLEAR


def slider(x, y):
    """The track: a groove from x 36 to 312 of the picture (screen x 136 to 412) near its top."""
    return rounded(x - 30, y, 288, 10, 5, (70, 80, 100, 255), (200, 205, 215, 255)) or CLEAR


def slider_marker(x, y):
    return rounded(x, y, 18, 28, 7, (255, 215, 120, 255), (120, 80, 30, 255), 2) or CLEAR


# The help pages: a heading and three lines of text over a drawing of the idea. The window
# draws its white title on the dark band at the top and its back button at the top left, so
# the heading is centred in the width right of the button.
HELP_TITLE_BAND = 30
HELP_BACK_BUTTON_RIGHT = 88
HELP_PAGES = (
    ("Draw a shape", ("Hold the left button and draw.", "A box, a circle or a line",
                             "becomes a real object.")),
    ("Reach the stars", ("Your drawings push the ball to every star.", "Left-click the ball to kick it right,",
                         "right-click it to kick it left.")),
    ("Pins hold things", ("Scribble a small circle: a pin.", "What you draw over it next turns on it.",
                          "A line between two pins is a rope.")),
    ("Start again", ("Double-click a drawing to take it away.", "Space, then a tap, starts again.",
                              "Esc or the tab opens the menu.")),
)


# The second page's kicks: a caption over an arrow from the ball whose tip is at x (screen
# pixels, on the ball's row), in the arrow's colour.
HELP_KICKS = (("left-click", 354, (200, 60, 60)), ("right-click", 126, (60, 90, 200)))


def help_drawing(page, x, y):
    """The page's drawing in the lower half, or None where it leaves the paper."""
    ink = (50, 60, 120)
    if page == 0:
        if 150 <= x < 250 and 200 <= y < 280 and (x < 154 or x >= 246 or y < 204 or y >= 276):
            return ink
        if abs(math.hypot(x - 330, y - 240) - 38) < 2.5:
            return ink
    elif page == 1:
        # The ball between two stars, with the two kicks' arrows under their captions
        # (HELP_KICKS).
        if in_ellipse(x, y, 240, 250, 16, 16):
            return BALL[:3]
        for sx in (70, 410):
            angle = math.atan2(y - 240, x - sx) + math.pi / 2
            sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
            if math.hypot(x - sx, y - 240) <= 6 + 8 * abs(1 - 2 * sector):
                return (240, 190, 40)
        for _, tip, colour in HELP_KICKS:
            way = 1 if tip > 240 else -1
            back = (tip - x) * way
            if 0 <= back <= 12 and abs(y - 250) <= back * 0.6 or 12 < back <= 92 and abs(y - 250) < 2:
                return colour
        if 40 <= x < 440 and 0 <= y - 266 < 3:
            return ink
    elif page == 2:
        for px in (160, 320):
            if abs(math.hypot(x - px, y - 215) - 7) < 2:
                return (200, 60, 60)
        if 160 <= x <= 320 and abs(y - (215 + 0.0009 * (x - 160) * (320 - x) * 4)) < 2:
            return (120, 80, 40)
        if 200 <= x < 280 and 250 <= y < 280 and (x < 203 or x >= 277 or y < 253 or y >= 277):
            return ink
    else:
        if 180 <= x < 260 and 210 <= y < 270 and (x < 183 or x >= 257 or y < 213 or y >= 267):
            return (170, 170, 180)
        if abs(x - y + 20) < 3 and 190 <= x <= 250 or abs(x + y - 460) < 3 and 190 <= x <= 250:
            return (220, 60, 60)
        if in_ellipse(x, y, 330, 240, 40, 22) and not in_ellipse(x, y, 330, 240, 37, 19):
            return ink
    return None


def help_page(font, page):
    heading, lines = HELP_PAGES[page]
    room = W - 20 - HELP_BACK_BUTTON_RIGHT
    marks = font.stamp(heading, HELP_BACK_BUTTON_RIGHT + (room - font.width(heading, 2)) // 2, 44, 2)
    body = {}
    for i, line in enumerate(lines):
        body.update(font.stamp(line, (W - font.width(line)) // 2, 100 + 24 * i))
    if page == 1:
        for caption, tip, _ in HELP_KICKS:
            middle = (tip + 240) // 2
            body.update(font.stamp(caption, middle - font.width(caption) // 2, 212))
    number = "%d / 4" % (page + 1)
    body.update(font.stamp(number, W - 20 - font.width(number), H - 30))

    def pixel(x, y):
        paper = (250, 246, 232)
        if min(x, W - 1 - x, H - 1 - y) < 8 or y < HELP_TITLE_BAND:
            paper = (60, 70, 100)
        drawn = help_drawing(page, x, y)
        colour = (drawn or paper) + (255,)
        a = marks.get((x, y)) or body.get((x, y))
        return blend(colour, INK, a) if a else colour
    return pixel


def levelnum_font(font):
    """The strip's font: the game's digits doubled, on 32 x 40 cells; "_" and " " blank."""
    characters = " 0123456789_"
    widths = {" ": 40, "_": 24}
    cell_w, cell_h = 32, 40

    def pixel(x, y):
        c = characters[x // cell_w]
        if c in " _":
            return CLEAR
        gx, gy = (x % cell_w) - 1, y
        a = font.coverage(c, gx // 2, gy // 2) if 0 <= gx < 2 * font.cell_w and gy < 2 * font.cell_h else 0
        return (255, 255, 255, a) if a else CLEAR
    line = "OGF;%d;1;%d;%d;%d;888;%s;%s;data/fonts/quillo_levelnum.png\n" % (
        len(characters), cell_w, cell_h, len(characters), characters,
        "".join("%02d" % widths.get(c, 48) for c in characters))
    return len(characters) * cell_w, cell_h, pixel, line


# ---------------------------------------------------------------------------------- output

def small_text_xml(rect, text="", alignment="left", font_line=FONT_LINE):
    x, y, w, h = rect
    return text_xml(rect, (0, (h - font_line) // 2, w, font_line), None, text, z=0, alignment=alignment)


def outputs(folder):
    font = Font(folder)
    files = {}

    def png(path, w, h, pixel):
        files[path] = png_bytes(w, h, pixel)

    def xml(path, text):
        files[path] = text.encode()

    png("gfx/title_background.png", W, H, title_background(font))
    xml("gfx/title_background.xml", plain_xml("data/gfx/title_background.png", W, H, 90))
    png("gfx/logo_background.png", W, H, logo_background)
    xml("gfx/logo_background.xml", plain_xml("data/gfx/logo_background.png", W, H, 0))
    logo = "Quillo Physics"
    lw, lh = font.width(logo, 3) + 8, 3 * font.cell_h + 8
    marks = font.stamp(logo, 4, 4, 3)
    png("gfx/logo_text.png", lw, lh, lambda x, y: INK + (marks[(x, y)],) if (x, y) in marks else CLEAR)
    files["gfx/logo_text.xml"] = ("<Sprite type=\"sprite_base\">\n<ImageFilename>data/gfx/logo_text.png</ImageFilename>\n"
                                  "<ImageRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n<Z>-1</Z>\n</Sprite>\n"
                                  % ((W - lw) // 2, (H - lh) // 2, lw, lh)).encode()

    for name, title in (("loadmenu_background", "Select Level"), ("helpmenu_background", "")):
        png("gfx/ui/%s.png" % name, W, H, window_background(font, title))
        xml("gfx/ui/%s.xml" % name, plain_xml("data/gfx/ui/%s.png" % name, W, H, WINDOW_Z))
    for name, right in (("loadmenu_prev_button", False), ("loadmenu_next_button", True)):
        w, h, cell = arrow_button(right)
        png("gfx/ui/%s.png" % name, 2 * w, h, two_cells(w, h, cell))
        xml("gfx/ui/%s.xml" % name, button_xml("data/gfx/ui/%s.png" % name, w, h))
    w, h, cell = exit_button(font)
    png("gfx/ui/loadmenu_exit_button.png", 2 * w, h, two_cells(w, h, cell))
    xml("gfx/ui/loadmenu_exit_button.xml", button_xml("data/gfx/ui/loadmenu_exit_button.png", w, h))
    png("gfx/ui/loadmenu_levelnum_backdrop.png", 48, 44, level_backdrop)

    fw, fh, fpixel, fline = levelnum_font(font)
    png("fonts/quillo_levelnum.png", fw, fh, fpixel)
    xml("fonts/quillo_levelnum.ogf", fline)
    xml("gfx/ui/loadmenu_levelnum.xml",
        text_xml((43, 251, 3380, 45), (0, 2, 3380, 40), None, z=0, alignment="left")
        .replace("data/fonts/quillo_sans.ogf", "data/fonts/quillo_levelnum.ogf"))

    for page in range(4):
        files["gfx/ui/help%d.jpg" % (page + 1)] = jpeg_bytes(W, H, help_page(font, page))

    xml("gfx/ui/mainmenu_text_button.xml", small_text_xml((0, 0, 240, 28), alignment="center"))
    xml("gfx/ui/option_title.xml", small_text_xml((0, 0, 200, 28), alignment="center"))
    xml("gfx/ui/option_text.xml", small_text_xml((0, 0, 160, 24), alignment="center"))
    xml("gfx/ui/option_text_onoff.xml", small_text_xml((0, 0, 60, 24), alignment="center"))
    xml("gfx/ui/option_text_version.xml", small_text_xml((0, 0, 420, 20), alignment="left"))
    png("gfx/ui/option_slider.png", 348, 12, slider)
    png("gfx/ui/option_slider_marker.png", 18, 28, slider_marker)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data")
    for path, data in sorted(outputs(folder).items()):
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
