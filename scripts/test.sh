#!/usr/bin/env bash
# Set-up if needed, build, and run every test: the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the tests that need a plain build (the real-JVM test).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup

ASAN_DIR="$QX_ROOT/build/asan"
PLAIN_DIR="$QX_ROOT/build/release"
qx_build "$ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF
qx_build "$PLAIN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$QX_ROOT/scripts/lsan.supp:print_suppressions=0"
jobs="$(nproc)"
echo "== unit tests (sanitizers)"
ctest --test-dir "$ASAN_DIR" -j "$jobs" --output-on-failure --timeout 300
echo "== tests that need a plain build"
ctest --test-dir "$PLAIN_DIR" -j "$jobs" --output-on-failure --timeout 300 -L plain
echo "== all tests passed"
