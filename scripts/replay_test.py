#!/usr/bin/env python3
"""A run against the local test game server plays again frame for frame, however loaded the machine.

An explorer run from a starting point (quorvex_host --explore N --explore-from P, against the server with the
options the sweep gives its seed) and its replay (the explore.session it wrote), and each named session played twice: the two
runs of each pair end at the same frame with the same summary and books of money, and their spins start and end
and their levels rise at the same frames (tagged-frames.txt); a session's two runs also print the same console
and write the same snapshots, scene trees and pictures byte for byte. The runs play side by side (--jobs), so
each plays on a machine the others load.
  scripts/replay_test.py [--build build/release] [--work DIR] [--from lobby] [--seed 77] [--actions 1000]
                         [--session lobby-popups] [--session ...] [--jobs 6]
It prints "REPLAY: N pairs, M differences" at the end, and before it a "DIFFERENT: ..." line for each
difference, with the first lines where the two runs part.
"""
import argparse
import concurrent.futures
import filecmp
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The summary's fields that tell the machine's speed, not the game's: the frame times, the memory and what ran
# in the longest frames. The explorer's run and its replay count their expectations apart.
MACHINE_FIELDS = re.compile(r"^(longest-frame-ms|frames-over-4ms|frames-over-16ms|peak-rss-mb|.*-cause|.*us)$")
FIELD = re.compile(r'(\S+?)=("[^"]*"|\S*)')
# Console lines that name the run's own folder, port or times.
OWN_LINES = ("test game server:", "server:", "snapshot:", "game log:", "long frame:", "audio out:", "SUMMARY:")


def summary_of(console, expectations=True):
    lines = [line for line in console.splitlines() if line.startswith("SUMMARY: ")]
    if not lines:
        return None
    fields = [f"{k}={v}" for k, v in FIELD.findall(lines[-1][len("SUMMARY: "):])
              if not MACHINE_FIELDS.match(k) and (expectations or k != "expectations")]
    return "SUMMARY: " + " ".join(fields)


def money_of(console):
    return [line for line in console.splitlines() if line.startswith("money: ")]


def tagged_frames(folder):
    # "KIND MICROSECONDS FRAME ...": the kind and the frame, not the time it took.
    path = os.path.join(folder, "tagged-frames.txt")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [" ".join(w[:1] + w[2:]) for w in (line.split() for line in f) if w]


def first_difference(name, a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"{name}, line {i + 1}:\n    {x}\n    {y}"
    return f"{name}: {len(a)} lines, {len(b)} lines"


def run(args, folder, host_args, script):
    """Plays host_args against a fresh test server (its options from the script's header); the console."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    command = [os.path.join(ROOT, "scripts", "with_test_server.sh"), os.path.join(args.build, "quorvex_test_server"),
               os.path.join(folder, "test-server.log"), script, "--", os.path.join(args.build, "quorvex_host"),
               "--quiet", "--package", os.path.join(ROOT, "data"), "--data-dir", os.path.join(folder, "data"),
               "--snapshots", folder, "--max-frames", "400000"] + host_args
    done = subprocess.run(command, capture_output=True, text=True)
    console = done.stdout + done.stderr
    with open(os.path.join(folder, "console.txt"), "w") as f:
        f.write(console)
    return console


def compare(name, a_folder, a_console, b_folder, b_console, whole):
    """The differences between two runs of one pair (whole: the same script, its console and snapshots too)."""
    found = []
    a_summary, b_summary = summary_of(a_console, whole), summary_of(b_console, whole)
    if a_summary is None or b_summary is None:
        return [f"{name}: a run printed no summary (see {a_folder}/console.txt and {b_folder}/console.txt)"]
    for what, a, b in (("summary", [a_summary], [b_summary]), ("money", money_of(a_console), money_of(b_console)),
                       ("tagged frames", tagged_frames(a_folder), tagged_frames(b_folder))):
        if a != b:
            found.append(first_difference(f"{name}: {what}", a, b))
    if not whole:
        return found
    own = [line for line in a_console.splitlines() if not line.startswith(OWN_LINES)]
    other = [line for line in b_console.splitlines() if not line.startswith(OWN_LINES)]
    if own != other:
        found.append(first_difference(f"{name}: console", own, other))
    pictures = sorted(f for f in os.listdir(a_folder) if f.endswith((".png", ".txt")) and f not in (
        "tagged-frames.txt", "console.txt"))
    others = sorted(f for f in os.listdir(b_folder) if f.endswith((".png", ".txt")) and f not in (
        "tagged-frames.txt", "console.txt"))
    return found + files_compared(name, "snapshot", a_folder, pictures, b_folder, others)


def files_compared(name, kind, a_folder, files, b_folder, others):
    """The differences between two runs' files of a kind: their names (sorted lists), then each pair's bytes."""
    found = []
    if files != others:
        found.append(f"{name}: {kind}s {files} and {others}")
    for file in sorted(set(files) & set(others)):
        if not filecmp.cmp(os.path.join(a_folder, file), os.path.join(b_folder, file), shallow=False):
            found.append(f"{name}: {kind} {file} differs")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--work", help="the runs' folders (default: BUILD/replay-test)")
    parser.add_argument("--from", dest="start", default="lobby", help="the explorer's starting point")
    parser.add_argument("--seed", type=int, default=77)
    parser.add_argument("--actions", type=int, default=1000)
    parser.add_argument("--session", action="append", help="a session of data/sessions/ with a test-server line")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    sessions = args.session or ["lobby-popups"]
    work = args.work or os.path.join(args.build, "replay-test")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    explored = os.path.join(work, "explore")
    header = os.path.join(work, "server.session")
    # The server's options of the start and seed's run, as the sweep starts it.
    server_options = subprocess.run([os.path.join(args.build, "quorvex_host"), "--seed", str(args.seed),
                                     "--explore-from", args.start, "--explore-server-options"], check=True,
                                    capture_output=True, text=True).stdout.strip()
    with open(header, "w") as f:
        f.write(f"#! test-server {server_options}\n")
    explore_args = ["--seed", str(args.seed), "--explore", str(args.actions), "--explore-from", args.start,
                    "--test-server-options", server_options]
    replay = os.path.join(explored, "explore.session")
    scripts = {name: os.path.join(ROOT, "data", "sessions", name + ".session") for name in sessions}

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        # The explorer's run beside the sessions' first runs; its replay beside their second ones.
        first = {name: pool.submit(run, args, os.path.join(work, name, "1"), ["--script", script], script)
                 for name, script in scripts.items()}
        explorer = run(args, explored, explore_args, header)
        second = {name: pool.submit(run, args, os.path.join(work, name, "2"), ["--script", script], script)
                  for name, script in scripts.items()}
        replayed_folder = os.path.join(work, "explore-replay")
        replayed = run(args, replayed_folder, ["--seed", str(args.seed), "--script", replay], replay) if os.path.exists(
            replay) else ""
        differences = compare(f"the explorer from {args.start} (seed {args.seed}) and its replay", explored, explorer,
                              replayed_folder, replayed, False)
        for name in sessions:
            differences += compare(f"the session {name} played twice", os.path.join(work, name, "1"),
                                   first[name].result(), os.path.join(work, name, "2"), second[name].result(), True)

    return report(differences,
                  f"REPLAY: {1 + len(sessions)} pairs, {len(differences)} differences (the runs are in {work})")


def report(differences, last_line):
    """Prints a "DIFFERENT: ..." line for each difference and then the last line; the exit status."""
    for difference in differences:
        print("DIFFERENT: " + difference)
    print(last_line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
