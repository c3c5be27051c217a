#!/usr/bin/env bash
# Set-up if needed, build, and run every test: the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that need a plain build (the real-JVM test), and the executor and
# network tests (test_net alone, to keep CI short) under ThreadSanitizer, then every fuzz target for 20 s.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup

ASAN_DIR="$QX_ROOT/build/asan"
PLAIN_DIR="$QX_ROOT/build/release"
TSAN_DIR="$QX_ROOT/build/tsan"
qx_build "$ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF
qx_build "$PLAIN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ ! -f "$TSAN_DIR/build.ninja" ]; then
  cmake -S "$QX_ROOT" -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TSAN=ON \
    -DQX_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$TSAN_DIR" -j "$(nproc)" --target test_net

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$QX_ROOT/scripts/lsan.supp:print_suppressions=0"
jobs="$(nproc)"
echo "== unit tests (sanitizers)"
ctest --test-dir "$ASAN_DIR" -j "$jobs" --output-on-failure --timeout 300
echo "== tests that need a plain build"
ctest --test-dir "$PLAIN_DIR" -j "$jobs" --output-on-failure --timeout 300 -L plain
echo "== executor and network tests (ThreadSanitizer)"
# ThreadSanitizer cannot map its shadow memory under a high address-space randomisation: run the
# binary without it when the machine allows that.
tsan_run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then tsan_run=(setarch "$(uname -m)" -R); fi
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${tsan_run[@]}" "$TSAN_DIR/test_net" --gtest_brief=1
echo "== fuzz targets (libFuzzer, 20 s each)"
fuzz_start=$SECONDS
"$QX_ROOT/scripts/fuzz.sh" 20
echo "== fuzz step took $((SECONDS - fuzz_start)) s"
echo "== all tests passed"
