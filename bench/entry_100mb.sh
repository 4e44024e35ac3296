#!/usr/bin/env bash
# An entry of 100 MB arriving through a pipe, into ftoc and, in the same
# invocation, into `dd bs=512` reading the same bytes through the same kind
# of pipe (512-byte reads are the floor ftoc sets itself). For each shape of
# entry it runs five pairs, ftoc then dd, and prints the median of the five
# wall times of each, the median of the five pair ratios and ftoc's peak
# resident memory:
#   integer     "1" and then varied digits: the accumulator reaches the top
#               of its range after some 4933 digits and the rest only count
#               ten
#   fraction    "0." and then zeros and a final 1: the accumulator stays
#               zero, so the zeros of each block are passed over whole,
#               eight bytes a step, and only move the decimal exponent
#   whitespace  spaces, tabs and line feeds, then 98.6: all of it skipped
#               before the number
# The pairs alternate so that a change in the machine's load falls on both
# sides alike. ftoc runs without a controlling terminal (setsid), so the
# key wait returns at once; its output goes to /dev/null.
#
#   bench/entry_100mb.sh [path/to/ftoc]     (default: build/ftoc)
#
# Needs GNU time (Debian package time).
set -euo pipefail
ftoc=${1:-build/ftoc}
# A missing build would be timed as a command that fails at once.
[ -x "$ftoc" ] || { echo "$0: no program $ftoc: build it first" >&2; exit 1; }
size=100000000
pairs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seq, tr and yes end on a broken pipe once head has its bytes.
{ printf 1; seq 1 20000000 | tr -d '\n' | head -c $((size - 2)) || true; printf '\n'; } > "$work/integer"
{ printf 0.; head -c $((size - 4)) /dev/zero | tr '\0' 0; printf '1\n'; } > "$work/fraction"
{ yes '   	    	      ' | head -c $((size - 5)) || true; printf '98.6\n'; } > "$work/whitespace"

seconds() {  # command...: the wall time of one run fed from the file $input through a pipe
    local start end
    start=$(date +%s%N)
    cat "$input" | "$@" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}

median() {  # numbers on standard input, one a line
    sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-11s %10s %10s %8s %10s\n' entry 'ftoc s' 'dd s' ratio 'peak KiB'
for shape in integer fraction whitespace; do
    input=$work/$shape
    cat "$input" > /dev/null  # every run reads it from the page cache
    : > "$work/ftoc" && : > "$work/dd" && : > "$work/ratio"
    for _ in $(seq "$pairs"); do
        f=$(seconds setsid -w "$ftoc")
        d=$(seconds dd bs=512 of=/dev/null)
        echo "$f" >> "$work/ftoc"
        echo "$d" >> "$work/dd"
        awk -v a="$f" -v b="$d" 'BEGIN { printf "%.4f\n", a / b }' >> "$work/ratio"
    done
    cat "$input" | setsid -w /usr/bin/time -f %M -o "$work/rss" "$ftoc" > /dev/null || true
    peak=$(tail -n 1 "$work/rss")
    printf '%-11s %10.3f %10.3f %8.2f %10s\n' "$shape" "$(median < "$work/ftoc")" "$(median < "$work/dd")" \
        "$(median < "$work/ratio")" "$peak"
done
