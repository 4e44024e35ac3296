#!/usr/bin/env bash
# Reads ftoc's ELF header, program headers and dynamic section and checks
# the hardening that its processor's toolchain can give it:
#
#   elf_hardening.sh READELF PROGRAM LINK
#
# LINK is how the build says it linked ftoc: static-pie, static (where the
# C library has no self-relocating start file) or dynamic; stand-alone
# takes static-pie or static from the processor's row. Every program
# has its relocated data read-only before main (a GNU_RELRO segment, over
# every GOT where the processor's linker can put it there, bound at start)
# and a stack that cannot be executed. A
# position-independent one is of type DYN, with PIE and NOW in FLAGS_1; a
# stand-alone one names no loader and no library. The control-flow marks
# (IBT, SHSTK, BTI) are not asked for: the C library's start files carry
# none, so the linker marks nothing, however the objects were compiled.
set -euo pipefail
readelf=$1 program=$2 link=$3

# One row for each processor: its machine as readelf names it, how a
# stand-alone ftoc is linked there, whether its linker packs relative
# relocations (DT_RELR), and whether GNU_RELRO covers the GOT: binutils
# 2.40 keeps the GOT of RISC-V and of MIPS beside the small data that the
# global pointer reaches, in the writable data after GNU_RELRO.
targets='
Advanced Micro Devices X86-64 | static-pie | packed | relro
Intel 80386                   | static-pie | packed | relro
AArch64                       | static-pie | -      | relro
IBM S/390                     | static     | -      | relro
ARM                           | static     | -      | relro
PowerPC64                     | static     | -      | relro
RISC-V                        | static     | -      | writable
MIPS R3000                    | static     | -      | writable
'

failed=0
fail() { echo "$program: $*" >&2; failed=1; }
header=$("$readelf" -hW "$program")
segments=$("$readelf" -lW "$program")
sections=$("$readelf" -SW "$program" | sed 's/^ *\[ *[0-9]*\] *//')
dynamic=$("$readelf" -dW "$program")

machine=$(sed -n 's/^ *Machine: *//p' <<<"$header")
row=$(awk -F' *[|] *' -v m="$machine" '$1 == m' <<<"$targets")
[ -n "$row" ] || { echo "$program: no row for machine '$machine' in $0" >&2; exit 1; }
IFS='|' read -r _ stand_alone relocations got <<<"${row// /}"
[ "$link" = stand-alone ] && link=$stand_alone

case $link in
static-pie | static)
    [ "$link" = "$stand_alone" ] || fail "linked $link, where its toolchain links $stand_alone"
    grep -q ' INTERP ' <<<"$segments" && fail "names a program loader"
    grep -q '(NEEDED)' <<<"$dynamic" && fail "needs shared libraries: $(grep '(NEEDED)' <<<"$dynamic")"
    ;;
dynamic)
    grep -q ' INTERP ' <<<"$segments" || fail "names no program loader"
    grep -q '(NEEDED)' <<<"$dynamic" || fail "needs no shared library"
    ;;
*) echo "$0: link '$link' is none of static-pie, static, dynamic" >&2; exit 2 ;;
esac

type=$(sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p' <<<"$header")
if [ "$link" = static ]; then
    [ "$type" = EXEC ] || fail "type $type, not EXEC"
    grep -q 'no dynamic section' <<<"$dynamic" || fail "has a dynamic section"
else
    [ "$type" = DYN ] || fail "type $type, not DYN"
    flags_1=$(sed -n 's/.*(FLAGS_1) *Flags: *//p' <<<"$dynamic")
    for flag in NOW PIE; do
        [[ " $flags_1 " == *" $flag "* ]] || fail "FLAGS_1 is '$flags_1', without $flag"
    done
    if [ "$link" = static-pie ] && [ "$relocations" = packed ]; then
        grep -q '(RELR)' <<<"$dynamic" || fail "relative relocations not packed (no DT_RELR)"
    fi
fi

# GNU_RELRO: offset, address, physical address, file size, memory size.
read -r _ _ relro_start _ _ relro_size _ <<<"$(grep -m1 ' GNU_RELRO ' <<<"$segments" || true)"
if [ -z "$relro_start" ]; then
    fail "no GNU_RELRO segment"
elif [ "$got" = relro ]; then
    # Every GOT, with binding at start: the IRELATIVE slots too.
    gots=$(awk '$1 ~ /^\.got/ { print $1, $3, $5 }' <<<"$sections")
    [ -n "$gots" ] || fail "no .got"
    while read -r name address size; do
        [ -n "$name" ] || continue
        ((16#$address >= relro_start && 16#$address + 16#$size <= relro_start + relro_size)) ||
            fail "$name at 0x$address (0x$size bytes) is outside GNU_RELRO at $relro_start ($relro_size bytes)"
    done <<<"$gots"
fi

stack=$(grep -m1 ' GNU_STACK ' <<<"$segments" || true)
[ -n "$stack" ] || fail "no GNU_STACK segment: the stack would be executable"
[[ "$stack" == *RWE* ]] && fail "executable stack: $stack"

exit "$failed"
