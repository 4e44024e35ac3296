# The Debian package: `cpack -G DEB` in the build directory packs what
# `cmake --install` installs, under /usr, as ftoc_VERSION_ARCH.deb. The
# version is the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "The ftoc developers <ftoc@example.org>")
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
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
# Linked statically, ftoc needs nothing at run time; linked dynamically, the
# package names the libraries it needs.
if(NOT FTOC_STATIC OR FTOC_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
