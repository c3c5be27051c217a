#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: prints nothing and touches nothing when all of them are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev llvm
  libcurl4-openssl-dev libssl-dev ca-certificates
  rapidjson-dev nlohmann-json3-dev libjsoncpp-dev
  libboost-dev libboost-date-time-dev
  libbox2d-dev libsqlite3-dev libpugixml-dev libcjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libbsd-dev
  libpng-dev libjpeg-dev libfreetype-dev libcairo2-dev zlib1g-dev libzip-dev libsndfile1-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core python3-cairo wamerican graphviz clang-format
  openjdk-17-jdk-headless
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
