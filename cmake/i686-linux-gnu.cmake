# Cross build for 32-bit x86 with Debian's cross compiler; the tests run on
# this machine's kernel directly. Libraries come from Debian's i386
# packages (multiarch). The top-level build keeps double arithmetic in SSE
# registers there, so that every double rounds as binary64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Everything static, like the other cross builds.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
