#!/usr/bin/env python3
"""Picks the CI sweep's runs from a longer sweep: a few runs that together reach every screen the sweep reached.

    scripts/explore_cover.py OUT [--keep FILE]

OUT is a sweep's folder (scripts/explore.sh --out OUT: OUT/MODE/START/seed_S/ with each run's rc and
screens-seen.txt). Only runs that passed count. The set starts with the runs of --keep (a runs file such as
tests/host/explore-runs.txt, "START MODE SEED" a line, whose runs the sweep played; default: one passing run of
every starting point that is not a theme's machine, the first seed), then adds, greedily, the run that reaches
the most catalogued screens not reached yet, until no run adds one. Prints the runs, "START MODE SEED" a line,
and on stderr the screens no run of the sweep reached.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_catalogue  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def runs_of(out):
    """{(start, mode, seed): set of screens} of the runs that passed."""
    found = {}
    for mode in sorted(os.listdir(out)):
        for start in sorted(os.listdir(os.path.join(out, mode))):
            folder = os.path.join(out, mode, start)
            for seed_dir in sorted(os.listdir(folder)):
                run = os.path.join(folder, seed_dir)
                try:
                    with open(os.path.join(run, "rc")) as f:
                        if f.read().strip() != "0":
                            continue
                    with open(os.path.join(run, "screens-seen.txt")) as f:
                        seen = {line.strip() for line in f if line.strip()}
                except OSError:
                    continue
                found[(start, mode, int(seed_dir.split("_", 1)[1]))] = seen
    return found


def screen_starts(build):
    listed = subprocess.run([os.path.join(build, "quorvex_host"), "--list-explore-starts"], check=True,
                            capture_output=True, text=True).stdout.split("\n")
    return [line.split()[0] for line in listed if line.strip() and len(line.split()) < 3]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--keep", help="a runs file whose runs start the set")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    args = parser.parse_args()
    kinds = screen_catalogue.catalogue()
    wanted = set(kinds) - set(screen_catalogue.unreachable())
    bases = screen_catalogue.class_bases()
    runs = {run: screen_catalogue.reached_screens(kinds, seen, bases) for run, seen in runs_of(args.out).items()}
    chosen = []
    if args.keep:
        with open(args.keep) as f:
            for line in f:
                words = line.split()
                if words and not line.startswith("#"):
                    chosen.append((words[0], words[1], int(words[2])))
    else:
        for start in screen_starts(args.build):
            passing = sorted(run for run in runs if run[0] == start)
            if passing:
                chosen.append(passing[0])
            else:
                print(f"explore_cover: no passing run from {start}", file=sys.stderr)
    reached = set()
    for run in chosen:
        reached |= runs.get(run, set()) & wanted
    while True:
        best = max(runs, key=lambda run: (len((runs[run] & wanted) - reached), run[1] == "offline"), default=None)
        if best is None or not (runs[best] & wanted) - reached:
            break
        chosen.append(best)
        reached |= runs[best] & wanted
    for start, mode, seed in chosen:
        print(start, mode, seed)
    missed = sorted(wanted - reached)
    print(f"explore_cover: {len(chosen)} runs reach {len(reached)} of {len(wanted)} screens; not reached: "
          + (", ".join(missed) or "none"), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
