# Cross build for 32-bit ARM, hard float, with Debian's cross compiler; the
# tests run under qemu's user-mode emulator. Libraries come from Debian's
# armhf packages (multiarch). long double is binary64 here, narrower than
# the extended format, and there is no 128-bit integer: the software type
# takes its portable paths, bit counting included.
set(ftoc_cross arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(FTOC_DEBIAN_ARCH armhf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
