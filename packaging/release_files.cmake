# What a stand-alone download carries beside the program (FTOC_RELEASE_FILES,
# the release presets): its debug file and the notices of the libraries
# linked into it. Included by tarball.cmake and windows.cmake once they
# have named the download (CPACK_PACKAGE_FILE_NAME).
#
# ftoc is compiled with debug information, its source paths relative to
# the top of the tree, so that two checkouts in two places, or the source
# tarball unpacked anywhere, give the same bytes; it is linked with a link
# map. After the link its debugging sections go to
# CPACK_PACKAGE_FILE_NAME.debug (ftoc-VERSION-linux-ARCH.debug,
# ftoc-VERSION-win64.debug) beside it, compressed where objcopy can
# compress them (ELF, not PE), and the program keeps a .gnu_debuglink
# that names that file with its CRC. The link map names every archive
# member and object file that the link took: the notices are made from
# it (packaging/third-party-notices).
if(NOT FTOC_RELEASE_FILES)
  return()
endif()
set(FTOC_DEBUG_FILE ${CPACK_PACKAGE_FILE_NAME}.debug)
target_compile_options(ftoc_code_rules INTERFACE -g -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
target_link_options(ftoc PRIVATE LINKER:-Map=${CMAKE_BINARY_DIR}/ftoc.map)
if(WIN32)
  # objcopy would write the time it runs into the PE header: time 0, as
  # the link leaves it.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  set(compressed "")
  set(strip --strip-all)
else()
  set(objcopy ${CMAKE_OBJCOPY})
  set(compressed --compress-debug-sections=zlib)
  set(strip "")  # CPack strips the packed copy; the build's keeps its symbols
endif()
add_custom_command(TARGET ftoc POST_BUILD
  COMMAND ${objcopy} --only-keep-debug ${compressed} $<TARGET_FILE_NAME:ftoc> ${FTOC_DEBUG_FILE}
  COMMAND ${objcopy} ${strip} --add-gnu-debuglink=${FTOC_DEBUG_FILE} $<TARGET_FILE_NAME:ftoc>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:ftoc>
  BYPRODUCTS ${CMAKE_BINARY_DIR}/${FTOC_DEBUG_FILE}
  COMMENT "Moving ftoc's debugging sections to ${FTOC_DEBUG_FILE}"
  VERBATIM)

# The notices, from the link map, with the licences as the Debian packages
# that hold each library give them; in the zip a Windows text file, with
# CR LF line ends, as its README.txt and LICENSE.txt. Made when the
# download's files are installed (FTOC_NOTICES_CODE, for install(CODE)),
# so that building the program needs none of dpkg's tools.
if(WIN32)
  set(FTOC_NOTICES ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
  set(line_ends --crlf)
else()
  set(FTOC_NOTICES ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES)
  set(line_ends "")
endif()
set(FTOC_NOTICES_CODE "execute_process(COMMAND")
foreach(argument ${PROJECT_SOURCE_DIR}/packaging/third-party-notices ${line_ends} ${CMAKE_BINARY_DIR}/ftoc.map
                 ${CPACK_PACKAGE_FILE_NAME} ftoc-${PROJECT_VERSION} ${FTOC_NOTICES})
  string(APPEND FTOC_NOTICES_CODE " \"${argument}\"")
endforeach()
string(APPEND FTOC_NOTICES_CODE " COMMAND_ERROR_IS_FATAL ANY)")
