#!/usr/bin/env bash
# One whole run of ftoc.exe under wine beside a static mingw program that
# does nothing, in the same invocation: entry 98.6 from a file, output to a
# file, no console (so the key wait returns at once), one persistent wine
# server for all runs. Prints the median wall time of each, of 21 runs
# taken in turn, and the ratio: what ftoc.exe adds to wine's own start.
#
#   bench/windows_run.sh [build-windows]
#
# Needs the windows build (cmake --preset windows && cmake --build --preset
# windows), wine and mingw-w64.
set -euo pipefail
build=${1:-build-windows}
run="$build/wine-run"
work=$(mktemp -d)
trap '"$run" --server stop; rm -rf "$work"' EXIT
printf '98.6\n' > "$work/in"
printf 'int main(void) { return 0; }\n' > "$work/nothing.c"
x86_64-w64-mingw32-gcc -O2 -static -o "$work/nothing.exe" "$work/nothing.c"

"$run" --server start
us() {  # program: the wall time of one run, in microseconds
    local start end
    start=$(date +%s%N)
    setsid -w "$run" "$1" < "$work/in" > "$work/out" 2> /dev/null || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
us "$build/ftoc.exe" > /dev/null  # the first run loads wine's libraries from disk
grep -q 'celsius:.37$' "$work/out" || { echo "$0: ftoc.exe did not give 37" >&2; exit 1; }
for _ in $(seq 21); do
    us "$build/ftoc.exe" >> "$work/ftoc"
    us "$work/nothing.exe" >> "$work/nothing"
done
median() { sort -n "$1" | sed -n 11p; }
ftoc_us=$(median "$work/ftoc")
nothing_us=$(median "$work/nothing")
printf '%-14s %12s\n' '' 'median ms'
awk -v a="$ftoc_us" -v b="$nothing_us" 'BEGIN {
    printf "%-14s %12.1f\n%-14s %12.1f\n%-14s %12.3f\n", "ftoc.exe", a / 1000, "nothing.exe", b / 1000, "ratio", a / b }'
