# The Windows download: `cpack --preset windows` after the windows build
# zips one folder, ftoc-VERSION-win64/, with ftoc.exe (stripped), a
# README.txt and the LICENSE.txt, both with the CR LF line ends of a
# Windows text file: the files that `cmake --install` installs, byte for
# byte.
install(TARGETS ftoc RUNTIME DESTINATION .)
# Linked stripped, so that the build's ftoc.exe is the one installed and
# zipped: a strip afterwards would write the time it ran into the PE header.
target_link_options(ftoc PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)

# The version information that the file's properties show.
enable_language(RC)
if(NOT PROJECT_VERSION_PATCH)
  set(PROJECT_VERSION_PATCH 0)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/ftoc.rc.in ftoc.rc @ONLY)
target_sources(ftoc PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ftoc.rc)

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

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ftoc-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
