"""The audit's timing runs: a level must be finishable by a hand that comes up to half a second
early or late with any one timed action of its solution.

Each variant moves one action of the solution by a number of frames from SHIFTS and leaves the
others where they are, as a hand does one thing at a time: an early action starts no sooner
than the one before it has ended (nor before the first frame), and a late one delays those after
it that it would run into until it has ended. A tap that kicked the ball is played as a kick on
the ball wherever it is at its new frame, as a player aims at the ball and not at where it lay;
every other action keeps its place on the screen. Every variant must finish the level.
"""

import re

# One frame of play (ms).
FRAME_MS = 17
# The frames a variant moves its action by: a tenth of a second to half a second (29 frames of
# 17 ms) either way, in steps of a tenth. Shifts of a few frames are the robustness runs' part.
SHIFTS = (-29, -24, -18, -12, -6, 6, 12, 18, 24, 29)
# How the runner reports a kick, and the way each kind of tap kicks.
KICKED = re.compile(r"^frame (\d+): ball kicked", re.M)
KICK_WAYS = {"tap": "r", "double tap": "l"}
EVENT = re.compile(r"p(\d+) ")


def kick_frames(report):
    """The frames at which the ball was kicked, from levelrun's report of a play."""
    return {int(frame) for frame in KICKED.findall(report)}


def frames_of(lines):
    return [int(m.group(1)) for m in (EVENT.match(line) for line in lines) if m]


def kicks_of(actions, kicked):
    """For each action ([kind, optional reason, event lines]), the way it kicks the ball ("r" or
    "l") when it is a tap that kicked it at one of the frames kicked, else None."""
    out = []
    for kind, _, lines in actions:
        frames = frames_of(lines)
        hit = kind in KICK_WAYS and frames and any(min(frames) <= f <= max(frames) for f in kicked)
        out.append(KICK_WAYS[kind] if hit else None)
    return out


def laid_out(spans, index, shift):
    """The frames every action moves when action index moves by shift: the actions are (first,
    last) frame spans in order. A hand does one thing at a time: an early action starts no
    sooner than the frame after the one before it ends (or frame 1), and one that is late
    delays each after it that it would run into to the frame after it ends."""
    earliest = spans[index - 1][1] + 1 if index else 1
    moves = [0] * len(spans)
    moves[index] = max(shift, earliest - spans[index][0])
    for j in range(index + 1, len(spans)):
        moves[j] = max(0, spans[j - 1][1] + moves[j - 1] + 1 - spans[j][0])
    return moves


def variant(actions, kicked, index, shift):
    """The solution with action index moved by shift frames, as (event lines, kicks as (frame,
    way) each, the frames the action really moved), or None when it cannot move at all."""
    spans = [(min(frames_of(lines)), max(frames_of(lines))) for _, _, lines in actions]
    moves = laid_out(spans, index, shift)
    if moves[index] == 0:
        return None
    ways = kicks_of(actions, kicked)
    lines, kicks = [], []
    for (_, _, action), move, way, (first, _) in zip(actions, moves, ways, spans):
        if way:
            kicks.append((first + move, way))
            continue
        lines += [EVENT.sub(lambda m, move=move: "p%d " % (int(m.group(1)) + move), line, count=1)
                  for line in action if EVENT.match(line)]
    return lines, kicks, moves[index]


def variants(actions, kicked):
    """Every variant of the solution as (name, event lines, kicks); shifts that the first frame
    cuts to one already made are made once."""
    out = []
    for index, (kind, _, _) in enumerate(actions):
        made = set()
        for shift in SHIFTS:
            played = variant(actions, kicked, index, shift)
            if played is None or played[2] in made:
                continue
            made.add(played[2])
            lines, kicks, moved = played
            out.append(("action %d (%s) %.2f s %s" % (index + 1, kind, abs(moved) * FRAME_MS / 1000.0,
                                                       "late" if moved > 0 else "early"), lines, kicks))
    return out


def verdict(level, finished, total):
    """The report's line on a level's timing variants, and whether it fails the level: every
    variant must finish it."""
    low = finished < total
    return ("%s: timing %d of %d variants of its solution finish it%s" % (
        level, finished, total, ", each must" if low else ""), low)
