#!/usr/bin/env bash
# Set-up if needed, build, and run the main job: the game, headless, in the default scripted session.
#   scripts/run.sh [--with-test-server] [--out DIR] [--build DIR] [--no-build] [host options...]
# --with-test-server plays the session against the local test game server (build/release/
# quorvex_test_server, on 127.0.0.1 with a free port, canned replies for the endpoints the game calls; a
# session's "#! test-server" line gives the server's options); the server stops when the session ends and its
# log goes to out/session/test-server.log. A session with a "#! test-server" line gets the server without it
# (unless --server names one).
# Other arguments go to the host (see `quorvex_host --help`); a --script among them plays that session instead
# of the default one, e.g.
#   scripts/run.sh --script data/sessions/lobby-popups.session
# Every run is a new installation: it starts from an output folder holding nothing of an earlier run's (the
# player's store, the Java half's external-storage and cache folders, the snapshots, the logs, the sound).
# --out DIR plays into DIR instead of out/session; --build DIR takes the programs from that tree instead of
# build/release; --no-build skips the set-up and the build and plays with the programs the tree holds.
# The console shows the session: its steps, each spin, the snapshots written and the summary; the default
# session's run (no --script) then one line of each machine's math report. The game's log goes to
# out/session/game.log; --verbose shows it on the console too.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
with_server=0 build=1 scripted=0 server_given=0
BUILD_DIR="$QX_ROOT/build/release"
OUT_DIR="$QX_ROOT/out/session"
script="$QX_ROOT/data/sessions/default.session"
args=()
value() {
  if [ "$2" -lt 2 ]; then
    echo "run.sh: $1 needs a value" >&2
    exit 2
  fi
}
while [ $# -gt 0 ]; do
  case "$1" in
    --with-test-server) with_server=1 ;;
    --no-build) build=0 ;;
    --out) value "$1" $#; OUT_DIR="$2"; shift ;;
    --build) value "$1" $#; BUILD_DIR="$2"; shift ;;
    --script) value "$1" $#; script="$2" scripted=1; args+=("$1" "$2"); shift ;;
    --server) server_given=1; args+=("$1") ;;
    *) args+=("$1") ;;
  esac
  shift
done
set -- ${args[@]+"${args[@]}"}
if [ "$build" = 1 ]; then
  qx_setup
  # Only the two programs the session runs; scripts/test.sh builds the rest of this tree.
  qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ ! -f "$script" ]; then
  echo "run.sh: no session $script" >&2
  exit 2
fi
if [ "$with_server" = 0 ] && [ "$server_given" = 0 ] && grep -qE '^#! test-server( |$)' "$script"; then
  echo "run.sh: $script asks for the test game server (its \"#! test-server\" line): playing against it"
  with_server=1
fi
# Each run is a new installation (the session expects the first-run wallet, or, with a "#! store FILE" line,
# the host writes that returning player's store first): nothing of the last run stays. The Java half's
# stand-ins keep the store's backup and the player's level in data-external (a later launch that finds a
# higher level there than in its new store asks the player to connect and restore it), and data-cache is the
# cache folder; the snapshots, the logs and the sound of the last run go too, so the folder shows only this
# run's.
rm -rf "$OUT_DIR/data" "$OUT_DIR/data-external" "$OUT_DIR/data-cache"
mkdir -p "$OUT_DIR"
rm -f "$OUT_DIR"/*.png "$OUT_DIR"/*.txt "$OUT_DIR"/*.wav "$OUT_DIR"/explore.session "$OUT_DIR"/test-server.log \
  "$OUT_DIR"/game.log
host=("$BUILD_DIR/quorvex_host" --package "$QX_ROOT/data" --data-dir "$OUT_DIR/data"
  --snapshots "$OUT_DIR" --game-log "$OUT_DIR/game.log" --script "$QX_ROOT/data/sessions/default.session")
status=0
if [ "$with_server" = 0 ]; then
  "${host[@]}" "$@" || status=$?
else
  # The host takes the last --script it is given: one among the arguments wins over the default.
  "$QX_ROOT/scripts/with_test_server.sh" "$BUILD_DIR/quorvex_test_server" "$OUT_DIR/test-server.log" "$script" -- \
    "${host[@]}" "$@" || status=$?
fi
# The default session's run ends with what the retro machine and the three grid machines return, played headless
# on a scratch store (a few seconds each; a grid machine's report counts rounds, a paid spin with the free spins it
# wins), one line each; `quorvex_host --math-report TAG --spins N --seed S` prints a machine's whole report.
if [ "$scripted" = 0 ]; then
  echo "math reports (return to player with its 95% half width; headless, on a scratch store):"
  math_report() {
    "$BUILD_DIR/quorvex_host" --package "$QX_ROOT/data" --math-report "$1" --spins "$2" --seed "$3" --math-report-line
  }
  math_report red_yellow_blue 200000 20261226 || status=$?
  math_report dragon_match 200000 20261229 || status=$?
  math_report christmas_2015_match 200000 20261230 || status=$?
  math_report gears_of_fortune 100000 20261229 || status=$?
fi
exit "$status"
