# Cross build for 64-bit RISC-V (lp64d) with Debian's cross compiler, with
# a binary128 long double (so the software extended type); the tests run
# under qemu's user-mode emulator. Debian 12 has no riscv64 archive: the C
# and C++ libraries are the cross compiler's own (libc6-riscv64-cross),
# GoogleTest is built from its sources, and there is no MPFR or GMP, so the
# suites that judge against them are left out (FTOC_TEST_MPFR, set by the
# preset).
set(ftoc_cross riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_LIBRARY_ARCHITECTURE riscv64-linux-gnu)
set(FTOC_DEBIAN_ARCH riscv64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
