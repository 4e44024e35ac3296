# The Windows download: `cpack --preset windows` after the windows build
# zips one folder, ftoc-VERSION-win64/, with ftoc.exe (stripped), a
# README.txt, the LICENSE.txt and, from a release preset,
# THIRD-PARTY-NOTICES.txt (packaging/release_files.cmake), each with the
# CR LF line ends of a Windows text file: the files that `cmake --install`
# installs, byte for byte.
install(TARGETS ftoc RUNTIME DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ftoc-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(${CMAKE_CURRENT_LIST_DIR}/release_files.cmake)
if(FTOC_RELEASE_FILES)
  install(CODE "${FTOC_NOTICES_CODE}")
  install(FILES ${FTOC_NOTICES} DESTINATION .)
else()
  # Linked stripped, so that the build's ftoc.exe is the one installed and
  # zipped: a strip afterwards would write the time it ran into the PE
  # header (release_files.cmake strips with time 0).
  target_link_options(ftoc PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
endif()
# The version of Windows that the program needs, in the PE header: Vista
# (6.0), the first with GetTickCount64, which it imports; the linker's
# default (5.2) names one it cannot start on. It runs in a Remote Desktop
# session as it does on the console, so it asks for no compatibility
# shims there (TERMINAL_SERVER_AWARE).
target_link_options(ftoc PRIVATE LINKER:--major-subsystem-version=6,--minor-subsystem-version=0
                                 LINKER:--major-os-version=6,--minor-os-version=0 LINKER:--tsaware)

# The version information that the file's properties show, and the
# application manifest (packaging/ftoc.manifest.in).
enable_language(RC)
if(NOT PROJECT_VERSION_PATCH)
  set(PROJECT_VERSION_PATCH 0)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/ftoc.manifest.in ftoc.manifest @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ftoc.rc.in ftoc.rc @ONLY)
target_sources(ftoc PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ftoc.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/ftoc.rc PROPERTIES
                            OBJECT_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/ftoc.manifest)

foreach(text README LICENSE)
  if(text STREQUAL README)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in README.lf @ONLY)
    file(READ ${CMAKE_CURRENT_BINARY_DIR}/README.lf content)
  else()
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE content)
  endif()
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${text}.txt "${content}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${text}.txt DESTINATION .)
endforeach()

# Programs of this build start under wine, in the build's own prefix: the
# tests' and, in tools/check-package, the zipped ftoc.exe.
configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY)

