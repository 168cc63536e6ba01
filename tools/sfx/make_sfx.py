#!/usr/bin/env python3
"""Writes Quillo's own sound effects and mixer music into bundle/data/sfx/.

Every sound is synthesised here from a fixed seed, so running this again gives the same
bytes. The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/sfx/make_sfx.py [output folder]

Effects are small PCM WAV files (mono, 16-bit at 22050 or 11025 Hz, a plain 16-byte "fmt "
chunk directly followed by "data", which is what the game's WAV reader takes). The music loop
is an 8-bit WAV packed as a gzip member (with its file name in the header, as gzip writes it);
its notes repeat whole wave periods at stepped levels, so it packs to a few KB.
"""

import gzip
import io
import math
import os
import random
import struct
import sys

RATE = 22050
LOW_RATE = 11025


def wav_bytes(samples, rate, bits=16):
    """A RIFF/WAVE file of mono PCM (16-bit signed or 8-bit unsigned) from floats in -1..1."""
    if bits == 16:
        pcm = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    else:
        pcm = bytes(max(0, min(255, 128 + int(round(s * 127)))) for s in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(pcm)) + pcm
    return b"RIFF" + struct.pack("<I", len(body)) + body


def envelope(i, count, attack, release):
    """Linear attack over `attack` samples, linear release over the last `release`."""
    level = 1.0
    if i < attack:
        level = i / attack
    if i > count - release:
        level = min(level, (count - i) / release)
    return max(0.0, level)


def normalised(samples, peak):
    """The samples scaled so that the loudest is at the given peak level."""
    loudest = max(abs(s) for s in samples)
    return [s * peak / loudest for s in samples]


def pop(rng):
    """A round pop: a sine dropping in pitch with a fast decay and a soft click at its start."""
    count = int(RATE * 0.09)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        hz = 180.0 + 520.0 * math.exp(-t * 60.0)
        phase += 2.0 * math.pi * hz / RATE
        click = rng.uniform(-1.0, 1.0) * math.exp(-t * 900.0) * 0.25
        out.append((0.8 * math.sin(phase) * math.exp(-t * 38.0) + click) * envelope(i, count, 20, 200))
    return out


def whoosh(rng):
    """A kick's whoosh: noise whose filter opens and closes while the level swells and fades."""
    count = int(LOW_RATE * 0.28)
    out, y1, y2 = [], 0.0, 0.0
    for i in range(count):
        x = i / count
        cutoff = 300.0 + 2600.0 * math.sin(math.pi * x) ** 2
        alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / LOW_RATE)
        y1 += alpha * (rng.uniform(-1.0, 1.0) - y1)
        y2 += alpha * (y1 - y2)
        out.append(y2 * math.sin(math.pi * x) ** 1.5)
    return normalised(out, 0.8)


def music_loop(rng):
    """Two bars of a calm arpeggio at 11025 Hz, seamless when looped. Each note is a whole
    number of identical wave periods whose level steps down every few periods."""
    rate = LOW_RATE
    notes = [261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23,
             440.00, 587.33, 440.00, 349.23, 246.94, 293.66, 392.00, 493.88]
    note_samples = rate // 8
    out = []
    for hz in notes:
        period = int(round(rate / hz))
        wave = [0.5 * math.sin(2.0 * math.pi * i / period) + 0.12 * math.sin(4.0 * math.pi * i / period)
                for i in range(period)]
        note = []
        while len(note) + period <= note_samples:
            level = 0.9 * math.exp(-len(note) / rate * 6.0)
            level = round(level * 8) / 8
            note.extend(w * level for w in wave)
        note.extend([0.0] * (note_samples - len(note)))
        out.extend(note)
    return out, rate


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "bundle", "data", "sfx")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20260612)
    effects = (("pop", pop, RATE), ("whoosh", whoosh, LOW_RATE))
    for name, make, rate in effects:
        with open(os.path.join(folder, name + ".wav"), "wb") as out:
            out.write(wav_bytes(make(rng), rate))

    samples, rate = music_loop(rng)
    packed = io.BytesIO()
    with gzip.GzipFile(filename="loop.wav", mode="wb", fileobj=packed, mtime=0) as member:
        member.write(wav_bytes(samples, rate, bits=8))
    with open(os.path.join(folder, "loop.wav.gz"), "wb") as out:
        out.write(packed.getvalue())


if __name__ == "__main__":
    main()
