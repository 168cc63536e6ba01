#!/usr/bin/env python3
"""Writes the art of the menus: the corner tab that opens the pause menu, the text buttons of
the pause, map, editor and test menus, the restart overlay's caption, the title menu's labels, buttons, butterflies and
flower, the movie bars, the tutorial texts and the map's notice.

    bundle/data/gfx/ui/   openmenu_*, gamemenu_text_button*, restartmenu_tap.xml, title_*, map_*notice*
    bundle/data/gfx/      movie_bar.*, text_*

Captions are not drawn here: they are text sprites in the game's font
(data/fonts/quillo_sans.ogf, white, 20 pixels a line) over a backdrop drawn here. A button
shows two cells of one picture, side by side: "mouse_out" on the left, "mouse_over" (also
played after a click) on the right; each cell is exactly the size its widget gives the
sprite, so the sprite is never stretched. Backdrops of text sprites are plain sprites at Z 25:
behind their text (widgets lie in front of 25) and in front of the pause menu's dimming
overlay (26 and 27).

Drawn from rounded rectangles, circles and ellipses, so running this again gives the same
bytes. The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_menu_art.py [bundle data folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

CLEAR = (0, 0, 0, 0)
FONT = "data/fonts/quillo_sans.ogf"
FONT_LINE = 20
BACKDROP_Z = 25

# Menu plates: dark slate with a light rim; under the pointer a teal plate with a warm rim.
PLATE = (34, 40, 56, 225)
PLATE_RIM = (200, 205, 215, 235)
PLATE_OVER = (40, 110, 120, 240)
PLATE_OVER_RIM = (255, 215, 120, 255)

# Title buttons: clear until the pointer comes, then a warm glow with a bright rim.
GLOW = (255, 220, 120, 70)
GLOW_RIM = (255, 230, 150, 220)
# Title captions: a dark plate with a warm rim under each caption, so the white text reads
# on the leaves and the sky alike.
LABEL_PLATE = (22, 40, 28, 235)
LABEL_PLATE_RIM = (235, 215, 140, 255)


# ---------------------------------------------------------------------------------- shapes

def in_rounded(x, y, w, h, r):
    """True when the pixel centre lies in the w x h rectangle with corners of radius r."""
    px, py = x + 0.5, y + 0.5
    if px < 0 or py < 0 or px > w or py > h:
        return False
    cx = min(max(px, r), w - r)
    cy = min(max(py, r), h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def rounded(x, y, w, h, r, fill, rim, rim_width=1):
    """A rounded rectangle's pixel: rim within rim_width of the edge, fill inside, else None."""
    if not in_rounded(x, y, w, h, r):
        return None
    inner = in_rounded(x - rim_width, y - rim_width, w - 2 * rim_width, h - 2 * rim_width, max(r - rim_width, 0))
    return fill if inner else rim


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def over(top, bottom):
    """top composited over bottom (straight alpha)."""
    ta = top[3] / 255.0
    ba = bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a <= 0:
        return CLEAR
    mix = [round((top[i] * ta + bottom[i] * ba * (1 - ta)) / a) for i in range(3)]
    return (mix[0], mix[1], mix[2], round(a * 255))


def two_cells(width, height, cell):
    """A picture of two cells side by side: cell(x, y, hovered) for each."""
    return lambda x, y: cell(x % width, y, x >= width)


# ------------------------------------------------------------------------------ sprite XML

def plain_xml(image, w, h, z):
    return ("<Sprite type=\"sprite_base\">\n"
            "<ImageFilename>%s</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>%d</Z>\n"
            "</Sprite>\n" % (image, w, h, z))


def button_xml(image, w, h):
    """An animated sprite with the button animations on the two cells of image."""
    def animation(name, cell_x):
        return ("<Animation name=\"%s\" loop=\"0\">\n"
                "<Frame type=\"frame_rect\">\n"
                "<Rect x=\"%d\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
                "<FrameLength>100</FrameLength>\n"
                "</Frame>\n"
                "</Animation>\n" % (name, cell_x, w, h))
    return ("<Sprite type=\"sprite_animated\">\n"
            "<ImageFilename>%s</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>%d</Z>\n"
            "<CurrentAnimation>mouse_out</CurrentAnimation>\n" % (image, w, h, BACKDROP_Z)
            + animation("mouse_out", 0) + animation("mouse_over", w) + animation("mouse_button_up", w)
            + "</Sprite>\n")


def text_xml(rect, font_rect, backdrop, text="", z=None, alignment="center"):
    """A text sprite at rect (x, y, w, h) with its text in font_rect (relative to the sprite)."""
    x, y, w, h = rect
    fx, fy, fw, fh = font_rect
    body = ("<Sprite type=\"sprite_text\">\n"
            "<ImageRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n" % (x, y, w, h))
    if z is not None:
        body += "<Z>%d</Z>\n" % z
    body += ("<FontStartPosition x=\"%d\" y=\"%d\"/>\n"
             "<FontRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n" % (fx, fy, fx, fy, fw, fh))
    if text:
        body += "<Text>%s</Text>\n" % text
    if backdrop:
        body += "<BackdropFile>%s</BackdropFile>\n" % backdrop
    body += ("<FontFile>%s</FontFile>\n"
             "<FontAlignment>%s</FontAlignment>\n"
             "<Resize size_x=\"%d\" size_y=\"%d\"/>\n"
             "</Sprite>\n" % (FONT, alignment, w, h))
    return body


# ------------------------------------------------------------------------------- pictures

def menu_plate(w, h):
    """The text buttons' plate, idle and under the pointer."""
    def cell(x, y, hovered):
        fill, rim = (PLATE_OVER, PLATE_OVER_RIM) if hovered else (PLATE, PLATE_RIM)
        return rounded(x, y, w, h, 6, fill, rim) or CLEAR
    return cell


def title_glow(w, h):
    def cell(x, y, hovered):
        if not hovered:
            return CLEAR
        return rounded(x, y, w, h, min(8, h // 2), GLOW, GLOW_RIM, 2) or CLEAR
    return cell


def tab_background(x, y):
    """The corner tab: a slate card whose lower corners are round; it hangs from above."""
    w, h = 54, 39
    # Square top: the rectangle extends above the picture, so only the bottom corners round.
    return rounded(x, y + 10, w, h + 10, 9, PLATE, PLATE_RIM, 2) or CLEAR


def tab_icon(x, y, hovered):
    """Three bars, centred in the part of the tab that shows when it is in view (rows 13-38)."""
    colour = (255, 225, 140, 255) if hovered else (225, 230, 240, 255)
    for bar_y in (18, 24, 30):
        if 15 <= x < 39 and bar_y <= y < bar_y + 3:
            return colour
    return CLEAR


def apple_label(w, h, plate, apple_x=9):
    """A caption plate (x, y, w, h) and a small apple at the top, its middle apple_x from the
    left edge."""
    bx, by, bw, bh = plate

    def pixel(x, y):
        colour = CLEAR
        plate = rounded(x - bx - 2, y - by - 2, bw - 4, bh - 4, 7, LABEL_PLATE, LABEL_PLATE_RIM)
        if plate:
            colour = plate
        # The apple: a red body with a shine, a stalk and a leaf.
        if in_ellipse(x, y, apple_x, 11, 8, 7.5):
            body = (200, 40, 40, 255)
            if in_ellipse(x, y, apple_x - 3, 8, 2.2, 2.2):
                body = (255, 170, 160, 255)
            elif not in_ellipse(x, y, apple_x, 11, 6.8, 6.3):
                body = (120, 20, 25, 255)
            colour = body
        elif apple_x - 1 <= x < apple_x + 1 and 1 <= y < 5:
            colour = (90, 60, 30, 255)
        elif in_ellipse(x, y, apple_x + 5, 3, 4, 2):
            colour = (70, 160, 60, 255)
        return colour
    return pixel


def butterfly(wing, spot):
    w, h = 22, 18

    def pixel(x, y):
        if 10 <= x < 12 and 3 <= y < 16:
            return (40, 30, 30, 255)
        for cx, cy, rx, ry in ((6, 6, 5.5, 5), (16, 6, 5.5, 5), (7, 13, 4, 3.5), (15, 13, 4, 3.5)):
            if in_ellipse(x, y, cx, cy, rx, ry):
                if in_ellipse(x, y, cx, cy, rx * 0.4, ry * 0.4):
                    return spot
                if not in_ellipse(x, y, cx, cy, rx - 1, ry - 1):
                    return (40, 30, 30, 255)
                return wing
        return CLEAR
    return w, h, pixel


def flower(x, y):
    """A flower on a stem, with room for its caption along the bottom (rows 56-75)."""
    colour = CLEAR
    if 48 <= x < 51 and 28 <= y < 60:
        colour = (60, 140, 50, 255)
    if in_ellipse(x, y, 40, 44, 9, 4):
        colour = (80, 170, 60, 255)
    for k in range(6):
        angle = k * math.pi / 3
        px = 49.5 + 13 * math.cos(angle)
        py = 22 + 11 * math.sin(angle)
        if in_ellipse(x, y, px, py, 8, 7):
            colour = (250, 140, 190, 255) if in_ellipse(x, y, px, py, 6.5, 5.5) else (200, 80, 140, 255)
    if in_ellipse(x, y, 49.5, 22, 6, 5.5):
        colour = (255, 210, 60, 255)
    plate = rounded(x - 4, y - 56, 92, 19, 7, LABEL_PLATE, LABEL_PLATE_RIM)
    if plate:
        colour = plate
    return colour


def movie_bar(x, y):
    return (0, 0, 0, 255)


def service_board(x, y):
    """The leaderboard and achievement board: a title plate at the top and a framed panel for
    the rows, right of the Back button, on a dark screen."""
    tx, ty, tw, th = SERVICE_TITLE_RECT
    px, py, pw, ph = SERVICE_PANEL_RECT
    # Opaque throughout: nothing of the game shows through the board.
    return (rounded(x - tx, y - ty, tw, th, 8, LABEL_PLATE[:3] + (255,), LABEL_PLATE_RIM, 2)
            or rounded(x - px, y - py, pw, ph, 10, PLATE[:3] + (255,), PLATE_RIM[:3] + (255,), 2)
            or SERVICE_SCREEN)


def tutorial_plate(w, h):
    return lambda x, y: rounded(x, y, w, h, 8, (20, 24, 34, 200), (230, 230, 235, 220)) or CLEAR


# ---------------------------------------------------------------------------------- output

# Title captions: label name, caption, label position, button rectangle (screen pixels).
# Continue's caption starts right of New Game's plate, which reaches past its button, and its
# apple hangs at its right end: at its left it would lie on New Game's plate.
TITLE_LABELS = (
    ("continue", "Continue", (376, 62), (363, 71, 86, 23)),
    ("newgame", "New Game", (254, 37), (268, 54, 90, 23)),
    ("selectlevel", "Select Level", (225, 74), (234, 92, 121, 22)),
    ("leveleditor", "Level Editor", (335, 120), (348, 127, 121, 23)),
    ("option", "Options", (231, 130), (239, 142, 61, 21)),
    ("howtoplay", "How to Play", (264, 170), (275, 176, 120, 26)),
)
# The title buttons without captions of their own (the flower carries the web caption).
TITLE_GLOW_BUTTONS = (
    ("title_continue_button", 86, 23),
    ("title_newgame_button", 90, 23),
    ("title_selectlevel_button", 121, 22),
    ("title_leveleditor_button", 121, 23),
    ("title_option_button", 61, 21),
    ("title_webto_button", 100, 75),
    ("title_howtoplay_button", 120, 26),
)
# The service buttons carry their captions: name, caption, size.
TITLE_TEXT_BUTTONS = (
    ("title_leaderboard_button", "Best Times", 115, 22),
    ("title_achievements_button", "Trophies", 115, 22),
)
TUTORIAL_TEXTS = (
    ("text_draw_a_box", "Draw a box, or tap the ball to kick it."),
    ("text_use_right_click", "Double-click a drawing to take it away."),
    ("text_use_spacebar_to", "Press space, then tap, to start again."),
    ("text_use_esc_to", "Press Esc or tap the tab for the menu."),
    ("text_cant_draw_anymore", "No more drawings fit in this level."),
)
# The tutorial texts sit near the top of the screen, below the kick bar and the menu tab and
# right of the level's name, record and time in the top-left corner.
TUTORIAL_RECT = (82, 42, 394, 30)
# The service board (480 x 320, see service_board): its title plate and its panel.
SERVICE_SCREEN = (16, 20, 30, 255)
SERVICE_TITLE_RECT = (130, 8, 220, 36)
SERVICE_PANEL_RECT = (88, 52, 380, 258)
# The map's notices across the bottom of the screen, below the island, in front of the map's
# sprites (their plate is at Z 1, the nodes and ball from Z 54 on): a tap on a level not yet
# open, and one on a finished level the ball has no path of finished levels to. Each is
# centred, 20 pixels wider than its text at either end, over the first one's plate.
MAP_NOTICES = (
    ("map_locked_notice", "Finish a level next to it first.", (90, 282, 300, 30)),
    ("map_no_path_notice", "No path of finished levels leads there.", (48, 282, 384, 30)),
)
MAP_NOTICE_Z = 2
# Depth of the tutorial texts (lower is nearer): behind the ball (90) and the stars (95), in
# front of the drawings (110), behind the pause menu's dimming (26 and 27).
TUTORIAL_Z = 100


def text_width(folder, text):
    """The width in pixels of one line of text in the game's font (its file's glyph widths)."""
    with open(os.path.join(folder, "fonts", "quillo_sans.ogf")) as source:
        line = source.readline()
    fields = line.split(";")
    count, cell_w = int(fields[5]), int(fields[3])
    head = ";".join(fields[:7]) + ";"
    characters = line[len(head):len(head) + count]
    widths = line[len(head) + count + 1:len(head) + count + 1 + 2 * count]
    width = {c: int(widths[2 * i:2 * i + 2]) * cell_w / 64.0 for i, c in enumerate(characters)}
    return round(sum(width[c] for c in text))


def centred_font_rect(w, h):
    """A one-line font rectangle across the whole width, centred vertically."""
    return (0, (h - FONT_LINE) // 2, w, FONT_LINE)


def outputs(folder):
    """Every file: path below the data folder to its bytes."""
    files = {}

    def png(path, w, h, pixel):
        files[path] = png_bytes(w, h, pixel)

    def xml(path, text):
        files[path] = text.encode()

    # The corner tab.
    png("gfx/ui/openmenu_background.png", 54, 39, tab_background)
    xml("gfx/ui/openmenu_background.xml", plain_xml("data/gfx/ui/openmenu_background.png", 54, 39, BACKDROP_Z))
    png("gfx/ui/openmenu_menu_button.png", 108, 39, two_cells(54, 39, tab_icon))
    xml("gfx/ui/openmenu_menu_button.xml", button_xml("data/gfx/ui/openmenu_menu_button.png", 54, 39))

    # The text menus' button: a caption over a two-cell plate.
    png("gfx/ui/gamemenu_text_button_plate.png", 2 * 197, 28, two_cells(197, 28, menu_plate(197, 28)))
    xml("gfx/ui/gamemenu_text_button_plate.xml", button_xml("data/gfx/ui/gamemenu_text_button_plate.png", 197, 28))
    xml("gfx/ui/gamemenu_text_button.xml",
        text_xml((0, 0, 197, 28), centred_font_rect(197, 28), "data/gfx/ui/gamemenu_text_button_plate.xml"))

    # The restart overlay's tap target: a caption across the middle of the screen.
    xml("gfx/ui/restartmenu_tap.xml",
        text_xml((0, 0, 480, 320), centred_font_rect(480, 320), None, "Tap to start the level again"))

    # The title menu.
    for name, caption, (lx, ly), (bx, by, bw, bh) in TITLE_LABELS:
        # The caption's plate starts on the button (or at the label, right of it) and may reach
        # past its right edge.
        plate = (max(bx - lx, 0), by - ly, max(bw, text_width(folder, caption) + 14), bh)
        if lx < bx:
            w, apple_x = plate[0] + plate[2], 9
        else:
            w = plate[2] + 10
            apple_x = w - 9
        h = plate[1] + bh
        png("gfx/ui/title_apple_%s.png" % name, w, h, apple_label(w, h, plate, apple_x))
        xml("gfx/ui/title_apple_%s_back.xml" % name,
            plain_xml("data/gfx/ui/title_apple_%s.png" % name, w, h, BACKDROP_Z))
        font_rect = (plate[0], plate[1] + (bh - FONT_LINE) // 2, plate[2], FONT_LINE)
        xml("gfx/ui/title_apple_%s.xml" % name,
            text_xml((lx, ly, w, h), font_rect, "data/gfx/ui/title_apple_%s_back.xml" % name, caption))
    for name, w, h in TITLE_GLOW_BUTTONS:
        png("gfx/ui/%s.png" % name, 2 * w, h, two_cells(w, h, title_glow(w, h)))
        xml("gfx/ui/%s.xml" % name, button_xml("data/gfx/ui/%s.png" % name, w, h))
    for name, caption, w, h in TITLE_TEXT_BUTTONS:
        png("gfx/ui/%s_plate.png" % name, 2 * w, h, two_cells(w, h, menu_plate(w, h)))
        xml("gfx/ui/%s_plate.xml" % name, button_xml("data/gfx/ui/%s_plate.png" % name, w, h))
        xml("gfx/ui/%s.xml" % name,
            text_xml((0, 0, w, h), centred_font_rect(w, h), "data/gfx/ui/%s_plate.xml" % name, caption))
    for name, wing, spot in (("leaderboard", (250, 190, 60, 255), (255, 240, 200, 255)),
                             ("achievments", (110, 160, 240, 255), (230, 240, 255, 255))):
        w, h, pixel = butterfly(wing, spot)
        png("gfx/ui/title_butterfly_%s.png" % name, w, h, pixel)
        xml("gfx/ui/title_butterfly_%s.xml" % name,
            plain_xml("data/gfx/ui/title_butterfly_%s.png" % name, w, h, 24))
    png("gfx/ui/title_flower.png", 100, 75, flower)
    xml("gfx/ui/title_flower_back.xml", plain_xml("data/gfx/ui/title_flower.png", 100, 75, BACKDROP_Z))
    xml("gfx/ui/title_flower.xml",
        text_xml((0, 0, 100, 75), (4, 56, 92, FONT_LINE), "data/gfx/ui/title_flower_back.xml", "Web Page"))

    png("gfx/ui/service_board.png", 480, 320, service_board)

    # The movie bars: black, stretched to 486 x 37 by the level.
    png("gfx/movie_bar.png", 16, 4, movie_bar)
    xml("gfx/movie_bar.xml", plain_xml("data/gfx/movie_bar.png", 16, 4, 1))

    # The tutorial texts over one plate, in front of the level's drawings but behind its ball
    # and stars, which roll past them, and behind the pause menu's dimming.
    x, y, w, h = TUTORIAL_RECT
    png("gfx/text_plate.png", w, h, tutorial_plate(w, h))
    xml("gfx/text_plate.xml", plain_xml("data/gfx/text_plate.png", w, h, TUTORIAL_Z + 1))
    for name, text in TUTORIAL_TEXTS:
        xml("gfx/%s.xml" % name,
            text_xml(TUTORIAL_RECT, centred_font_rect(w, h), "data/gfx/text_plate.xml", text, z=TUTORIAL_Z))

    # The map's notices over the tutorial texts' plate, in front of the map. A text sprite's
    # backdrop keeps its own size, so a notice of another size has its own plate sprite, the
    # picture stretched to the notice.
    _, _, (_, _, pw, ph) = MAP_NOTICES[0]
    png("gfx/ui/map_notice_plate.png", pw, ph, tutorial_plate(pw, ph))
    xml("gfx/ui/map_notice_plate.xml", plain_xml("data/gfx/ui/map_notice_plate.png", pw, ph, MAP_NOTICE_Z + 1))
    for name, text, (x, y, w, h) in MAP_NOTICES:
        plate = "gfx/ui/map_notice_plate.xml"
        if (w, h) != (pw, ph):
            plate = "gfx/ui/%s_plate.xml" % name
            xml(plate, plain_xml("data/gfx/ui/map_notice_plate.png", pw, ph, MAP_NOTICE_Z + 1).replace(
                "</Sprite>", "<Resize size_x=\"%d\" size_y=\"%d\"/>\n</Sprite>" % (w, h)))
        xml("gfx/ui/%s.xml" % name, text_xml((x, y, w, h), centred_font_rect(w, h), "data/" + plate, text,
                                             z=MAP_NOTICE_Z))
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
