#!/usr/bin/env bash
# Set-up if needed, build, and run the main job: the game, headless, in the default scripted session.
#   scripts/run.sh [--with-test-server] [host options...]
# --with-test-server plays the session against the local test game server (build/release/
# quorvex_test_server, on 127.0.0.1 with a free port, canned replies for the endpoints the game calls; a
# session's "#! test-server" line gives the server's options); the server stops when the session ends and its
# log goes to out/session/test-server.log.
# Other arguments go to the host (see `quorvex_host --help`); a --script among them plays that session instead
# of the default one, e.g.
#   scripts/run.sh --with-test-server --script data/sessions/lobby-popups.session
# The console shows the session: its steps, each spin, the snapshots written and the summary, then one line of
# each machine's math report. The game's log goes to out/session/game.log; --verbose shows it on the console too.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
with_server=0
args=()
script="$QX_ROOT/data/sessions/default.session"
next_is_script=0
for arg in "$@"; do
  if [ "$next_is_script" = 1 ]; then script="$arg"; next_is_script=0; fi
  if [ "$arg" = "--with-test-server" ]; then with_server=1; else args+=("$arg"); fi
  if [ "$arg" = "--script" ]; then next_is_script=1; fi
done
set -- ${args[@]+"${args[@]}"}
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
# Only the two programs the session runs; scripts/test.sh builds the rest of this tree.
qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo
OUT_DIR="$QX_ROOT/out/session"
# Each run is a new installation (the session expects the first-run wallet, or, with a "#! store FILE" line,
# the host writes that returning player's store first); the player's store of the last run stays in
# out/session/data until the next run.
rm -rf "$OUT_DIR/data"
mkdir -p "$OUT_DIR"
# The snapshots of the last run go too, so the folder shows only this session's.
rm -f "$OUT_DIR"/*.png "$OUT_DIR"/*.txt "$OUT_DIR"/test-server.log "$OUT_DIR"/game.log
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
# The run ends with what the retro machine and the two grid machines return, played headless on a scratch store
# (a few seconds each; a grid machine's report counts rounds, a paid spin with the free spins it wins), one line
# each; `quorvex_host --math-report TAG --spins N --seed S` prints a machine's whole report.
echo "math reports (return to player with its 95% half width; headless, on a scratch store):"
math_report() {
  "$BUILD_DIR/quorvex_host" --package "$QX_ROOT/data" --math-report "$1" --spins "$2" --seed "$3" --math-report-line
}
math_report red_yellow_blue 200000 20261226 || status=$?
math_report dragon_match 200000 20261229 || status=$?
math_report christmas_2015_match 200000 20261230 || status=$?
math_report gears_of_fortune 100000 20261229 || status=$?
exit "$status"
