# Shared by run.sh and test.sh: set-up, configure and build one build tree.
# usage: qx_build <build-dir> <cmake options...>
set -euo pipefail
QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export JAVA_HOME="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
[ -d "$JAVA_HOME" ] || export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64

qx_setup() {
  "$QX_ROOT/scripts/setup.sh"
}

qx_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QX_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}
