# Read by cpack before each package it makes.
#
# Every time stamp in a package (the archive members, the changelog's
# date) is SOURCE_DATE_EPOCH. Unset, it is the time of the checkout's last
# commit, or outside a git checkout the release date beside the version in
# CMakeLists.txt: the same sources then give the same package.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch ${CPACK_FTOC_RELEASE_EPOCH})
  # The tree's own checkout, not one that an unpacked release sits in.
  execute_process(COMMAND git -C "${CPACK_FTOC_SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE checkout OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result ERROR_QUIET)
  file(REAL_PATH "${CPACK_FTOC_SOURCE_DIR}" top)
  if(result EQUAL 0 AND checkout STREQUAL top)
    execute_process(COMMAND git -C "${CPACK_FTOC_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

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
