#!/usr/bin/env bash
# One whole run of each ftoc given beside /bin/true, in the same
# invocation: entry 98.6 from a file, output to a file, no controlling
# terminal (so the key wait returns at once). Prints instructions counted
# by callgrind, peak resident memory, and each one's ratios to /bin/true.
#
#   bench/whole_run.sh [path/to/ftoc]...     (default: build/ftoc)
#
# Say the hardened stand-alone build beside the Debian package's build:
#   bench/whole_run.sh build/ftoc build-deb/ftoc
#
# Needs valgrind and GNU time (Debian packages valgrind and time).
set -euo pipefail
[ $# -gt 0 ] || set -- build/ftoc
for ftoc in "$@"; do
    # A missing build would be timed as a command that fails at once.
    [ -x "$ftoc" ] || { echo "$0: no program $ftoc: build it first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '98.6\n' > "$work/in"

instructions() {  # command...
    setsid -w valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
        < "$work/in" > "$work/out" 2> "$work/log" || true
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

peak_kib() {  # command...: the least of five runs, as page-cache noise only adds
    for _ in 1 2 3 4 5; do
        setsid -w /usr/bin/time -f %M -o "$work/rss" "$@" < "$work/in" > "$work/out" || true
        tail -n 1 "$work/rss"
    done | sort -n | head -n 1
}

true_i=$(instructions /bin/true)
true_m=$(peak_kib /bin/true)
printf '%-24s %14s %14s %10s %10s\n' '' instructions 'peak KiB' 'instr. x' 'memory x'
for ftoc in "$@"; do
    ftoc_i=$(instructions "$ftoc")
    ftoc_m=$(peak_kib "$ftoc")
    awk -v n="$ftoc" -v a="$ftoc_i" -v b="$true_i" -v c="$ftoc_m" -v d="$true_m" \
        'BEGIN { printf "%-24s %14d %14d %10.3f %10.3f\n", n, a, c, a / b, c / d }'
done
printf '%-24s %14s %14s\n' /bin/true "$true_i" "$true_m"
