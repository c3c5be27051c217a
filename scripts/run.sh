#!/usr/bin/env bash
# Set-up if needed, build, and run the main job: the game, headless, in the default scripted session.
#   scripts/run.sh [--with-test-server] [host options...]
# --with-test-server plays the same session against the local test game server (build/release/
# quorvex_test_server, on 127.0.0.1 with a free port, canned replies for the endpoints the game calls); the
# server stops when the session ends and its log goes to out/session/test-server.log.
# Other arguments go to the host (see `quorvex_host --help`).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
with_server=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--with-test-server" ]; then with_server=1; else args+=("$arg"); fi
done
set -- ${args[@]+"${args[@]}"}
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
# Only the two programs the session runs; scripts/test.sh builds the rest of this tree.
qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo
OUT_DIR="$QX_ROOT/out/session"
# Each run is a new installation (the session expects the first-run wallet); the player's store of the last
# run stays in out/session/data until the next run.
rm -rf "$OUT_DIR/data"
mkdir -p "$OUT_DIR"
# The snapshots of the last run go too, so the folder shows only this session's.
rm -f "$OUT_DIR"/*.png "$OUT_DIR"/*.txt "$OUT_DIR"/test-server.log
host=("$BUILD_DIR/quorvex_host" --package "$QX_ROOT/data" --data-dir "$OUT_DIR/data"
  --snapshots "$OUT_DIR" --script "$QX_ROOT/data/sessions/default.session")
if [ "$with_server" = 0 ]; then
  exec "${host[@]}" "$@"
fi

# The server reads its standard input only to notice it closing: it ends with this script, whatever happens.
SERVER_LOG="$OUT_DIR/test-server.log"
coproc TEST_SERVER { exec "$BUILD_DIR/quorvex_test_server" 2>"$SERVER_LOG"; }
server_pid=$TEST_SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
port=""
read -r -t 10 port <&"${TEST_SERVER[0]}" || true
if ! [[ "$port" =~ ^[0-9]+$ ]]; then
  echo "run.sh: the test game server did not start (see $SERVER_LOG)" >&2
  exit 1
fi
echo "test game server: http://127.0.0.1:$port/mobile/ (log: $SERVER_LOG)"
rc=0
"${host[@]}" --server "http://127.0.0.1:$port/mobile/" "$@" || rc=$?
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
trap - EXIT
# What the game asked and what stayed unanswered.
grep -E "requests to|404" "$SERVER_LOG" | sed 's/^quorvex_test_server: /test game server: /' || true
exit "$rc"
