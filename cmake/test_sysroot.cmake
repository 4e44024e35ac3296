# Unpacks the Debian packages FTOC_TEST_SYSROOT_PACKAGES (static libraries
# and headers for the tests) into a sysroot in the build directory, once,
# and points pkg-config there. Sets FTOC_TEST_SYSROOT.
set(FTOC_TEST_SYSROOT ${CMAKE_BINARY_DIR}/test-sysroot)
set(unpacked_list ${FTOC_TEST_SYSROOT}/packages)
if(EXISTS ${unpacked_list})
  file(READ ${unpacked_list} unpacked)
endif()
if(NOT unpacked STREQUAL "${FTOC_TEST_SYSROOT_PACKAGES}")
  message(STATUS "Unpacking ${FTOC_TEST_SYSROOT_PACKAGES} into ${FTOC_TEST_SYSROOT}")
  file(REMOVE_RECURSE ${FTOC_TEST_SYSROOT})
  file(MAKE_DIRECTORY ${FTOC_TEST_SYSROOT}/debs)
  execute_process(COMMAND apt-get download ${FTOC_TEST_SYSROOT_PACKAGES}
                  WORKING_DIRECTORY ${FTOC_TEST_SYSROOT}/debs
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "apt-get download ${FTOC_TEST_SYSROOT_PACKAGES} failed (is the architecture added "
                        "and the package list updated? tools/install-deps does both):\n${errors}")
  endif()
  file(GLOB debs ${FTOC_TEST_SYSROOT}/debs/*.deb)
  foreach(deb IN LISTS debs)
    execute_process(COMMAND dpkg-deb -x ${deb} ${FTOC_TEST_SYSROOT} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
    endif()
  endforeach()
  file(WRITE ${unpacked_list} "${FTOC_TEST_SYSROOT_PACKAGES}")
endif()
# The packages' .pc files name /usr; pkg-config puts the sysroot before it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${FTOC_TEST_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${FTOC_TEST_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
