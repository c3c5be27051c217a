#!/usr/bin/env bash
# Runs a host command against the local test game server: starts the server (on 127.0.0.1 with a free port,
# its log in SERVER_LOG), runs the command with --server and the server's address added, stops the server
# and prints what the game asked that stayed unanswered. Used by run.sh and by the ctest of a session that
# needs the server.
#   scripts/with_test_server.sh SERVER SERVER_LOG SESSION_SCRIPT -- HOST [host arguments...]
# A session script names the server's options on a line of its own, "#! test-server OPTIONS" (the options
# quorvex_test_server takes, e.g. --offers); without one the server is the quiet one.
set -euo pipefail
server_bin="$1" server_log="$2" script="$3"
shift 3
[ "${1:-}" = "--" ] && shift
server_args=()
if [ -f "$script" ]; then
  while read -r -a words; do
    server_args+=("${words[@]:2}")
  done < <(grep -E '^#! test-server( |$)' "$script" || true)
fi

# The server reads its standard input only to notice it closing: it ends with this script, whatever happens.
coproc TEST_SERVER { exec "$server_bin" ${server_args[@]+"${server_args[@]}"} 2>"$server_log"; }
server_pid=$TEST_SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
port=""
read -r -t 10 port <&"${TEST_SERVER[0]}" || true
if ! [[ "$port" =~ ^[0-9]+$ ]]; then
  echo "with_test_server.sh: the test game server did not start (see $server_log)" >&2
  exit 1
fi
echo "test game server: http://127.0.0.1:$port/mobile/ ${server_args[*]+${server_args[*]} }(log: $server_log)"
rc=0
"$@" --server "http://127.0.0.1:$port/mobile/" || rc=$?
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
trap - EXIT
# What the game asked and what stayed unanswered.
grep -E "requests to|404" "$server_log" | sed 's/^quorvex_test_server: /test game server: /' || true
exit "$rc"
