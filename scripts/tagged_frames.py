#!/usr/bin/env python3
"""The spin-start, spin-end and level-up frames of many session runs, pooled.

Every session run of the host writes tagged-frames.txt beside its snapshots: one line per such frame, "KIND US
FRAME" (the frame's logic in the game thread's processor time, the input handled before it included). This
script reads every such file under the folders given (by default build/release/sessions, where the session
ctests put theirs) and prints, for each kind, the runs, the frames, the median, the nearest-rank 99th percentile
and the longest, with the run and frame of the longest. With --limit-us it fails when a kind's percentile is past
the limit.

    ctest --test-dir build/release -R session -j4
    scripts/tagged_frames.py build/release/sessions --limit-us 500
"""

import argparse
import math
import pathlib
import sys

KINDS = ("spin-start", "spin-end", "level-up")


def nearest_rank(sorted_times, fraction):
    if not sorted_times:
        return 0.0
    rank = max(1, math.ceil(fraction * len(sorted_times)))
    return sorted_times[rank - 1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*", default=["build/release/sessions"])
    parser.add_argument("--limit-us", type=float, default=None, help="fail when a kind's p99 is past this")
    args = parser.parse_args()

    frames = {kind: [] for kind in KINDS}
    runs = {kind: set() for kind in KINDS}
    files = []
    for folder in args.folders:
        files.extend(sorted(pathlib.Path(folder).rglob("tagged-frames.txt")))
    if not files:
        print("no tagged-frames.txt under " + " ".join(args.folders), file=sys.stderr)
        return 2
    for path in files:
        run = str(path.parent)
        for number, line in enumerate(path.read_text().splitlines(), 1):
            fields = line.split()
            if len(fields) != 3 or fields[0] not in frames:
                print(f"{path}:{number}: not a tagged frame: {line!r}", file=sys.stderr)
                return 2
            frames[fields[0]].append((float(fields[1]), run, fields[2]))
            runs[fields[0]].add(run)

    print(f"{len(files)} runs")
    failed = False
    for kind in KINDS:
        times = sorted(us for us, _, _ in frames[kind])
        if not times:
            print(f"{kind}: no frames")
            continue
        longest = max(frames[kind])
        p99 = nearest_rank(times, 0.99)
        over = sum(1 for us in times if us > 500.0)
        print(f"{kind}: runs={len(runs[kind])} frames={len(times)} median-us={nearest_rank(times, 0.5):.0f} "
              f"p99-us={p99:.0f} max-us={longest[0]:.0f} over-500us={over} longest-at={longest[1]} frame {longest[2]}")
        if args.limit_us is not None and p99 > args.limit_us:
            print(f"{kind}: p99 {p99:.0f} us is past the limit of {args.limit_us:.0f} us")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
