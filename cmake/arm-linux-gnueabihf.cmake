# Cross build for 32-bit ARM, hard float, with Debian's cross compiler; the
# tests run under qemu's user-mode emulator. Libraries come from Debian's
# armhf packages (multiarch). long double is binary64 here, narrower than
# the extended format, and there is no 128-bit integer: the software type
# takes its portable paths, bit counting included.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
# Everything static, so that the emulator needs no target loader or libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
