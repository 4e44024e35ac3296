# The Debian package: `cpack --preset deb` after the deb build packs what
# `cmake --install` installs, under /usr, as ftoc_VERSION_ARCH.deb. The
# version is the project's. The deb build links the C and C++ libraries
# dynamically, as Debian asks, with dpkg-buildflags' flags.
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
# dpkg names the building machine's architecture; a cross build names the
# target's, in Debian's words.
if(CMAKE_CROSSCOMPILING)
  set(debian_architectures "x86_64=amd64" "aarch64=arm64" "i686=i386" "i586=i386" "i386=i386" "s390x=s390x")
  foreach(pair IN LISTS debian_architectures)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 processor)
    if(processor STREQUAL CMAKE_SYSTEM_PROCESSOR)
      list(GET pair 1 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    endif()
  endforeach()
endif()
# Linked dynamically, the package names the libraries it needs, as
# dpkg-shlibdeps finds them; a static build needs nothing at run time.
if(NOT FTOC_STATIC OR FTOC_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
