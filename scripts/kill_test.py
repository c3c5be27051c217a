#!/usr/bin/env python3
"""Kills a session at random frames and checks the returning player's relaunch on the same store.

For every kill: the wallet after the relaunch is the wallet at the kill plus what was owed then, nothing is
owed after it, the store opens clean, and no prize is paid more often over the killed run and its relaunch
than over the run without a kill (the hosts report every prize paid, PAID lines).
  scripts/kill_test.py [--build build/release] [--session bonus] [--kills N] [--seed S] [--jobs J]

The session is played once whole first, its host reporting the frames where what is owed changes (OWED
lines) and, at such a frame, the files the background writer wrote after the change (PENDING lines: the
progress a prize rests on, written after the store's commit that owes it). Every such frame is killed (up to
WINDOW_KILLS of them): the host holds the writer from the frame before the kill on, so the kill lands between
the owe's commit and the file; the returning player then also plays the session again on that store (what the
files let him play again, the same challenge say), and no prize may be paid more often over the killed run, the
relaunch and that play than over the full run and the same play after it. Of the other kills most are aimed at
the frames where a prize is owed and at the edges of those windows (the frame before a prize is owed, the frame
it is owed, the frame it is paid and the one after), the rest are drawn from every frame of the session.

A prize is named by its id when the id names its earning (a chapter, a challenge, a card); an id of a prize
that recurs (PREFIX.N, a fresh serial each time) is named by its prefix and its source.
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
PENDING = re.compile(r"^PENDING: frame=(\d+) files=(.*)$", re.M)
PAID = re.compile(r"^PAID: frame=(\d+) id=(\S+) source=(.*)$", re.M)
SERIAL = re.compile(r"^(.*)\.\d+$")
# The kills between an owe and the file it rests on, each followed by a play of the session again; the frames
# beyond this many are drawn among.
WINDOW_KILLS = 6
# A run against the server may play a frame or two off the full run: a kill between an owe and its file comes
# this many frames after the owe's frame, the writer held over the frames from as many before it.
WINDOW_SLACK = 2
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


def prize_name(found):
    """What names a PAID line's prize: its id, or for a recurring prize's PREFIX.N its prefix and source."""
    serial = SERIAL.match(found.group(2))
    return f"{serial.group(1)}.* ({found.group(3)})" if serial else found.group(2)


def paid(stdout):
    """The prizes a run paid, by name, with how often."""
    counts = {}
    for found in PAID.finditer(stdout):
        name = prize_name(found)
        counts[name] = counts.get(name, 0) + 1
    return counts


def added(*counts):
    total = {}
    for count in counts:
        for name, times in count.items():
            total[name] = total.get(name, 0) + times
    return total


class FullRun:
    """The session played whole: its frames, the frames where what is owed changes (each with whether a prize is
    owed from it), the frames whose change the writer's files followed, and the prizes paid."""

    def __init__(self, frames, changes, pending, paid_counts):
        self.frames = frames
        self.changes = changes
        self.pending = pending
        self.paid = paid_counts


def full_run(args, work):
    run = subprocess.run(host_command(args, os.path.join(work, "full"),
                                      session_args(args) + ["--report-owed", "--report-paid"], True),
                         capture_output=True, text=True)
    found = SUMMARY.search(run.stdout)
    if run.returncode != 0 or not found:
        sys.exit(f"kill_test: the session {args.session} did not finish ({run.returncode})\n{run.stdout[-2000:]}")
    changes = [(int(m.group(1)), any(float(v) for v in m.groups()[1:])) for m in OWED.finditer(run.stdout)]
    pending = sorted({int(m.group(1)) for m in PENDING.finditer(run.stdout)})
    return FullRun(int(found.group(1)), changes, pending, paid(run.stdout))


def replay_script(args, work):
    """The session as the returning player plays it again: data/sessions/NAME-again.session when there is one
    (a first visit's tutorial does not come twice: that script goes to what the files may hold open), else the
    session itself; without a '#! store' line, which would put the first visit's values back into his store."""
    source = os.path.join(ROOT, "data", "sessions", args.session + "-again.session")
    if not os.path.exists(source):
        source = os.path.join(ROOT, "data", "sessions", args.session + ".session")
    path = os.path.join(work, args.session + "-again.session")
    with open(source) as original, open(path, "w") as again:
        again.writelines(line for line in original if not line.startswith("#! store"))
    return path


def play_again(args, data_dir, script, frames):
    """The session played again on the store in data_dir, against the server: (the run, the prizes it paid)."""
    command = host_command(args, data_dir, ["--quiet", "--no-snapshots", "--report-paid", "--script", script,
                                            "--max-frames", str(2 * frames + 2000)], True)
    command[command.index(os.path.join(ROOT, "data", "sessions", args.session + ".session"))] = script
    run = subprocess.run(command, capture_output=True, text=True)
    return run, paid(run.stdout)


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


def window_kill_frames(pending, frames):
    """The kills between an owe and the files written after it, at most WINDOW_KILLS of them, spread."""
    pending = [f + WINDOW_SLACK for f in pending if 1 < f + WINDOW_SLACK < frames]
    if len(pending) <= WINDOW_KILLS:
        return pending
    return [pending[round(i * (len(pending) - 1) / (WINDOW_KILLS - 1))] for i in range(WINDOW_KILLS)]


def draw_kill_frames(draw, kills, frames, changes, windows, taken=()):
    """Most kills inside the owed windows and at the frames around each change of what is owed, the rest from
    the whole session; every frame from 1 to frames - 1, none twice and none of taken."""
    everything = range(1, frames)
    edges = {f + d for f, _ in changes for d in (-1, 0, 1)} & set(everything)
    inside = {f for start, end in windows for f in range(start, end)} & set(everything)
    taken = set(taken)
    chosen = set(taken)

    def take(pool, count):
        left = sorted(set(pool) - chosen)
        chosen.update(draw.sample(left, max(0, min(count, len(left)))))

    def picked():
        return len(chosen) - len(taken)

    kills = max(0, min(kills, frames - 1 - len(taken)))
    aimed = round(kills * AIMED_SHARE) if windows else 0
    take(edges, aimed // 2)
    take(inside, aimed - picked())
    take(edges, aimed - picked())
    take(everything, kills - picked())
    return sorted(chosen - set(taken))


class Kill:
    """What one kill found: fault (None when the check held), whether a prize was owed at the kill, whether the
    session ended before the frame (nothing killed), and the seconds of the killed run and of the relaunch (with
    the play of the session again after it, for a kill between an owe and its file)."""

    def __init__(self, frame, plays_on=False):
        self.frame = frame
        self.plays_on = plays_on
        self.fault = None
        self.owed = False
        self.ended_before = False
        self.run_seconds = 0.0
        self.relaunch_seconds = 0.0


def timed_run(command):
    start = time.monotonic()
    run = subprocess.run(command, capture_output=True, text=True)
    return run, time.monotonic() - start


def kill_once(args, work, full, frame, plays_on, baseline):
    kill = Kill(frame, plays_on)
    data_dir = os.path.join(work, f"kill-{frame}")
    try:
        check_kill(args, work, full, data_dir, kill, baseline)
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return kill


def check_kill(args, work, full, data_dir, kill, baseline):
    frame = kill.frame
    held = ["--kill-holds-writes", str(2 * WINDOW_SLACK + 1)] if kill.plays_on else []
    run, kill.run_seconds = timed_run(host_command(
        args, data_dir, session_args(args) + ["--kill-at-frame", str(frame), "--report-paid"] + held, True))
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
        host_command(args, data_dir, ["--kill-at-frame", str(RELAUNCH_FRAMES), "--report-paid"], False))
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
    paid_counts = added(paid(run.stdout), paid(again.stdout))
    expected_paid = full.paid
    if kill.plays_on:
        start = time.monotonic()
        play, played = play_again(args, data_dir, replay_script(args, work), full.frames)
        kill.relaunch_seconds += time.monotonic() - start
        if not SUMMARY.search(play.stdout):
            faults.append(f"the session played again did not end (exit {play.returncode})")
        paid_counts = added(paid_counts, played)
        expected_paid = baseline
    for name, times in sorted(paid_counts.items()):
        if times > expected_paid.get(name, 0):
            faults.append(f"{name} paid {times} times over the killed run, the relaunch"
                          + (" and the session played again" if kill.plays_on else "")
                          + f" (without the kill: {expected_paid.get(name, 0)})")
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
        full = full_run(args, work)
        frames, changes = full.frames, full.changes
        windows = owed_windows(changes, frames)
        window_frames = window_kill_frames(full.pending, frames)
        baseline = full.paid
        if window_frames:
            # What the full run and the same play again after it pay: the most a killed run may.
            play, played = play_again(args, os.path.join(work, "full"), replay_script(args, work), frames)
            if not SUMMARY.search(play.stdout):
                sys.exit(f"kill_test: the session {args.session} played again did not end ({play.returncode})\n"
                         f"{play.stdout[-2000:]}")
            baseline = added(full.paid, played)
        full_seconds = time.monotonic() - started
        kill_frames = [(f, True) for f in window_frames] + [
            (f, False) for f in draw_kill_frames(random.Random(args.seed), args.kills - len(window_frames), frames,
                                                 changes, windows, window_frames)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            kills = list(pool.map(lambda k: kill_once(args, work, full, k[0], k[1], baseline), kill_frames))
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
          f"(the full run owed one at {foreseen} of their frames), "
          f"{sum(1 for kill in run if kill.plays_on)} between an owe and its file ({len(full.pending)} such frames), "
          f"{len(faults)} faults"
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
