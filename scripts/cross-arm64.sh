#!/usr/bin/env bash
# Builds the shared library and the engine, data and stage unit tests for 64-bit ARM Linux (aarch64-linux-gnu)
# with Debian's cross compiler and the arm64 multiarch packages, then runs those tests under qemu-aarch64. The
# phone's ABI differs from the desktop's where a test can see it: plain char is unsigned, long double is 128 bits,
# and the compiler fuses a multiply and an add into one rounding unless told not to.
#
# usage: scripts/cross-arm64.sh [test_engine|test_data|test_stage ...]   (default: all three)
# Installs what it needs on its first run (scripts/setup.sh --arm64), configures build/arm64 once
# (cmake/aarch64-linux-gnu.cmake), builds with at most QX_ARM64_JOBS jobs (4) and runs as many test cases at once,
# each in its own emulator with the working folder and environment that ctest gives it. The last line is
# "arm64: N passed, M failed"; the output of a failed case is shown, and every case's result is in
# build/arm64/test-logs/results.txt.
set -euo pipefail
QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Configure finds jni.h in the build machine's JDK: the header is the same for every Linux architecture.
export JAVA_HOME="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
[ -d "$JAVA_HOME" ] || export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64

ARM_DIR="$QX_ROOT/build/arm64"
jobs="${QX_ARM64_JOBS:-4}"
# A case that hangs under the emulator fails after this many seconds.
limit="${QX_ARM64_TIMEOUT:-300}"
tests=("$@")
[ ${#tests[@]} -gt 0 ] || tests=(test_engine test_data test_stage)
for t in "${tests[@]}"; do
  case "$t" in
    test_engine | test_data | test_stage) ;;
    *) echo "cross-arm64: unknown test binary $t (test_engine, test_data or test_stage)" >&2; exit 2 ;;
  esac
done

start=$SECONDS
"$QX_ROOT/scripts/setup.sh" --arm64
setup_s=$((SECONDS - start))

start=$SECONDS
if [ ! -f "$ARM_DIR/build.ninja" ]; then
  cmake -S "$QX_ROOT" -B "$ARM_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$QX_ROOT/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$ARM_DIR" -j "$jobs" --target quorvex "${tests[@]}"
build_s=$((SECONDS - start))
readelf -h "$ARM_DIR/libquorvex.so" | grep -q "AArch64" || {
  echo "cross-arm64: $ARM_DIR/libquorvex.so is not an aarch64 library" >&2
  exit 1
}

# The emulator runs the programs on the multiarch loader and libraries (libc6:arm64 and the rest under
# /usr/lib/aarch64-linux-gnu), as a Debian arm64 machine would. The cross compiler's root
# (QEMU_LD_PREFIX=/usr/aarch64-linux-gnu) holds a loader of another build of the C library, which the machine's
# loader cache pairs with the multiarch libc: that pair hangs in the first thread start.
export QEMU_LD_PREFIX=/
export QX_SOURCE_DIR="$QX_ROOT"
logs="$ARM_DIR/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# Cases that fork a child and kill it: qemu-user aborts in a child forked while the parent's threads run
# ("qemu_plugin_vcpu_init_hook: assertion failed"), so they are left to the native trees, which run them all.
excluded=(
  KeyValueStoreTest.FlushedWritesSurviveKillNine
  KeyValueStoreTest.ATornRecordAtTheEndOfARedoLogIsDroppedAndTheOnesBeforeItKept
  KeyValueStoreTest.AFlushAfterACheckpointThatEmptiedTheCurrentLogSurvivesAKill
  KeyValueStoreTest.AnAtomicWriteLandsWholeOrLeavesTheOldValues
  KeyValueStoreDamageTest.DamagedFileIsMovedAsideAndAFreshOneHoldsWhatStillReads
  WalletDurabilityTest.SetterValuesSurviveAKillRightAfterTheyReturn
)
printf '%s\n' "${excluded[@]}" >"$logs/excluded.txt"

# Each case in an emulator of its own, as ctest runs them: in the build folder, with QX_SOURCE_DIR, one process
# per case (QX_ARM64_JOBS at once), so that no case sees what another left behind.
list_cases() {
  (cd "$ARM_DIR" && qemu-aarch64 "./$1" --gtest_list_tests) |
    awk '/^[^ ]/ { suite = $1 } /^  / && $1 !~ /^DISABLED_/ && suite !~ /^DISABLED_/ { print suite $1 }'
}
run_case() {
  local out="$logs/$1.${2//\//_}.txt"
  if (cd "$ARM_DIR" && timeout --foreground "$limit" qemu-aarch64 "./$1" --gtest_filter="$2" >"$out" 2>&1); then
    rm -f "$out"
    echo "passed $1 $2"
  else
    echo "failed $1 $2"
  fi
}
export -f run_case
export ARM_DIR logs limit
start=$SECONDS
for t in "${tests[@]}"; do
  list_cases "$t" | grep -vxF -f "$logs/excluded.txt" | sed "s/^/$t /"
done | xargs -P "$jobs" -n 2 bash -c 'run_case "$@"' _ >"$logs/results.txt"
test_s=$((SECONDS - start))

while read -r _ binary name; do
  echo "== arm64: $binary $name failed, its output:"
  cat "$logs/$binary.${name//\//_}.txt" || true
done < <(grep '^failed' "$logs/results.txt" || true)
passed=$(grep -c '^passed' "$logs/results.txt" || true)
failed=$(grep -c '^failed' "$logs/results.txt" || true)
echo "== arm64 ${tests[*]}: set-up ${setup_s} s, build ${build_s} s, tests ${test_s} s (${#excluded[@]} fork-and-kill cases left to the native trees)"
echo "arm64: $passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
