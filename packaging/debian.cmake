# The Debian package: `cpack --preset deb` after the deb build (deb-ARCH
# for another target) packs what `cmake --install` installs, under /usr,
# as ftoc_VERSION_ARCH.deb, and the program's debug symbols as
# ftoc-dbgsym_VERSION_ARCH.ddeb. The version is the project's. The deb
# builds link the C and C++ libraries dynamically, as Debian asks, with
# dpkg-buildflags' flags for the target.
install(TARGETS ftoc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page, its template with the version and the release date filled in.
configure_file(man/ftoc.1.in ftoc.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ftoc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file in Debian's machine-readable form, its license text
# the LICENSE's, each line indented and each empty one a lone dot.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines EXCLUDE REGEX "^Copyright ")
set(license_text "")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    if(license_text STREQUAL "")
      continue()  # the empty line after the copyright notice
    endif()
    set(line ".")
  endif()
  string(APPEND license_text " ${line}\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ftoc

Files: *
Copyright: ${FTOC_COPYRIGHT_YEARS_HOLDER}
License: Expat
${license_text}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
# The summary line is the project's description.
set(CPACK_PACKAGE_DESCRIPTION "ftoc asks for one temperature in degrees Fahrenheit, reads one decimal
number from standard input, converts it to degrees Celsius in 80-bit
extended precision, rounded once to binary64, shows the result with six
significant digits and waits for one key press on the terminal. Standard
input and output may be files or pipes; without a controlling terminal it
does not wait.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The target's architecture, in Debian's words, whichever machine builds.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FTOC_DEBIAN_ARCH})
# Linked dynamically, the package names the libraries it needs, as
# dpkg-shlibdeps finds them for the target; a static build needs nothing
# at run time.
if(NOT FTOC_STATIC OR FTOC_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A target whose libraries cannot be installed beside this machine's:
  # they are unpacked into the build directory instead, where
  # dpkg-shlibdeps reads them as packages being built (linked into its
  # debian/ folder when the package is made, packaging/debian_runtime.cmake).
  if(FTOC_DEB_RUNTIME_PACKAGES)
    include(${PROJECT_SOURCE_DIR}/cmake/debian_packages.cmake)
    ftoc_unpack_debian_packages(${CMAKE_BINARY_DIR}/runtime ${FTOC_DEB_RUNTIME_PACKAGES})
    set(CPACK_FTOC_RUNTIME_DIR ${CMAKE_BINARY_DIR}/runtime)
  endif()
  # And the debug symbols beside it, as ftoc-dbgsym_VERSION_ARCH.ddeb: the
  # program's debugging sections under the build ID that the stripped
  # program in the .deb carries, compressed. CPack strips the program
  # itself, with the target's tools, through a wrapper of objcopy that
  # compresses the file it keeps before the program's debug link takes
  # its CRC.
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/objcopy_compressed.in objcopy-compressed @ONLY)
  set(CPACK_OBJCOPY_EXECUTABLE ${CMAKE_CURRENT_BINARY_DIR}/objcopy-compressed)
  set(CPACK_READELF_EXECUTABLE ${CMAKE_READELF})
else()
  set(CPACK_STRIP_FILES ON)
endif()
