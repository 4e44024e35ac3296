# This machine's processor, with clang and the LLVM C++ library instead
# of the GNU one: the same entry and display plugged into another
# library's streams, number facets and sentry. Debian's GoogleTest is
# built against the GNU library, so the tests build their own from its
# sources.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
