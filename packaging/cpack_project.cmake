# Read by cpack before each package it makes.
#
# Every time stamp in a package (the archive members, the changelog's
# date) is the release date beside the version in CMakeLists.txt, the date
# the man page carries too: the same sources give the same package,
# whether they are a git checkout, the release's source tarball or a copy
# of either, and whenever they are built. An outside SOURCE_DATE_EPOCH
# does not move it: the date belongs to the release, not to the build.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_FTOC_RELEASE_EPOCH})

# A zip's times are local times: the builder's time zone would show in
# them.
set(ENV{TZ} UTC)

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_FTOC_PACKAGING_DIR}/debian_staging.cmake
                              ${CPACK_FTOC_PACKAGING_DIR}/staging.cmake
                              ${CPACK_FTOC_PACKAGING_DIR}/debian_runtime.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CPACK_FTOC_PACKAGING_DIR}/debian_archive.cmake)
  # dpkg-shlibdeps looks for the target's libraries, and their packages'
  # symbols, by the architecture of the host that the package is for.
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
else()
  set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_FTOC_PACKAGING_DIR}/staging.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CPACK_FTOC_PACKAGING_DIR}/archive.cmake)
endif()
