#!/usr/bin/env python3
"""Kills a session at random frames and checks the returning player's relaunch on the same store.

For every kill: the wallet after the relaunch is the wallet at the kill plus what was owed then, nothing is
owed after it (nothing paid twice, nothing lost), and the store opens clean.
  scripts/kill_test.py [--build build/release] [--session bonus] [--kills N] [--seed S] [--jobs J]

The session is played once whole first, its host reporting the frames where what is owed changes (OWED
lines); most kills are aimed at the frames where a prize is owed and at the edges of those windows (the frame
before a prize is owed, the frame it is owed, the frame it is paid and the one after), the rest are drawn from
every frame of the session.
"""
import argparse
import concurrent.futures
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KILLED_EXIT = 86
RELAUNCH_FRAMES = 240
# The share of the kills aimed at the owed windows, when the session has any; half of it at their edges.
AIMED_SHARE = 0.75
# Coins to the cent, gems and black diamonds whole.
AMOUNTS = r"(-?\d+(?:\.\d+)?),(-?\d+),(-?\d+)"
OWED = re.compile(r"^OWED: frame=(\d+) owed=" + AMOUNTS, re.M)
KILLED = re.compile(r"^KILLED: frame=(\d+) balance=" + AMOUNTS + " owed=" + AMOUNTS + "$", re.M)
CENT = 0.005
SUMMARY = re.compile(r"^SUMMARY: frames=(\d+)", re.M)
DAMAGED = re.compile(r"damaged|corrupt", re.I)


def amounts_text(amounts):
    return f"{amounts[0]:.2f},{amounts[1]:.0f},{amounts[2]:.0f}"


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
    # The money is all a kill checks: the session's snapshots are not drawn.
    return ["--quiet", "--no-snapshots", "--script", os.path.join(ROOT, "data", "sessions", args.session + ".session")]


def full_run(args, work):
    """The session's frames and the frames where what is owed changes, each with whether a prize is owed from it."""
    run = subprocess.run(host_command(args, os.path.join(work, "full"), session_args(args) + ["--report-owed"], True),
                         capture_output=True, text=True)
    found = SUMMARY.search(run.stdout)
    if run.returncode != 0 or not found:
        sys.exit(f"kill_test: the session {args.session} did not finish ({run.returncode})\n{run.stdout[-2000:]}")
    changes = [(int(m.group(1)), any(float(v) for v in m.groups()[1:])) for m in OWED.finditer(run.stdout)]
    return int(found.group(1)), changes


def owed_windows(changes, frames):
    """The frame ranges [first, end) in which a prize is owed."""
    windows = []
    start = None
    for frame, owed in changes:
        if owed and start is None:
            start = frame
        elif not owed and start is not None:
            windows.append((start, frame))
            start = None
    if start is not None:
        windows.append((start, frames))
    return windows


def owed_at(changes, frame):
    """Whether the full run owed a prize at that frame."""
    owed = False
    for changed, now_owed in changes:
        if changed > frame:
            break
        owed = now_owed
    return owed


def draw_kill_frames(draw, kills, frames, changes, windows):
    """Most kills inside the owed windows and at the frames around each change of what is owed, the rest from
    the whole session; every frame from 1 to frames - 1, none twice."""
    everything = range(1, frames)
    edges = {f + d for f, _ in changes for d in (-1, 0, 1)} & set(everything)
    inside = {f for start, end in windows for f in range(start, end)} & set(everything)
    chosen = set()

    def take(pool, count):
        left = sorted(set(pool) - chosen)
        chosen.update(draw.sample(left, max(0, min(count, len(left)))))

    kills = min(kills, frames - 1)
    aimed = round(kills * AIMED_SHARE) if windows else 0
    take(edges, aimed // 2)
    take(inside, aimed - len(chosen))
    take(edges, aimed - len(chosen))
    take(everything, kills - len(chosen))
    return sorted(chosen)


class Kill:
    """What one kill found: fault (None when the check held), whether a prize was owed at the kill, whether the
    session ended before the frame (nothing killed), and the seconds of the killed run and of the relaunch."""

    def __init__(self, frame):
        self.frame = frame
        self.fault = None
        self.owed = False
        self.ended_before = False
        self.run_seconds = 0.0
        self.relaunch_seconds = 0.0


def timed_run(command):
    start = time.monotonic()
    run = subprocess.run(command, capture_output=True, text=True)
    return run, time.monotonic() - start


def kill_once(args, work, frame):
    kill = Kill(frame)
    data_dir = os.path.join(work, f"kill-{frame}")
    try:
        check_kill(args, data_dir, kill)
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return kill


def check_kill(args, data_dir, kill):
    frame = kill.frame
    run, kill.run_seconds = timed_run(
        host_command(args, data_dir, session_args(args) + ["--kill-at-frame", str(frame)], True))
    at = KILLED.search(run.stdout)
    if run.returncode != KILLED_EXIT or not at:
        ended = SUMMARY.search(run.stdout)
        # A run against the server may take a few frames fewer than the full run did: a frame at its very end
        # is then never reached, which is no fault of the game's.
        if run.returncode == 0 and ended and int(ended.group(1)) < frame:
            kill.ended_before = True
            return
        kill.fault = f"{args.session} frame {frame}: the kill did not happen (exit {run.returncode})"
        return
    before = [float(v) for v in at.groups()[1:4]]
    owed = [float(v) for v in at.groups()[4:7]]
    kill.owed = any(owed)
    # The returning player: launches on the same store and idles, offline.
    again, kill.relaunch_seconds = timed_run(
        host_command(args, data_dir, ["--kill-at-frame", str(RELAUNCH_FRAMES)], False))
    after_at = KILLED.search(again.stdout)
    if again.returncode != KILLED_EXIT or not after_at:
        kill.fault = f"{args.session} frame {frame}: the relaunch did not run (exit {again.returncode})"
        return
    after = [float(v) for v in after_at.groups()[1:4]]
    owed_after = [float(v) for v in after_at.groups()[4:7]]
    expected = [b + o for b, o in zip(before, owed)]
    faults = []
    if any(abs(a - e) > CENT for a, e in zip(after, expected)):
        faults.append(f"balance expected {amounts_text(expected)}, actual {amounts_text(after)}")
    if any(owed_after):
        faults.append(f"still owed after the relaunch {amounts_text(owed_after)}")
    damaged = [line for line in again.stderr.splitlines() if DAMAGED.search(line)]
    if damaged:
        faults.append(f"the store did not open clean: {damaged[0]}")
    if faults:
        kill.fault = f"{args.session} frame {frame} (owed at the kill {amounts_text(owed)}): " + "; ".join(faults)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--session", default="bonus")
    parser.add_argument("--kills", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="qx-kill-") as work:
        frames, changes = full_run(args, work)
        full_seconds = time.monotonic() - started
        windows = owed_windows(changes, frames)
        kill_frames = draw_kill_frames(random.Random(args.seed), args.kills, frames, changes, windows)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            kills = list(pool.map(lambda f: kill_once(args, work, f), kill_frames))
    faults = [kill.fault for kill in kills if kill.fault]
    run = [kill for kill in kills if not kill.ended_before]
    prizes = sum(1 for kill in run if kill.owed)
    foreseen = sum(1 for kill in run if owed_at(changes, kill.frame))
    for fault in faults:
        print("FAULT: " + fault)
    owed_frames = sum(end - start for start, end in windows)
    ended = len(kills) - len(run)
    print(f"kill_test: {args.session}: {len(run)} kills run of {frames} frames ({len(windows)} owed windows, "
          f"{owed_frames} frames with a prize owed), {prizes} landed with a prize owed "
          f"(the full run owed one at {foreseen} of their frames), {len(faults)} faults"
          + (f" ({ended} frames past the end of their run)" if ended else ""))
    cpu = resource.getrusage(resource.RUSAGE_CHILDREN)
    count = max(1, len(run))
    print(f"kill_test: {args.session}: {time.monotonic() - started:.1f} s on {args.jobs} jobs: the full run "
          f"{full_seconds:.1f} s; a kill {sum(k.run_seconds + k.relaunch_seconds for k in run) / count:.2f} s "
          f"(to the frame {sum(k.run_seconds for k in run) / count:.2f} s, the relaunch "
          f"{sum(k.relaunch_seconds for k in run) / count:.2f} s); processor time {cpu.ru_utime + cpu.ru_stime:.1f} s")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
