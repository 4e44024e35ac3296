# The compiler and linker flags that harden the programs of a Linux build,
# in one place, added to the usage requirements of ftoc_code_rules, and
# how ftoc itself is linked.
#
# FTOC_DPKG_BUILDFLAGS: the flags are Debian's own, from dpkg-buildflags
# for the target with every hardening feature on and large-file support
# (64-bit file offsets on the 32-bit targets), as a Debian package is
# built, with the stack-clash probes and control-flow protection that it
# leaves out. Otherwise, unless the build is instrumented (sanitizers,
# fuzzing): a stack protector, stack-clash probes, control-flow protection
# where the processor has it, fortified library calls, and read-only
# relocations bound at start. A stand-alone ftoc (FTOC_STATIC) is
# static-pie where the C library has the start file for it, and plain
# static elsewhere.
#
# Sets FTOC_LINK to what the ftoc of this build is: static-pie, static or
# dynamic (empty on Windows, and in an instrumented build), and
# FTOC_LINK_OPTIONS to the options of its stand-alone link.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

set(FTOC_LINK "")
set(FTOC_LINK_OPTIONS "")
if(WIN32)
  # The PE header's link time, and with it the checksum, would make two
  # links of the same sources differ.
  target_link_options(ftoc_code_rules INTERFACE LINKER:--no-insert-timestamp)
  return()
endif()
if(FTOC_SANITIZE OR FTOC_FUZZ)
  return()
endif()

# The cross toolchain files link every program statically, for the
# emulator; -static-pie cannot be combined with -static (the static start
# files are not position-independent), and a Debian package's ftoc is
# dynamic, so ftoc's link says for itself how it is static, and the tests
# add -static themselves.
separate_arguments(linker_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
list(REMOVE_ITEM linker_flags -static)
list(JOIN linker_flags " " CMAKE_EXE_LINKER_FLAGS)

# Each flag that this compiler takes: -fcf-protection is x86's,
# -mbranch-protection ARM's 64-bit one; any other a compiler refuses is
# named here and left out.
set(hardening_flags -fstack-protector-strong -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|x86_64|AMD64|amd64)$")
  list(APPEND hardening_flags -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND hardening_flags -mbranch-protection=standard)
endif()

# Debian's MIPS C library marks its start files as needing an executable
# stack (the floating-point emulation of old kernels ran code there), and
# the linker would give ftoc one; nothing in it runs code on the stack.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
  target_link_options(ftoc_code_rules INTERFACE LINKER:-z,noexecstack)
endif()

if(FTOC_DPKG_BUILDFLAGS)
  # Run from the top of the tree, so that its -ffile-prefix-map takes this
  # tree's path out of what the compiler records: two checkouts in two
  # places then build the same bytes. The target's flags, in a cross build
  # as in a native one: dpkg-buildflags asks for the host architecture.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all future=+lfs"
                            DEB_HOST_ARCH=${FTOC_DEBIAN_ARCH} dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (Debian's dpkg-dev has it)")
    endif()
    message(STATUS "dpkg-buildflags ${kind} for ${FTOC_DEBIAN_ARCH}: ${flags}")
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      target_link_options(ftoc_code_rules INTERFACE ${flags})
    else()
      target_compile_options(ftoc_code_rules INTERFACE ${flags})
      # Debian 12's dpkg-buildflags gives neither the stack-clash probes
      # nor the control-flow protection, even with every hardening feature
      # on: what it leaves out of the list above is added below.
      list(REMOVE_ITEM hardening_flags ${flags})
    endif()
  endforeach()
endif()

foreach(flag IN LISTS hardening_flags)
  string(MAKE_C_IDENTIFIER "FTOC_CXX_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    target_compile_options(ftoc_code_rules INTERFACE ${flag})
  else()
    message(STATUS "Hardening: ${CMAKE_CXX_COMPILER} does not take ${flag}")
  endif()
endforeach()
if(FTOC_DPKG_BUILDFLAGS)
  set(FTOC_LINK dynamic)
  return()
endif()

# The fortified calls need the optimiser's view of object sizes.
target_compile_options(ftoc_code_rules INTERFACE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
target_link_options(ftoc_code_rules INTERFACE LINKER:-z,relro,-z,now)

if(NOT FTOC_STATIC)
  set(FTOC_LINK dynamic)
  return()
endif()

# static-pie needs the C library's self-relocating start file (rcrt1.o),
# which some of Debian's C libraries (s390x, armhf, ppc64el) do not ship:
# tried, not assumed.
set(CMAKE_REQUIRED_FLAGS -fPIE)
check_linker_flag(CXX -static-pie FTOC_LINKS_STATIC_PIE)
unset(CMAKE_REQUIRED_FLAGS)
if(FTOC_LINKS_STATIC_PIE)
  set(FTOC_LINK static-pie)
  target_compile_options(ftoc_code_rules INTERFACE -fPIE)
  set(FTOC_LINK_OPTIONS -static-pie)
  # Relative relocations packed into a bitmap: start-up applies them in a
  # fraction of the work. A linker that lacks it only warns, so warnings
  # are fatal in the trial.
  check_linker_flag(CXX "LINKER:--fatal-warnings,-z,pack-relative-relocs" FTOC_LINKER_PACKS_RELOCS)
  if(FTOC_LINKER_PACKS_RELOCS)
    list(APPEND FTOC_LINK_OPTIONS LINKER:-z,pack-relative-relocs)
  else()
    message(STATUS "Hardening: the linker cannot pack relative relocations")
  endif()
else()
  set(FTOC_LINK static)
  set(FTOC_LINK_OPTIONS -static)
  message(STATUS "Hardening: ${CMAKE_CXX_COMPILER} cannot link static-pie; ftoc is static, not PIE")
endif()
