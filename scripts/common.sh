# Shared by run.sh, test.sh and fuzz.sh: set-up, configure and build one build tree.
# usage: qx_build <build-dir> <ninja targets, comma-separated> <cmake options...>
# A tree is configured once, with the options of its first build; later calls only build.
set -euo pipefail
QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export JAVA_HOME="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
[ -d "$JAVA_HOME" ] || export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
# ccache: the root CMakeLists.txt gives every compile its settings (paths hashed relative to the checkout, the
# build folder left out, a size above the default 5 GB), so builds started here and by hand share the cache.

qx_setup() {
  "$QX_ROOT/scripts/setup.sh"
}

qx_build() {
  local dir="$1" targets="$2"; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QX_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  local list=()
  IFS=, read -r -a list <<<"$targets"
  cmake --build "$dir" -j "$(nproc)" --target "${list[@]}"
}
