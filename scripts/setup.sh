#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need; with --arm64 also those of the
# arm64 cross build (scripts/cross-arm64.sh): the cross compiler, the emulator that runs its tests, and the arm64
# multiarch -dev packages of every library CMakeLists.txt finds (the header-only ones are the same for every
# architecture and come from the plain list), and the arm64 C and C++ run-time libraries the emulated tests load.
# Then unpacks Debian's source package of cpp-httplib, of the installed libcpp-httplib-dev's version and with
# Debian's patches applied, into build/deps/cpp-httplib-<version>/: the tests' local game server compiles it from
# its full header (that package's header holds the declarations only). The source is fetched with a private apt
# state under build/deps/apt and a deb-src list made from the machine's own sources; the system's apt
# configuration is left untouched.
# Idempotent: prints nothing and touches nothing when all of them are present.
set -euo pipefail
QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev llvm
  libcurl4-openssl-dev libssl-dev ca-certificates
  rapidjson-dev nlohmann-json3-dev libjsoncpp-dev
  libboost-dev libboost-date-time-dev
  libbox2d-dev libsqlite3-dev libxxhash-dev libpugixml-dev libcjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev dpkg-dev libbsd-dev
  libpng-dev libjpeg-dev libfreetype-dev libcairo2-dev zlib1g-dev libzip-dev libsndfile1-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core python3-cairo wamerican graphviz clang-format faketime tzdata
  openjdk-17-jdk-headless
)

ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user libc6:arm64 libstdc++6:arm64
  libcurl4-openssl-dev:arm64 libssl-dev:arm64 libjsoncpp-dev:arm64
  libboost-dev:arm64 libboost-date-time-dev:arm64
  libbox2d-dev:arm64 libsqlite3-dev:arm64 libxxhash-dev:arm64 libpugixml-dev:arm64 libcjson-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libcpp-httplib-dev:arm64 libbsd-dev:arm64
  libpng-dev:arm64 libjpeg-dev:arm64 libfreetype-dev:arm64 libcairo2-dev:arm64 zlib1g-dev:arm64 libzip-dev:arm64 libsndfile1-dev:arm64
  libegl-dev:arm64 libgles-dev:arm64
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
wanted=("${PACKAGES[@]}")
add_arch=0
if [ "${1:-}" = "--arm64" ]; then
  wanted+=("${ARM64_PACKAGES[@]}")
  # The arm64 packages are only known to apt once the architecture is added (and the lists fetched again).
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then add_arch=1; fi
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$add_arch" = 1 ]; then
    echo "setup: adding the arm64 architecture"
    $SUDO dpkg --add-architecture arm64
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# cpp-httplib's source, in the folder CMakeLists.txt looks in (QX_HTTPLIB_SOURCE_DIR) by default.
httplib_version="$(dpkg-query -W -f='${Version}\n' libcpp-httplib-dev | sed -n 1p)"
deps="$QX_ROOT/build/deps"
httplib_dir="$deps/cpp-httplib-$httplib_version"
[ -f "$httplib_dir/httplib.h" ] && exit 0

echo "setup: fetching Debian's source of cpp-httplib $httplib_version into $httplib_dir"
apt_dir="$deps/apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/work"
# deb-src entries for the distribution's own suites (<codename>, <codename>-updates, -security, ...) of the
# machine's sources, one-line (sources.list) and deb822 (*.sources) alike; other archives may have no sources.
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
suite_re="^${codename}(-[a-z-]+)?$"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk -v re="$suite_re" '$1 == "deb" {
      i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) ~ re) { $1 = "deb-src"; print } }' "$f"
done >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v re="$suite_re" 'BEGIN { RS = ""; ORS = "\n\n" } {
      n = split($0, lines, "\n"); keep = 0
      for (i = 1; i <= n; i++) if (lines[i] ~ /^Suites:/) {
        m = split(substr(lines[i], 8), suites, " "); for (j = 1; j <= m; j++) if (suites[j] ~ re) keep = 1 }
      if (!keep) next
      out = ""
      for (i = 1; i <= n; i++) out = out (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i]) (i < n ? "\n" : "")
      print out }' "$f"
done >"$apt_dir/sources.list.d/debian.sources"
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User="$(id -un)")
log="$apt_dir/log"
fail() {
  cat "$log" >&2
  echo "setup: could not fetch Debian's source package cpp-httplib $httplib_version ($1; apt's output above)" >&2
  exit 1
}
apt-get "${apt_options[@]}" update >"$log" 2>&1 || fail "apt-get update"
(cd "$apt_dir/work" && apt-get "${apt_options[@]}" source "cpp-httplib=$httplib_version") >>"$log" 2>&1 ||
  fail "apt-get source"
unpacked="$(find "$apt_dir/work" -mindepth 2 -maxdepth 2 -name httplib.h -printf '%h\n' | sed -n 1p)"
[ -n "$unpacked" ] || fail "no httplib.h in the unpacked source"
# Moved into place whole, so that an interrupted run leaves no folder without its patches.
rm -rf "$httplib_dir"
mv "$unpacked" "$httplib_dir"
rm -rf "$apt_dir"
