#!/usr/bin/env bash
# Set-up if needed, build, and run every test: the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (with the testers' debug tools built in), the same unit tests and those that need
# a plain build (the real-JVM tests, the main job's sessions) in the release tree (without the debug tools, as
# the game ships), the suites that start threads (engine, player data, shell, executor and network) under
# ThreadSanitizer, then every fuzz target for 20 s. Each tree builds only what it runs; the release tree also
# builds the benchmarks and runs each of them once, briefly, so that one that no longer compiles, hangs, crashes
# or reports an error fails the run (their speed is never checked here). The time of each phase is printed at
# the end, whether the run passes or not.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

phases=()
phase_start=$SECONDS
run_start=$SECONDS
# Closes the phase that is running under the given name.
phase_done() {
  phases+=("$1|$((SECONDS - phase_start))")
  phase_start=$SECONDS
}
print_phases() {
  local rc="$1"
  echo "== phase times"
  local entry
  for entry in ${phases[@]+"${phases[@]}"}; do
    printf '   %-44s %5d s\n' "${entry%|*}" "${entry##*|}"
  done
  printf '   %-44s %5d s\n' "total" "$((SECONDS - run_start))"
  # The build trees are the run's biggest use of disk: a full disk fails a link, so say what was left.
  echo "== free disk under the build trees: $(df -h --output=avail "$QX_ROOT" | tail -1 | tr -d ' ')"
  [ "$rc" = 0 ] || echo "== failed (exit $rc) after the phases above"
}
# The jobs started in the background, each its own process group: ended with the run, however it ends.
background_groups=()
end_run() {
  local rc=$?
  local group
  for group in ${background_groups[@]+"${background_groups[@]}"}; do kill -- "-$group" 2>/dev/null || kill "$group" 2>/dev/null || true; done
  print_phases "$rc"
}
trap end_run EXIT

qx_setup
phase_done "set-up"
jobs="$(nproc)"
# Jobs started in the background (each writes its output to its log): waited for, and their output shown,
# where their result is needed.
background_wait() {
  local name="$1" pid="$2" log="$3"
  if wait "$pid"; then
    [ "${4:-}" = quiet ] || cat "$log"
  else
    cat "$log"
    echo "== $name failed"
    exit 1
  fi
}
LOG_DIR="$QX_ROOT/build/test-logs"
mkdir -p "$LOG_DIR"
# The stand-in pictures of the package are what their script draws (about a minute of one core): checked
# beside the first build, its result looked at once that build is done.
setsid "$QX_ROOT/scripts/make_art.py" --check >"$LOG_DIR/make_art.txt" 2>&1 &
art_pid=$!
background_groups+=("$art_pid")
# The stand-in sounds of the package and their list in the manifest are what their script writes (seconds).
python3 "$QX_ROOT/scripts/make_sounds.py" --check
phase_done "check the generated sounds"
# The fuzz targets build from the start, at the lowest priority and half the jobs: a tree of their own (clang), on
# the cores that the builds' links and the tests' last long runs leave idle. Its phase is the wait for it.
QX_FUZZ_BUILD_ONLY=1 QX_FUZZ_BUILD_JOBS=$(((jobs + 1) / 2)) setsid nice -n 19 "$QX_ROOT/scripts/fuzz.sh" \
  >"$LOG_DIR/fuzz-build.txt" 2>&1 &
fuzz_build_pid=$!
background_groups+=("$fuzz_build_pid")
# The machine definitions are what their script writes for the factory's reel machines (a second).
python3 "$QX_ROOT/scripts/gen_stageinfo.py" --check
phase_done "check the generated machine definitions"
# The Halloween and space maps' challenges are what their script writes (a second).
python3 "$QX_ROOT/scripts/make_challenges.py" --check
phase_done "check the generated challenge maps"
# Game code takes the numbers of a reply or a stored text only through the reader's checked step (a second).
python3 "$QX_ROOT/scripts/reply_numbers.py"
phase_done "check the reads of reply numbers"
# The old forms that docs/architecture.md's one-way table names are no more than scripts/one-way-counts.txt
# allows (a few seconds).
python3 "$QX_ROOT/scripts/check_one_way.py"
phase_done "check the one way of each common thing"
# Every include points down the layer order of docs/architecture.md, or is a listed exception (a second).
python3 "$QX_ROOT/scripts/check_layers.py"
phase_done "check the layer order of the includes"
# Every C++ file is as clang-format writes it (a few seconds).
"$QX_ROOT/scripts/check_format.sh"
phase_done "check the format"

ASAN_DIR="$QX_ROOT/build/asan"
PLAIN_DIR="$QX_ROOT/build/release"
TSAN_DIR="$QX_ROOT/build/tsan"
# Each tree is built and its tests run before the next one is built. With QX_PRUNE_BUILD_TREES=1 (CI, whose
# checkout is new each time) a tree is removed once its tests have passed, so that the run needs the disk of
# its biggest tree rather than of all four.
prune_tree() {
  if [ "${QX_PRUNE_BUILD_TREES:-0}" = 1 ]; then rm -rf "$1"; fi
}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$QX_ROOT/scripts/lsan.supp:print_suppressions=0"
# A test binary runs as this many ctests, each a share of its cases in one process (see CMakeLists.txt).
shards=4

qx_build "$ASAN_DIR" quorvex_tests -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF -DQX_DEBUG_TOOLS=ON \
  -DQX_TEST_SHARDS=$shards
phase_done "build asan (tests)"
background_wait "the check of the generated pictures" "$art_pid" "$LOG_DIR/make_art.txt"
phase_done "check the pictures (beside the asan build)"
echo "== unit tests (sanitizers, debug tools on)"
ctest --test-dir "$ASAN_DIR" -j "$jobs" --output-on-failure --timeout 300
phase_done "run asan (ctest)"
prune_tree "$ASAN_DIR"

# The release tree runs each unit-test binary as one process, its cases in a shuffled order: a case that
# passes only after (or before) another one fails here. The seed changes from run to run and is printed; the
# same order comes back with QX_TEST_SEED=<seed> scripts/test.sh, or for one binary with
# ./test_<folder> --gtest_shuffle --gtest_random_seed=<seed>.
# A tree configured before with shards gets one shard a binary (its other options stay).
if [ -f "$PLAIN_DIR/CMakeCache.txt" ] && ! grep -q '^QX_TEST_SHARDS:STRING=1$' "$PLAIN_DIR/CMakeCache.txt"; then
  cmake -DQX_TEST_SHARDS=1 "$PLAIN_DIR" >/dev/null
fi
qx_build "$PLAIN_DIR" quorvex_tests,quorvex_bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TEST_SHARDS=1
shuffle_seed="${QX_TEST_SEED:-$((RANDOM % 99999 + 1))}"
phase_done "build release (tests, benchmarks)"
# The benchmarks run once each beside the tests (a hang, a crash or an error fails; no speed is checked, so
# the load of the tests changes nothing): mostly one core for about half a minute.
bench_log="$PLAIN_DIR/benchmarks-once.txt"
setsid timeout 600 "$PLAIN_DIR/quorvex_bench" --benchmark_min_time=0.01 >"$bench_log" 2>&1 &
bench_pid=$!
background_groups+=("$bench_pid")
echo "== unit tests (each binary in one shuffled order, seed $shuffle_seed) and the tests that need a plain build (release, debug tools off)"
if ! GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$shuffle_seed" ctest --test-dir "$PLAIN_DIR" -j "$jobs" --output-on-failure \
  --timeout 300; then
  echo "== the release tests failed with the cases shuffled by seed $shuffle_seed (QX_TEST_SEED=$shuffle_seed replays it)"
  exit 1
fi
phase_done "run release (ctest)"
echo "== benchmarks, each once and briefly (run beside the tests above)"
background_wait "the benchmarks' run" "$bench_pid" "$bench_log"
if grep -q "ERROR OCCURRED" "$bench_log"; then
  echo "== a benchmark reported an error (see above)"
  exit 1
fi
phase_done "run benchmarks (beside the release tests)"
prune_tree "$PLAIN_DIR"

# The suites whose code starts threads: the engine's (texture decoders, file writer, the store's writer), the
# player data's (the store under the wallet), the shell's (all of them at once) and the executor's and network's;
# then two of the host's sessions, every thread of the game at once: the default one offline (decoders, file
# writer, store) and the re-spin and retro one against the test server (the request hub's workers, downloads,
# unpacking). The other sessions run the same threads on other screens, at several times
# their plain cost each under ThreadSanitizer: they run in the sanitizer and release trees only.
tsan_suites=(test_engine test_data test_app test_net)
tsan_sessions=(session_default session_respin_retro)
qx_build "$TSAN_DIR" "$(IFS=,; echo "${tsan_suites[*]}"),quorvex_host,quorvex_test_server" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TSAN=ON -DQX_BUILD_BENCH=OFF -DQX_TEST_SHARDS=$shards
phase_done "build tsan (threaded suites, host, server)"
echo "== the suites that start threads and two sessions (ThreadSanitizer, no report allowed)"
# ThreadSanitizer cannot map its shadow memory under a high address-space randomisation: run the
# binaries without it when the machine allows that (the personality passes on to ctest's children).
tsan_run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then tsan_run=(setarch "$(uname -m)" -R); fi
tsan_tests="^(($(IFS='|'; echo "${tsan_suites[*]}"))_shard_[0-9]+|$(IFS='|'; echo "${tsan_sessions[*]}"))\$"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${tsan_run[@]}" ctest --test-dir "$TSAN_DIR" -j "$jobs" \
  -R "$tsan_tests" --output-on-failure --timeout 300
phase_done "run tsan (ctest)"
prune_tree "$TSAN_DIR"

background_wait "the fuzz targets' build" "$fuzz_build_pid" "$LOG_DIR/fuzz-build.txt" quiet
phase_done "build fuzz (what was left, beside the trees)"
echo "== fuzz targets (libFuzzer, 20 s each)"
"$QX_ROOT/scripts/fuzz.sh" 20
phase_done "run fuzz (20 s per target)"
echo "== all tests passed"
