#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need; with --arm64 also those of the
# arm64 cross build (scripts/cross-arm64.sh): the cross compiler, the emulator that runs its tests, and the arm64
# multiarch -dev packages of every library CMakeLists.txt finds (the header-only ones are the same for every
# architecture and come from the plain list), and the arm64 C and C++ run-time libraries the emulated tests load.
# Idempotent: prints nothing and touches nothing when all of them are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev llvm
  libcurl4-openssl-dev libssl-dev ca-certificates
  rapidjson-dev nlohmann-json3-dev libjsoncpp-dev
  libboost-dev libboost-date-time-dev
  libbox2d-dev libsqlite3-dev libxxhash-dev libpugixml-dev libcjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libbsd-dev
  libpng-dev libjpeg-dev libfreetype-dev libcairo2-dev zlib1g-dev libzip-dev libsndfile1-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core python3-cairo wamerican graphviz clang-format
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
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$add_arch" = 1 ]; then
  echo "setup: adding the arm64 architecture"
  $SUDO dpkg --add-architecture arm64
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
