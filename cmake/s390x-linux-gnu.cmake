# Cross build for s390x, big-endian and with a binary128 long double (so
# the software extended type), with Debian's cross compiler; the tests run
# under qemu's user-mode emulator. GoogleTest comes from Debian's s390x
# package; MPFR and GMP, whose s390x packages cannot be installed beside
# this libc, are unpacked from theirs into the build directory. So are the
# C and C++ libraries themselves for the Debian package, which dpkg-shlibdeps
# reads for its Depends and qemu runs its program with.
set(ftoc_cross s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(FTOC_DEBIAN_ARCH s390x)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
set(FTOC_TEST_SYSROOT_PACKAGES libmpfr-dev:s390x libgmp-dev:s390x)
set(FTOC_DEB_RUNTIME_PACKAGES libc6:s390x libstdc++6:s390x libgcc-s1:s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
