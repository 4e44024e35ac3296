# Unpacks the Debian packages FTOC_TEST_SYSROOT_PACKAGES (static libraries
# and headers for the tests) into a sysroot in the build directory, once,
# and points pkg-config there. Sets FTOC_TEST_SYSROOT.
include(${CMAKE_CURRENT_LIST_DIR}/debian_packages.cmake)
ftoc_unpack_debian_packages(${CMAKE_BINARY_DIR}/test-sysroot ${FTOC_TEST_SYSROOT_PACKAGES})
set(FTOC_TEST_SYSROOT ${CMAKE_BINARY_DIR}/test-sysroot/root)
# The packages' .pc files name /usr; pkg-config puts the sysroot before it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${FTOC_TEST_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${FTOC_TEST_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
