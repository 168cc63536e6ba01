"""A level's stars as the game keeps them, asked of the levelrun program (levelrun LEVEL
--stars): where a level keeps its stars, which of them a load keeps and how many the star total
counts are the game's rule, never read again here from the file's text."""

import os
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUNDLE = os.path.join(ROOT, "bundle")
# Where the tools look for levelrun when they are not told: the developer's test build.
DEFAULT_LEVELRUN = os.path.join(ROOT, "build-test", "tools", "levelrun")

STAR_LINE = re.compile(r'^star (\d+): at \((\S+), (\S+)\) m, radius (\S+), picture "(.*)"$', re.M)
TOTAL_LINE = re.compile(r"^star total: (\d+)$", re.M)


class GameStars:
    """What levelrun --stars says of one level: stars, [(x, y, picture)] in the level's order
    (metres; picture the sprite file as the level names it, "" for none), and total, the stars
    of the game's level list that the player's count is out of."""

    def __init__(self, stars, total):
        self.stars = stars
        self.total = total


def ask(levelrun, level):
    """The stars of level (a name by the game's path rules, "data/levels/level07.xml", or a
    file on disk) as the game's load keeps them, in a player's folder of its own (no edited
    copy in the way); raises RuntimeError when levelrun cannot load the level."""
    folder = tempfile.mkdtemp(prefix="quillo_stars_")
    try:
        env = dict(os.environ, QUILLO_DOCUMENTS=folder, QUILLO_BUNDLE=BUNDLE, ALSOFT_DRIVERS="null", DISPLAY="",
                   WAYLAND_DISPLAY="")
        done = subprocess.run([levelrun or DEFAULT_LEVELRUN, level, "--stars"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    total = TOTAL_LINE.search(done.stdout)
    if done.returncode != 0 or not total:
        raise RuntimeError("levelrun cannot tell the stars of %s: %s" % (level, done.stderr.strip()))
    stars = [(float(x), float(y), picture) for _, x, y, _, picture in STAR_LINE.findall(done.stdout)]
    return GameStars(stars, int(total.group(1)))
