#!/bin/sh
# The DLLs that a Windows program imports must be those that every Windows
# has: a DLL of the compiler's would keep it from starting elsewhere.
#
#   imports.sh OBJDUMP PROGRAM.exe DLL...
objdump=$1 program=$2
shift 2
found=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
[ "$found" = "$expected" ] && exit 0
echo "$program imports: $found" >&2
echo "expected only:  $expected" >&2
exit 1
