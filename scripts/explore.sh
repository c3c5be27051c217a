#!/usr/bin/env bash
# A sweep of the explorer (quorvex_host --explore, host/Explorer.h): every starting point, each for a number of
# seeds, offline and against the local test game server (with offers, frequent features and the machine
# packages), in parallel on all cores; then a table of starting point x mode x seeds run x stuck x crashed x
# failed x slowest frame, the replay of every run that did not pass, and the screens the runs reached against the
# catalogue (scripts/screen_catalogue.py: reached / total by kind, and the classes not reached that
# docs/unreachable-screens.txt does not list; a report only).
#   scripts/explore.sh [--seeds N] [--first-seed S] [--actions N] [--only NAME[,NAME...]] [--mode offline|server|both]
#                      [--jobs J] [--out DIR] [--no-build]
# Defaults: 3 seeds from 1, 2000 actions, every starting point, both modes, all cores, out/explore. A run that
# fails plays again exactly from its replay:
#   build/release/quorvex_host --seed S --script out/explore/MODE/NAME/seed_S/explore.session --data-dir /tmp/x
# (a server run through scripts/with_test_server.sh, which reads the server's options from the replay).
# A run that fails keeps its whole folder (OUT/MODE/NAME/seed_S/: the game's writable folder data/ with the
# packages it downloaded, data-cache, data-external, snapshots, out.txt, err.txt, test-server.log). A run that
# passes (rc 0, its EXPLORE line with stuck=0 failed=0, no crash in its output) keeps, as soon as it ends, only
# what the table and scripts/explore_cover.py read: rc, screens-seen.txt, explore.session, server.session and
# out.txt's summary lines (EXPLORE, SUMMARY, money and the test server's tally), a few dozen KB a run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# QX_EXPLORE_BUILD: another build tree's host and server (with --no-build).
BUILD_DIR="${QX_EXPLORE_BUILD:-$QX_ROOT/build/release}"
HOST="$BUILD_DIR/quorvex_host"
SERVER="$BUILD_DIR/quorvex_test_server"

# What the output of a run that crashed holds, and of one that got stuck.
CRASHED='AddressSanitizer|LeakSanitizer|runtime error:|Segmentation|Aborted'
STUCK='explore: stuck'

# One run (the sweep calls the script again for each): MODE NAME SEED ACTIONS DIR.
if [ "${1:-}" = "--one" ]; then
  mode="$2" name="$3" seed="$4" actions="$5" dir="$6"
  rm -rf "$dir"
  mkdir -p "$dir"
  # A bound on the whole run's frames: about 75 frames an action, so a run that never ends is cut.
  host_args=(--quiet --seed "$seed" --max-frames "$((actions * 400 + 20000))" --package "$QX_ROOT/data"
    --data-dir "$dir/data" --snapshots "$dir" --explore "$actions" --explore-from "$name" --screens-seen "$dir/screens-seen.txt")
  rc=0
  if [ "$mode" = server ]; then
    # The server's options follow the seed, as the player does, unless the start has its own
    # (quorvex_host --explore-server-options).
    server_options="$("$HOST" --seed "$seed" --explore-from "$name" --explore-server-options)"
    printf '#! test-server %s\n' "$server_options" >"$dir/server.session"
    "$QX_ROOT/scripts/with_test_server.sh" "$SERVER" "$dir/test-server.log" "$dir/server.session" -- \
      "$HOST" "${host_args[@]}" --test-server-options "$server_options" >"$dir/out.txt" 2>"$dir/err.txt" || rc=$?
  else
    "$HOST" "${host_args[@]}" >"$dir/out.txt" 2>"$dir/err.txt" || rc=$?
  fi
  echo "$rc" >"$dir/rc"
  if [ "$rc" = 0 ] && grep -qE '^EXPLORE: .* stuck=0 failed=0 ' "$dir/out.txt" &&
    ! grep -qE "$CRASHED|$STUCK" "$dir/out.txt" "$dir/err.txt"; then
    grep -E '^(EXPLORE|SUMMARY|money|test game server): ' "$dir/out.txt" >"$dir/summary.txt" || true
    mv "$dir/summary.txt" "$dir/out.txt"
    find "$dir" -mindepth 1 -maxdepth 1 ! -name rc ! -name out.txt ! -name screens-seen.txt \
      ! -name explore.session ! -name server.session -exec rm -rf {} +
  fi
  exit 0
fi

seeds=3 first_seed=1 actions=2000 only="" mode=both jobs="$(nproc)" out="$QX_ROOT/out/explore" build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --first-seed) first_seed="$2"; shift 2 ;;
    --actions) actions="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --mode) mode="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
case "$mode" in offline | server | both) ;; *) echo "explore.sh: --mode is offline, server or both" >&2; exit 2 ;; esac

if [ "$build" = 1 ]; then
  qx_setup >/dev/null
  qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

# The runs: MODE NAME SEED, one a line.
runs="$(mktemp)"
trap 'rm -f "$runs"' EXIT
while read -r name needs _; do
  if [ -n "$only" ] && ! [[ ",$only," == *",$name,"* ]]; then continue; fi
  for m in offline server; do
    [ "$mode" = both ] || [ "$mode" = "$m" ] || continue
    [ "$m" = offline ] && [ "$needs" = server ] && continue
    for ((s = first_seed; s < first_seed + seeds; ++s)); do echo "$m $name $s"; done
  done
done < <("$HOST" --list-explore-starts) >"$runs"
total="$(wc -l <"$runs")"
if [ "$total" = 0 ]; then
  echo "explore.sh: no starting point matches '$only' (see quorvex_host --list-explore-starts)" >&2
  exit 2
fi
echo "== explore: $total runs of $actions actions on $jobs cores (out: $out)"
start=$SECONDS
# shellcheck disable=SC2016
awk -v a="$actions" -v o="$out" '{print $1, $2, $3, a, o}' "$runs" |
  xargs -P "$jobs" -L 1 sh -c '"$0" --one "$1" "$2" "$3" "$4" "$5/$1/$2/seed_$3"' "$0" || true
echo "== explore: done in $((SECONDS - start)) s"

# The table, and what did not pass.
failed_runs=0
printf '%-50s %-8s %5s %5s %7s %6s %9s\n' "starting point" mode seeds stuck crashed failed "slowest ms"
while read -r m name; do
  n=0 stuck=0 crashed=0 failed=0 slowest=0
  for dir in "$out/$m/$name"/seed_*; do
    [ -f "$dir/rc" ] || continue
    s="${dir##*seed_}"
    if [ "$s" -lt "$first_seed" ] || [ "$s" -ge "$((first_seed + seeds))" ]; then continue; fi
    n=$((n + 1))
    rc="$(cat "$dir/rc")"
    ms="$(sed -n 's/^EXPLORE: .*longest-frame-ms=\([0-9.]*\).*/\1/p' "$dir/out.txt" | tail -1)"
    [ -n "$ms" ] && slowest="$(awk -v a="$slowest" -v b="$ms" 'BEGIN { print (b > a ? b : a) }')"
    what=""
    # (A run that passed has no err.txt left.)
    if [ "$rc" -ge 128 ] || grep -sqE "$CRASHED" "$dir/err.txt"; then
      crashed=$((crashed + 1)) what=crashed
    elif grep -sq "$STUCK" "$dir/out.txt" "$dir/err.txt"; then
      stuck=$((stuck + 1)) what=stuck
    elif [ "$rc" != 0 ]; then
      failed=$((failed + 1)) what=failed
    fi
    if [ -n "$what" ]; then
      failed_runs=$((failed_runs + 1))
      first="$(cat "$dir/out.txt" "$dir/err.txt" | grep -m1 -E "FAILED:|Sanitizer|runtime error" | cut -c1-400 || true)"
      [ "$what" = stuck ] && first="$(cat "$dir/out.txt" "$dir/err.txt" | grep -m1 "$STUCK" | cut -c1-400 || true)"
      echo "$what $m $name seed $s: $first" >>"$runs.fail"
      echo "  replay: $dir/explore.session" >>"$runs.fail"
    fi
  done
  printf '%-50s %-8s %5d %5d %7d %6d %9s\n' "$name" "$m" "$n" "$stuck" "$crashed" "$failed" "$slowest"
done < <(awk '{print $1, $2}' "$runs" | uniq)
# The screens reached, over the runs of this sweep.
seen_files=()
while read -r m name s; do
  [ -f "$out/$m/$name/seed_$s/screens-seen.txt" ] && seen_files+=("$out/$m/$name/seed_$s/screens-seen.txt")
done <"$runs"
python3 "$QX_ROOT/scripts/screen_catalogue.py" --report "${seen_files[@]}"
if [ -f "$runs.fail" ]; then
  echo "== runs that did not pass"
  cat "$runs.fail"
  rm -f "$runs.fail"
fi
[ "$failed_runs" = 0 ]
