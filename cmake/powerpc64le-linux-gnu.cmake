# Cross build for 64-bit POWER, little-endian, with Debian's cross compiler;
# the tests run under qemu's user-mode emulator. Libraries come from
# Debian's ppc64el packages (multiarch). long double is the double-double
# format there (two binary64 values, 106 bits, binary64's exponent range),
# narrower than the extended format at both ends of its range.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_C_COMPILER powerpc64le-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/powerpc64le-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Everything static, so that the emulator needs no target loader or libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
