# What every cross build with one of Debian's cross compilers shares. The
# toolchain file that includes this sets ftoc_cross (the compilers' prefix),
# CMAKE_SYSTEM_PROCESSOR, CMAKE_LIBRARY_ARCHITECTURE (the multiarch folder),
# FTOC_DEBIAN_ARCH (the target in Debian's words, for its packages) and,
# where the tests need an emulator, CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ftoc_cross}-gcc)
set(CMAKE_CXX_COMPILER ${ftoc_cross}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The target's libraries from its multiarch packages, unless they are
# unpacked into the build directory instead (test_sysroot.cmake).
if(NOT FTOC_TEST_SYSROOT_PACKAGES)
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
endif()
# Everything static, so that the emulator needs no target loader or
# libraries; a Debian package's ftoc is linked dynamically all the same
# (cmake/hardening.cmake).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
