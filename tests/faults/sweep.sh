#!/usr/bin/env bash
# The end of a run with a fault at every system call: one run is traced
# with strace (standard input a file, standard output a file, a
# pseudo-terminal as the controlling terminal, one key press), and every
# call from the start of the key wait (the first after the entry's last
# read of standard input) to the exit is listed with its occurrence
# number, from the trace, so that the list follows the code.
# Then one run for each:
#
#   SIGTERM at the call (strace -e inject=CALL:signal=SIGTERM:when=N), with
#   standard output a file: the file holds the whole output exactly once,
#   the terminal's mode is the one the run found, and the run ends by
#   SIGTERM or with status 0;
#   the same with standard output a pipe whose reader has gone, traced on
#   its own: ended by SIGTERM or with status 2, never by SIGPIPE;
#   EAGAIN and EINTR at every read and write of the program's, from its
#   start (error=EAGAIN, error=EINTR): the whole output once, the mode
#   back, status 0.
#
# And one run without strace where standard output is a pipe whose reader
# stops reading without closing it: SIGTERM after the key still ends the
# run, by SIGTERM, within the guard's patience.
#
#   tests/faults/sweep.sh [-j JOBS] BUILD_DIR
#
# BUILD_DIR holds ftoc and tests/faults/fault_run (the native build).
# Needs strace (Debian package strace), and a system that lets a process
# trace its child.
set -euo pipefail
jobs=4
if [ "${1:-}" = -j ]; then
    jobs=$2
    shift 2
fi
[ $# -eq 1 ] || { echo "usage: $0 [-j JOBS] BUILD_DIR" >&2; exit 2; }
ftoc=$1/ftoc
run=$1/tests/faults/fault_run
for program in "$ftoc" "$run"; do
    [ -x "$program" ] || { echo "$0: no program $program: build it first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first_label='\r\nTemperatura em Ferenhiet:\t'
whole="$first_label"'\r\nTemperatura em celsius:\t37.7778'

command -v strace >/dev/null || { echo "$0: no strace: install it (Debian package strace)" >&2; exit 1; }
if ! strace -qq -o /dev/null true 2>"$work/refused"; then
    echo "$0: this system does not let strace trace a process ($(head -n 1 "$work/refused")); no fault was injected" >&2
    exit 1
fi

started=$(date +%s%N)

# One line per call from the start of the key wait to the exit: "NAME N",
# N the call's occurrence among the calls of its name from the start of
# the run.
calls_of_key_wait() {  # trace
    local entry
    entry=$(grep -n '^read(0, ' "$1" | tail -n 1 | cut -d: -f1)
    [ -n "$entry" ] || { echo "$0: the traced run read no entry" >&2; exit 1; }
    grep -q '^openat(.*"/dev/tty".*) = [0-9]*$' "$1" || { echo "$0: the traced run opened no terminal" >&2; exit 1; }
    awk -v entry="$entry" '
        match($0, /^[a-z0-9_]+\(/) {
            name = substr($0, 1, RLENGTH - 1)
            seen[name]++
            if (NR > entry) print name, seen[name]
        }' "$1"
}

# Every read and write of the program's own, from the opening of the
# terminal (the first call of its own start-up) on.
reads_and_writes() {  # trace
    awk '
        match($0, /^[a-z0-9_]+\(/) {
            name = substr($0, 1, RLENGTH - 1)
            seen[name]++
            if (index($0, "openat(AT_FDCWD, \"/dev/tty\"") == 1) from = 1
            if (from && (name == "read" || name == "write")) print name, seen[name]
        }' "$1"
}

for output in file gone; do
    "$run" "$output" -- strace -qq -o "$work/trace.$output" "$ftoc" >"$work/traced.$output"
    calls_of_key_wait "$work/trace.$output" >"$work/calls.$output"
done
reads_and_writes "$work/trace.file" >"$work/reads-and-writes"

# The runs, one per line: the output, the fault, the call and its number.
{
    while read -r name n; do echo "file signal=SIGTERM $name $n"; done <"$work/calls.file"
    while read -r name n; do echo "gone signal=SIGTERM $name $n"; done <"$work/calls.gone"
    for error in EAGAIN EINTR; do
        while read -r name n; do echo "file error=$error $name $n"; done <"$work/reads-and-writes"
    done
} >"$work/runs"

# Each run's line, with what came of it after a colon.
export ftoc run
xargs -P "$jobs" -L 1 sh -c \
    'printf "%s\n" "$1 $2 $3 $4: $("$run" "$1" -- strace -qq -o /dev/null -e inject="$3:$2:when=$4" "$ftoc")"' sh \
    <"$work/runs" >"$work/results"
"$run" stalled -- "$ftoc" | sed 's/^/stalled - - -: /' >>"$work/results"

failed=0
while IFS= read -r line; do
    read -r output fault name n <<<"${line%%:*}"
    got=${line#*: }
    case "$output $fault" in
    "file signal"*) statuses="signal 15|exit 0" text=$whole ;;
    "gone signal"*) statuses="signal 15|exit 2" text="" ;;
    "file error"*) statuses="exit 0" text=$whole ;;
    "stalled -") statuses="signal 15" text=$first_label ;;
    esac
    status=${got#status }
    status=${status%% mode *}
    mode=${got#* mode }
    mode=${mode%% output *}
    bytes=${got#* output }
    if [[ "|$statuses|" != *"|$status|"* || $mode != same || $bytes != "$text" ]]; then
        case $output in
        stalled) where="SIGTERM after the key, a reader that stopped reading" ;;
        *) where="$fault at $name #$n, standard output $([ "$output" = file ] && echo a file || echo a pipe without a reader)" ;;
        esac
        echo "$0: $where: $got (expected status ${statuses//|/ or }, mode same, output $text)" >&2
        failed=$((failed + 1))
    fi
done <"$work/results"

seconds=$(awk -v a="$started" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
echo "faults: SIGTERM at $(wc -l <"$work/calls.file") calls with output to a file and $(wc -l <"$work/calls.gone") to a pipe without a reader, EAGAIN and EINTR at $(wc -l <"$work/reads-and-writes") reads and writes, and a stopped reader: $(($(wc -l <"$work/results"))) runs in $seconds s, $failed failed"
[ "$failed" -eq 0 ]
