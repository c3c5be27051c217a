#!/usr/bin/env python3
"""A session draws and stores the same whatever the real date, hour and zone.

Each named session is played twice as a new installation, as scripts/refresh_snapshots.sh plays it (against the
test game server where its "#! test-server" line asks for one, else offline): once as the machine's clock reads,
and once through libfaketime's faketime, which makes the system's clock of the host and of the server it talks
to read another date and hour (--date), in another zone (--zone). The host's calendar starts on the same day
either way, so the two runs must print the same console and write the same snapshots (pictures and scene
trees) byte for byte, and leave the same values in the player's store and the same files beside it.
  scripts/real_clock_test.py [--build build/release] [--work DIR] [--session default] [--session ...]
                             [--date "2031-03-09 23:59:10"] [--zone Pacific/Kiritimati]
It prints "REAL CLOCK: N sessions, M differences" at the end, and before it a "DIFFERENT: ..." line for each
difference. faketime is the Debian package of that name (scripts/setup.sh installs it).
"""
import argparse
import os
import re
import shutil
import sqlite3
import subprocess
import sys

from replay_test import compare, files_compared, report

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STORE = "UserDefault.sqlite"
# Offline, the game's requests fail as the workers get to them, and it logs each failure as it comes: the count
# of its log's lines follows the workers' timing there, run to run.
LOG_LINES = re.compile(r" log-lines=[0-9]+")
# The purchase ledger's rows are keyed by the order of each purchase, which the host's stand-in of the store
# numbers by the real clock: unique across runs, so that a returning player's purchase is never taken for one
# an earlier run delivered. Nothing draws them.
LEDGER = "purchase_ledger_"


def run(build, folder, script, prefix, environment):
    """Plays the script into folder as the snapshot refresh does, after the command prefix; the console (offline,
    without the summary's count of log lines)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    host = [os.path.join(build, "quorvex_host"), "--quiet", "--package", os.path.join(ROOT, "data"), "--data-dir",
            os.path.join(folder, "data"), "--snapshots", folder, "--max-frames", "400000", "--script", script]
    with open(script) as f:
        online = any(line.startswith("#! test-server") for line in f)
    if online:
        host = [os.path.join(ROOT, "scripts", "with_test_server.sh"), os.path.join(build, "quorvex_test_server"),
                os.path.join(folder, "test-server.log"), script, "--"] + host
    done = subprocess.run(prefix + host, capture_output=True, text=True, env=environment)
    console = done.stdout + done.stderr
    with open(os.path.join(folder, "console.txt"), "w") as f:
        f.write(console)
    return console if online else LOG_LINES.sub("", console)


def stored_values(data):
    """The store's rows but the purchase ledger's, key, type and value, the run's own folder in them written DATA
    (its files' keys name it, and the checksum of a row covers its key)."""
    path = os.path.join(data, STORE)
    if not os.path.exists(path):
        return []
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as store:
        rows = store.execute("SELECT key, type, value FROM kv ORDER BY key")
        return sorted(" ".join(str(v) for v in row).replace(data, "DATA") for row in rows
                      if not row[0].startswith(LEDGER))


def store_differences(name, a_data, b_data):
    """The store's values (its file's pages follow the writer's timing) and every other file beside it."""
    found = []
    a_values, b_values = stored_values(a_data), stored_values(b_data)
    if a_values != b_values:
        changed = sorted(set(a_values) ^ set(b_values))
        found.append(f"{name}: the store's values differ: {changed[:6]}")
    return found + files_compared(name, "stored file", a_data, stored_files(a_data), b_data, stored_files(b_data))


def stored_files(data):
    return sorted(f for f in os.listdir(data) if not f.startswith(STORE) and os.path.isfile(os.path.join(data, f)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--work", help="the runs' folders (default: BUILD/real-clock-test)")
    parser.add_argument("--session", action="append", help="a session of data/sessions/")
    parser.add_argument("--date", default="2031-03-09 23:59:10", help="what the shifted real clock reads at start")
    parser.add_argument("--zone", default="Pacific/Kiritimati", help="the shifted run's zone (TZ)")
    args = parser.parse_args()
    faketime = shutil.which("faketime")
    if not faketime:
        print("DIFFERENT: no faketime command to shift the real clock with (scripts/setup.sh installs it)")
        return 1
    sessions = args.session or ["default"]
    work = args.work or os.path.join(args.build, "real-clock-test")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shifted = dict(os.environ, TZ=args.zone, FAKETIME_DONT_FAKE_MONOTONIC="1")
    differences = []
    for name in sessions:
        script = os.path.join(ROOT, "data", "sessions", name + ".session")
        plain_folder, shifted_folder = os.path.join(work, name, "now"), os.path.join(work, name, "shifted")
        plain = run(args.build, plain_folder, script, [], None)
        moved = run(args.build, shifted_folder, script, [faketime, "-f", "@" + args.date], shifted)
        what = f"the session {name} now and at {args.date} in {args.zone}"
        for console, folder in ((plain, plain_folder), (moved, shifted_folder)):
            if not any(line.startswith("SUMMARY: ") and " failed=0 " in line for line in console.splitlines()):
                differences.append(f"{what}: the run in {folder} failed (see its console.txt)")
        differences += compare(what, plain_folder, plain, shifted_folder, moved, True)
        differences += store_differences(what, os.path.join(plain_folder, "data"), os.path.join(shifted_folder, "data"))
    return report(differences,
                  f"REAL CLOCK: {len(sessions)} sessions, {len(differences)} differences (the runs are in {work})")


if __name__ == "__main__":
    sys.exit(main())
