#!/usr/bin/env python3
"""Generates the stand-in sounds of the app package (data/Sound/...).

Every sound the game names by its whole package path ("Sound/AllSound/wheel_stop.mp3" in a source of
Classes/, outside comments) gets a stand-in: a WAV of the same folder and stem (Sound/AllSound/wheel_stop.wav),
mono, 16 bits, 22,050 Hz, which the audio engine plays when the named file is not in the package
(engine/platform/AudioEngine.h). Music (a name with "music", "bg" or "background" in it, and a machine's
"spin_<tag>") is a two-second loop of four notes that starts and ends in silence, so it loops without a
click; an effect is a short chirp, chord, burst or run of notes, its pitches and shape drawn from a hash of
its name, so no two sound alike.

Only whole paths are generated, and of a machine's own sounds (its sound folder + a name) only those of the
packaged machine that nothing shared stands for (JOINED below). The others are left out on purpose: the game
tries a machine's file first and falls back to the shared one, so a stand-in for the machine's name would
change which file plays.

  scripts/make_sounds.py           writes every stand-in that is missing or out of date, removes those
                                   nothing names any more, and lists them in data/manifest.json ("sounds":
                                   each file with its length in seconds), then data/manifest.index
  scripts/make_sounds.py --check   exits 1 (naming the files) when a committed sound or the manifest's list
                                   is not what the script writes now

The output is deterministic: Python's wave module, no timestamps, the noise from a fixed generator.
"""

import hashlib
import io
import json
import math
import os
import re
import struct
import sys
import wave

# make_art.py (which writes data/manifest.index) needs Cairo's Python binding, which Debian has for its own
# Python: under another one the script runs itself again with /usr/bin/python3 before it writes anything.
try:
    import cairo  # noqa: F401
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
SOUND = os.path.join(DATA, "Sound")
CLASSES = os.path.join(ROOT, "Classes")
MANIFEST = os.path.join(DATA, "manifest.json")
MANIFEST_INDEX = os.path.join(DATA, "manifest.index")

RATE = 22050
MUSIC_SECONDS = 2.0
# Peak of a stand-in: several voices and the music mix without clipping.
PEAK = 0.35

NAME = re.compile(r'"(Sound/[A-Za-z0-9_./-]+\.(?:mp3|ogg|wav))"')
# Music: the names with "music", "bg" or "background", and a machine's own music (spin_<tag>).
MUSIC = re.compile(r"music|bg|background|^spin_(?!start)", re.IGNORECASE)
# Names the game builds from a folder and a name: the genie's music, and the two sounds of the packaged
# machine (retro) that no shared file stands for, its music and its start of a spin.
JOINED = ["Sound/Genie/genie_background_music.mp3", "Sound/Stage/Retro/spin_retro.mp3",
          "Sound/Stage/Retro/spin_start.mp3"]


def named_sounds():
    """Every whole sound path a source of Classes/ names, outside comment lines."""
    names = set(JOINED)
    for folder, _, files in os.walk(CLASSES):
        for file in files:
            if not file.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                for line in f:
                    if line.lstrip().startswith("//"):
                        continue
                    names.update(NAME.findall(line))
    return sorted(names)


def stand_in_name(name):
    return os.path.splitext(name)[0] + ".wav"


class Noise:
    """A small linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note(freq, n, length, phase_out=None):
    """A tone with a quick attack and a release to silence at its end."""
    out = []
    attack = min(200, length // 4)
    release = min(1200, length // 3)
    phase = 0.0
    for i in range(n):
        if i >= length:
            out.append(0.0)
            continue
        env = min(1.0, i / attack if attack else 1.0, (length - i) / release if release else 1.0)
        phase += 2.0 * math.pi * freq / RATE
        out.append(env * (0.8 * math.sin(phase) + 0.2 * math.sin(2.0 * phase)))
    return out


def effect(seed):
    h = seed
    kind = h % 4
    length = int(RATE * (0.12 + (h >> 4) % 34 / 100.0))
    f0 = 260.0 + (h >> 12) % 900
    f1 = f0 * (0.5 + (h >> 22) % 16 / 8.0)
    noise = Noise(h)
    samples = []
    phase = 0.0
    low = 0.0
    for i in range(length):
        t = i / length
        decay = math.exp(-3.0 * t) * min(1.0, i / 60.0) * min(1.0, (length - i) / 300.0)
        n = noise.next()
        if kind == 0:  # a chirp from f0 to f1
            phase += 2.0 * math.pi * (f0 + (f1 - f0) * t) / RATE
            v = math.sin(phase) + 0.15 * n
        elif kind == 1:  # a chord of a fifth, its upper voice rising half-way
            phase += 2.0 * math.pi * f0 / RATE
            v = 0.6 * math.sin(phase) + 0.4 * math.sin(phase * (1.5 if t < 0.5 else 2.0)) + 0.1 * n
        elif kind == 2:  # a burst of filtered noise over a falling tone
            low += (n - low) * (0.05 + (h >> 8) % 40 / 100.0)
            phase += 2.0 * math.pi * f0 * (1.0 - 0.4 * t) / RATE
            v = 0.7 * low * 3.0 + 0.4 * math.sin(phase)
        else:  # a run of three notes
            step = (1.0, 1.25, 1.5)[min(2, int(t * 3))]
            phase += 2.0 * math.pi * f0 * step / RATE
            v = math.sin(phase) + 0.1 * n
        samples.append(decay * v)
    return samples


def music(seed):
    scale = [1.0, 9 / 8, 5 / 4, 3 / 2, 5 / 3, 2.0]
    root = 110.0 + seed % 110
    notes = 4
    per = int(RATE * MUSIC_SECONDS) // notes
    samples = []
    for k in range(notes):
        degree = scale[(seed >> (4 + 3 * k)) % len(scale)]
        melody = note(root * 2.0 * degree, per, per)
        bass = note(root * (0.5 if k % 2 else 1.0), per, per)
        samples.extend(0.65 * m + 0.35 * b for m, b in zip(melody, bass))
    return samples


def render(name):
    """The WAV bytes of a stand-in, and its length in seconds."""
    seed = int.from_bytes(hashlib.sha1(name.encode("utf-8")).digest()[:8], "little")
    samples = music(seed) if MUSIC.search(os.path.basename(name)) else effect(seed)
    peak = max(abs(v) for v in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(v / peak * PEAK * 32767))) for v in samples)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buf.getvalue(), round(len(samples) / RATE, 3)


def manifest_text(images, sounds):
    """data/manifest.json as it is written: one picture or sound a line."""
    out = ['{\n  "images": {\n']
    out.append(",\n".join("    %s: [%d, %d]" % (json.dumps(k), v[0], v[1]) for k, v in images.items()))
    out.append('\n  },\n  "sounds": {\n')
    out.append(",\n".join("    %s: %s" % (json.dumps(k), repr(v)) for k, v in sorted(sounds.items())))
    out.append("\n  }\n}\n")
    return "".join(out)


def main():
    check = "--check" in sys.argv[1:]
    if [a for a in sys.argv[1:] if a != "--check"]:
        sys.exit("usage: make_sounds.py [--check]")
    problems, written = [], 0
    sounds = {}
    for name in named_sounds():
        path = stand_in_name(name)
        data, seconds = render(path)
        sounds[path] = seconds
        full = os.path.join(DATA, path)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                if f.read() == data:
                    continue
        if check:
            problems.append(("out of date: " if os.path.isfile(full) else "missing: ") + path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written += 1
    for folder, _, files in os.walk(SOUND):
        for file in sorted(files):
            rel = os.path.relpath(os.path.join(folder, file), DATA)
            if file.endswith(".wav") and rel not in sounds:
                if check:
                    problems.append("not named any more: " + rel)
                else:
                    os.remove(os.path.join(DATA, rel))
                    written += 1
    with open(MANIFEST, encoding="utf-8") as f:
        raw = f.read()
    text = manifest_text(json.loads(raw)["images"], sounds)
    if text != raw:
        if check:
            problems.append("out of date: the sounds of manifest.json")
        else:
            with open(MANIFEST, "w", encoding="utf-8") as f:
                f.write(text)
            written += 1
    if check:
        if problems:
            print("make_sounds.py --check: the generated sounds are not up to date (run scripts/make_sounds.py):")
            for p in problems:
                print("  " + p)
            sys.exit(1)
        print("make_sounds.py --check: %d sounds up to date" % len(sounds))
        return
    print("make_sounds.py: %d files written or removed, %d sounds" % (written, len(sounds)))
    # The picture index carries the manifest's size: make_art.py's step writes it again (the pictures stay as
    # they are).
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_art

    index = make_art.manifest_index()
    with open(MANIFEST_INDEX, "rb") as f:
        if f.read() != index:
            with open(MANIFEST_INDEX, "wb") as out:
                out.write(index)
            print("make_sounds.py: data/manifest.index written")


if __name__ == "__main__":
    main()
