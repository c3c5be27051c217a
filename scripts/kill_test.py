#!/usr/bin/env python3
"""Kills a session at random frames and checks the returning player's relaunch on the same store.

For every kill: the wallet after the relaunch is the wallet at the kill plus what was owed then, nothing is
owed after it (nothing paid twice, nothing lost), and the store opens clean.
  scripts/kill_test.py [--build build/release] [--session bonus] [--kills N] [--seed S] [--jobs J]
"""
import argparse
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KILLED_EXIT = 86
RELAUNCH_FRAMES = 240
KILLED = re.compile(r"^KILLED: frame=(\d+) balance=(-?\d+),(-?\d+),(-?\d+) owed=(-?\d+),(-?\d+),(-?\d+)$", re.M)
DAMAGED = re.compile(r"damaged|corrupt", re.I)


def host_command(args, data_dir, extra, with_server):
    host = [os.path.join(args.build, "quorvex_host"), "--package", os.path.join(ROOT, "data"), "--data-dir", data_dir]
    host += extra
    os.makedirs(data_dir, exist_ok=True)
    if not with_server:
        return host
    script = os.path.join(ROOT, "data", "sessions", args.session + ".session")
    return [os.path.join(ROOT, "scripts", "with_test_server.sh"), os.path.join(args.build, "quorvex_test_server"),
            os.path.join(data_dir, "server.log"), script, "--"] + host


def session_args(args):
    return ["--quiet", "--script", os.path.join(ROOT, "data", "sessions", args.session + ".session")]


def full_frames(args, work):
    run = subprocess.run(host_command(args, os.path.join(work, "full"), session_args(args), True),
                         capture_output=True, text=True)
    found = re.search(r"SUMMARY: frames=(\d+)", run.stdout)
    if run.returncode != 0 or not found:
        sys.exit(f"kill_test: the session {args.session} did not finish ({run.returncode})\n{run.stdout[-2000:]}")
    return int(found.group(1))


def kill_once(args, work, frame):
    """None when the check holds, else the fault; the second value says whether a prize was owed."""
    data_dir = os.path.join(work, f"kill-{frame}")
    run = subprocess.run(host_command(args, data_dir, session_args(args) + ["--kill-at-frame", str(frame)], True),
                         capture_output=True, text=True)
    at = KILLED.search(run.stdout)
    if run.returncode != KILLED_EXIT or not at:
        return f"{args.session} frame {frame}: the kill did not happen (exit {run.returncode})", False
    before = [int(v) for v in at.groups()[1:4]]
    owed = [int(v) for v in at.groups()[4:7]]
    # The returning player: launches on the same store and idles, offline.
    again = subprocess.run(host_command(args, data_dir, ["--kill-at-frame", str(RELAUNCH_FRAMES)], False),
                           capture_output=True, text=True)
    after_at = KILLED.search(again.stdout)
    if again.returncode != KILLED_EXIT or not after_at:
        return f"{args.session} frame {frame}: the relaunch did not run (exit {again.returncode})", any(owed)
    after = [int(v) for v in after_at.groups()[1:4]]
    owed_after = [int(v) for v in after_at.groups()[4:7]]
    expected = [b + o for b, o in zip(before, owed)]
    faults = []
    if after != expected:
        faults.append(f"balance expected {expected}, actual {after}")
    if any(owed_after):
        faults.append(f"still owed after the relaunch {owed_after}")
    damaged = [line for line in again.stderr.splitlines() if DAMAGED.search(line)]
    if damaged:
        faults.append(f"the store did not open clean: {damaged[0]}")
    if faults:
        return f"{args.session} frame {frame}: " + "; ".join(faults), any(owed)
    return None, any(owed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--session", default="bonus")
    parser.add_argument("--kills", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="qx-kill-") as work:
        frames = full_frames(args, work)
        draw = random.Random(args.seed)
        kill_frames = sorted(draw.sample(range(1, frames), min(args.kills, frames - 1)))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda f: kill_once(args, work, f), kill_frames))
    faults = [fault for fault, _ in results if fault]
    prizes = sum(1 for _, owed in results if owed)
    for fault in faults:
        print("FAULT: " + fault)
    print(f"kill_test: {args.session}: {len(kill_frames)} kills run of {frames} frames, {prizes} with prizes owed "
          f"checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
