#!/usr/bin/env bash
# An entry of 100 MB of digits arriving through a pipe, into ftoc and, in
# the same invocation, into `dd bs=512` reading the same bytes through the
# same kind of pipe (512-byte reads are the floor ftoc sets itself). Prints
# both wall times, their ratio and ftoc's peak resident memory, for each
# shape of entry:
#   integer   "1" and then varied digits: the accumulator reaches the top of
#             its range after some 4933 digits and the rest only count ten
#   fraction  "0." and then zeros: the accumulator stays finite (zero) and
#             every digit is a multiply-add
# ftoc runs without a controlling terminal (setsid), so the key wait
# returns at once; its output goes to /dev/null. Each time is the best of
# three runs, so that a busy machine disturbs the ratio less.
#
#   bench/entry_100mb.sh [path/to/ftoc]     (default: build/ftoc)
#
# Needs GNU time (Debian package time).
set -euo pipefail
ftoc=${1:-build/ftoc}
size=100000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seq and tr end on a broken pipe once head has its bytes.
{ printf 1; seq 1 20000000 | tr -d '\n' | head -c $((size - 2)) || true; printf '\n'; } > "$work/integer"
{ printf 0.; head -c $((size - 3)) /dev/zero | tr '\0' 0; printf '\n'; } > "$work/fraction"

seconds() {  # command...: best wall time of three runs fed from the file $input
    local start end best=
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        cat "$input" | "$@" > /dev/null 2>&1 || true
        end=$(date +%s.%N)
        best=$(awk -v a="$start" -v b="$end" -v best="$best" \
            'BEGIN { t = b - a; if (best != "" && best < t) t = best; printf "%.3f", t }')
    done
    echo "$best"
}

printf '%-10s %10s %10s %8s %10s\n' entry 'ftoc s' 'dd s' ratio 'peak KiB'
for shape in integer fraction; do
    input=$work/$shape
    cat "$input" > /dev/null  # both runs read it from the page cache
    ftoc_s=$(seconds setsid -w "$ftoc")
    dd_s=$(seconds dd bs=512 of=/dev/null)
    cat "$input" | setsid -w /usr/bin/time -f %M -o "$work/rss" "$ftoc" > /dev/null || true
    peak=$(tail -n 1 "$work/rss")
    printf '%-10s %10s %10s %8s %10s\n' "$shape" "$ftoc_s" "$dd_s" \
        "$(awk -v a="$ftoc_s" -v b="$dd_s" 'BEGIN { printf "%.2f", a / b }')" "$peak"
done
