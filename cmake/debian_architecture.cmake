# FTOC_DEBIAN_ARCH: the processor that a Linux build's programs run on, in
# Debian's words (amd64, arm64, armhf, i386, ppc64el, s390x), for the
# packages' names and labels and for dpkg's tools. A cross build's
# toolchain file names its target; a native build takes the host's, as
# dpkg names it, or outside Debian the processor's own name.
if(WIN32 OR FTOC_DEBIAN_ARCH)
  return()
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE FTOC_DEBIAN_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0 OR FTOC_DEBIAN_ARCH STREQUAL "")
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" FTOC_DEBIAN_ARCH)
endif()
