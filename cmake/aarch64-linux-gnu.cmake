# Cross build for 64-bit ARM with Debian's cross compiler; the tests run
# under qemu's user-mode emulator. Libraries come from Debian's arm64
# packages (multiarch).
set(ftoc_cross aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(FTOC_DEBIAN_ARCH arm64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
