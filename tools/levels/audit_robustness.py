"""The audit's robustness runs: a level's solution played a little off, as a player's hand
plays it, must still finish the level in most variants.

Each variant moves every stroke of the solution by a few screen pixels and shifts its actions
by a few frames, from a fixed table, so the same variants are played on every run of the
audit. Taps and double taps keep their places: they are aimed at the ball, which a kick
reaches from 2.5 of its radii, far more than the offsets.
"""

import re

# (what the variant does, dx and dy in screen pixels for every stroke, frames every action is
# shifted, frames each action is shifted more than the one before it)
OFFSETS = (
    ("strokes 3 px right", 3, 0, 0, 0),
    ("strokes 3 px left", -3, 0, 0, 0),
    ("strokes 3 px down", 0, 3, 0, 0),
    ("strokes 3 px up", 0, -3, 0, 0),
    ("strokes 5 px right and down", 4, 3, 0, 0),
    ("strokes 5 px left and up", -4, -3, 0, 0),
    ("actions 3 frames later", 0, 0, 3, 0),
    ("actions 3 frames earlier", 0, 0, -3, 0),
    ("actions 6 frames later", 0, 0, 6, 0),
    ("actions 6 frames earlier", 0, 0, -6, 0),
    ("each action 3 frames later than the one before", 0, 0, 0, 3),
    ("strokes 2 px right and down, actions 3 frames later", 2, 2, 3, 0),
)
# The least share of the variants that must finish a level. Below half, a player who plays the
# solution's idea as well as a hand can is more often turned away than not.
THRESHOLD = 0.5
# The screen the positions lie on (pixels).
SCREEN = (480, 320)
EVENT = re.compile(r"p(\d+) (\w+)(.*)$")


def moved(line, dx, dy, shift):
    """One event line with its frame shifted and its position (if any) moved, kept on the
    screen."""
    frame, kind, rest = EVENT.match(line).groups()
    words = rest.split()
    if (dx or dy) and len(words) >= 2 and kind in ("motion", "down", "up"):
        words[0] = str(min(max(int(words[0]) + dx, 0), SCREEN[0] - 1))
        words[1] = str(min(max(int(words[1]) + dy, 0), SCREEN[1] - 1))
    return " ".join(["p%d" % (int(frame) + shift), kind] + words)


def variant(actions, offset):
    """The solution's actions ([kind, optional reason, event lines] each) as one variant's
    event lines. No action is moved before the first frame: the whole shift is cut so that the
    earliest stays on it."""
    _, dx, dy, shift, spread = offset
    frames = [int(EVENT.match(line).group(1)) for _, _, lines in actions for line in lines if EVENT.match(line)]
    if frames:
        shift = max(shift, 1 - min(frames))
    out = []
    for i, (kind, _, lines) in enumerate(actions):
        stroke = kind not in ("tap", "double tap")
        out += [moved(line, dx if stroke else 0, dy if stroke else 0, shift + i * spread)
                for line in lines if EVENT.match(line)]
    return out


def variants(actions):
    """Every variant of the table as (name, event lines)."""
    return [(offset[0], variant(actions, offset)) for offset in OFFSETS]


def verdict(level, finished, total):
    """The report's line on a level's share, and whether the share fails it."""
    share = finished / total if total else 1.0
    low = share < THRESHOLD
    return ("%s: robustness %d of %d variants of its solution finish it (%.0f%%)%s" % (
        level, finished, total, 100 * share,
        ", below the %.0f%% it needs" % (100 * THRESHOLD) if low else ""), low)
