# Cross build for 64-bit MIPS, little-endian, n64 ABI, with Debian's cross
# compiler, with a binary128 long double (so the software extended type);
# the tests run under qemu's user-mode emulator. GoogleTest comes from
# Debian's mips64el package; MPFR and GMP, whose mips64el packages cannot
# be installed beside this libc, are unpacked from theirs into the build
# directory, and so are the C and C++ libraries themselves for the Debian
# package, as for s390x.
set(ftoc_cross mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(CMAKE_LIBRARY_ARCHITECTURE mips64el-linux-gnuabi64)
set(FTOC_DEBIAN_ARCH mips64el)
# Debian's baseline processor, MIPS64 release 2: qemu's default model, a
# 5KEf, keeps the floating-point flags that the program clears.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64el -cpu MIPS64R2-generic)
set(FTOC_TEST_SYSROOT_PACKAGES libmpfr-dev:mips64el libgmp-dev:mips64el)
set(FTOC_DEB_RUNTIME_PACKAGES libc6:mips64el libstdc++6:mips64el libgcc-s1:mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
