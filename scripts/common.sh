# Shared by run.sh, test.sh and fuzz.sh: set-up, configure and build one build tree.
# usage: qx_build <build-dir> <ninja targets, comma-separated> <cmake options...>
# A tree is configured once, with the options of its first build; later calls only build.
set -euo pipefail
QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export JAVA_HOME="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
[ -d "$JAVA_HOME" ] || export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
# ccache (the root CMakeLists.txt compiles through it) finds a file compiled in another checkout or tree of the
# same options, wherever the checkout is (CI's is a new one in a folder of its own): paths below the checkout are
# hashed relative to it, and the build folder is left out of the hash (the line tables then name the folder of the
# first compile). Its default size, 5 GB, holds fewer than the four trees of a test run.
export CCACHE_BASEDIR="$QX_ROOT"
export CCACHE_NOHASHDIR=true
if command -v ccache >/dev/null && [ -z "${CCACHE_MAXSIZE:-}" ] && [ "$(ccache --get-config max_size 2>/dev/null)" = 5.0G ]; then
  export CCACHE_MAXSIZE=20G
fi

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
