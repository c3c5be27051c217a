# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 multiarch -dev packages
# (scripts/cross-arm64.sh installs both). The libraries and their CMake and pkg-config files live under
# /usr/lib/aarch64-linux-gnu, the headers under /usr/include (shared by every architecture) and
# /usr/include/aarch64-linux-gnu. The test binaries run under qemu-aarch64 on the arm64 multiarch C library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross compiler's own root first, then the shared /usr whose lib/aarch64-linux-gnu holds the multiarch
# packages. Programs (python, the host's tools) are the build machine's; libraries, headers and package files
# must come from the arm64 side, which CMAKE_LIBRARY_ARCHITECTURE picks inside /usr.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files only (never the build machine's x86-64 ones).
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for aarch64")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# ctest (and the gtest listing at test time) runs every test program through the emulator, on the multiarch
# loader and C library (/lib/ld-linux-aarch64.so.1 of libc6:arm64). Not on the cross compiler's root
# (-L /usr/aarch64-linux-gnu): its loader comes from another build of the C library than the multiarch one that
# the machine's loader cache hands it, and the two together hang in the first thread start.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
