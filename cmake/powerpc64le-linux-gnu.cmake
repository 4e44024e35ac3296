# Cross build for 64-bit POWER, little-endian, with Debian's cross compiler;
# the tests run under qemu's user-mode emulator. Libraries come from
# Debian's ppc64el packages (multiarch). long double is the double-double
# format there (two binary64 values, 106 bits, binary64's exponent range),
# narrower than the extended format at both ends of its range.
set(ftoc_cross powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)
set(FTOC_DEBIAN_ARCH ppc64el)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
