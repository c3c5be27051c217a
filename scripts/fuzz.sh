#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz, clang with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a bounded time, several at once, from its seeds in tests/fuzz/corpus/<target>/. Fails when
# any target finds a crash, a leak, a time-out or a sanitizer report; the input is kept under
# build/fuzz/artifacts/.
#
#   scripts/fuzz.sh                    every target for 20 s (CI)
#   scripts/fuzz.sh 600 spin_odds      one target (or several) for ten minutes
# QX_FUZZ_JOBS sets how many run at once (default: the number of cores, at most the number of targets).
# QX_FUZZ_BUILD_ONLY=1 builds the targets and runs none (scripts/test.sh builds them beside its other trees);
# QX_FUZZ_BUILD_JOBS sets the build's jobs (default: the number of cores).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The targets carry their own sanitizer options (halt on any report, the suppression files); the unit
# tests' options exported by test.sh must not replace them.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

seconds="${1:-20}"
shift || true

# Every reply handler names itself to ReplyReader ("Class::method"); each such name must be in the table of
# a fuzz target, so that no handler goes unfuzzed.
unfuzzed=()
while read -r where; do
  grep -qF "\"$where\"" "$QX_ROOT"/tests/fuzz/*Fuzz.cpp || unfuzzed+=("$where")
done < <(grep -rhoE --exclude='ReplyReader.*' 'ReplyReader::(read|readBody)\([^;]*"[A-Za-z_]+::[A-Za-z_]+"' "$QX_ROOT/Classes" |
  grep -oE '"[A-Za-z_]+::[A-Za-z_]+"' | tr -d '"' | sort -u)
if [ ${#unfuzzed[@]} -gt 0 ]; then
  echo "== reply handlers that no fuzz target reaches (add them to tests/fuzz/): ${unfuzzed[*]}"
  exit 1
fi
FUZZ_DIR="$QX_ROOT/build/fuzz"
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$QX_ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_FUZZ=ON \
    -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$FUZZ_DIR" -j "${QX_FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_targets
[ "${QX_FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$QX_ROOT"/tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
jobs="${QX_FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -gt ${#targets[@]} ] && jobs=${#targets[@]}

LOGS="$FUZZ_DIR/logs"
ARTIFACTS="$FUZZ_DIR/artifacts"
mkdir -p "$LOGS" "$ARTIFACTS"

run_one() {
  local name="$1" dict="$QX_ROOT/tests/fuzz/replies.dict"
  [ "$name" = plist ] && dict="$QX_ROOT/tests/fuzz/plist.dict"
  # New inputs go to the build tree's corpus; the seeds in the repository are only read.
  mkdir -p "$FUZZ_DIR/corpus/$name"
  "$FUZZ_DIR/fuzz_$name" -max_total_time="$seconds" -max_len=1048576 -timeout=30 -rss_limit_mb=2048 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$name-" \
    "$FUZZ_DIR/corpus/$name" "$QX_ROOT/tests/fuzz/corpus/$name" >"$LOGS/$name.log" 2>&1
  echo "$name $?" >"$LOGS/$name.status"
}
export -f run_one
export FUZZ_DIR QX_ROOT LOGS ARTIFACTS seconds

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
rm -f "$LOGS"/*.status
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
for name in "${targets[@]}"; do
  status="$(cut -d' ' -f2 "$LOGS/$name.status" 2>/dev/null || echo missing)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOGS/$name.log" | tail -1)"
  printf '   %-22s %10s runs  %s\n' "$name" "${runs:-?}" "$([ "$status" = 0 ] && echo ok || echo "FAILED ($status)")"
  # A sanitizer line without a failing exit would be a report that did not stop the run: count it too.
  if [ "$status" != 0 ] || grep -qE "ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:" "$LOGS/$name.log"; then
    failed=1
    echo "---- $name: $LOGS/$name.log"
    grep -E -A30 "ERROR:|runtime error:|Test unit written" "$LOGS/$name.log" | head -60
  fi
done
[ "$failed" = 0 ] || { echo "== fuzzing found a fault (inputs in $ARTIFACTS)"; exit 1; }
echo "== fuzzing found nothing"
