# The stand-alone download for Linux, the one for any distribution:
# `cpack --preset release` (release-ARCH for another processor) after that
# build packs one folder, ftoc-VERSION-linux-ARCH/, with ftoc (static,
# stripped), its manual page ftoc.1, a README, the LICENSE and, from a
# release preset, THIRD-PARTY-NOTICES (packaging/release_files.cmake), as
# ftoc-VERSION-linux-ARCH.tar.gz, ARCH in Debian's words. `cmake --install`
# lays out what it installs for a prefix (bin/, share/man/); the folder is
# an install component of its own, which only CPack installs.
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.in README @ONLY)
install(TARGETS ftoc RUNTIME DESTINATION . COMPONENT standalone EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ftoc.1 ${CMAKE_CURRENT_BINARY_DIR}/README ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT standalone EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME ftoc-${PROJECT_VERSION}-linux-${FTOC_DEBIAN_ARCH})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL standalone)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(${CMAKE_CURRENT_LIST_DIR}/release_files.cmake)
if(FTOC_RELEASE_FILES)
  install(CODE "${FTOC_NOTICES_CODE}" COMPONENT standalone EXCLUDE_FROM_ALL)
  install(FILES ${FTOC_NOTICES} DESTINATION . COMPONENT standalone EXCLUDE_FROM_ALL)
endif()
