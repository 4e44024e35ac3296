# Cross build for 32-bit x86 with Debian's cross compiler; the tests run on
# this machine's kernel directly. Libraries come from Debian's i386
# packages (multiarch). The top-level build keeps double arithmetic in SSE
# registers there, so that every double rounds as binary64.
set(ftoc_cross i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FTOC_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
