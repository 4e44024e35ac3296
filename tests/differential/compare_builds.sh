#!/usr/bin/env bash
# Runs the differential: the cases of REFERENCE's generator through the
# driver of REFERENCE and of every BUILD, each started through its build's
# emulator (none for a native build, qemu for another processor, wine for
# Windows), and compares every output with the reference's byte for byte.
# Stops at the first build that differs and shows its first differing case.
#
#   tests/differential/compare_builds.sh [-n COUNT] REFERENCE BUILD...
#       (build directories; COUNT cases, default 100000)
set -euo pipefail
count=100000
if [ "${1:-}" = -n ]; then
    count=$2
    shift 2
fi
if [ $# -lt 2 ]; then
    echo "usage: $0 [-n COUNT] REFERENCE BUILD..." >&2
    exit 2
fi
reference=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The emulator a build's programs start through, as its configuration wrote it.
runner_of()
{
    cat "$1/tests/differential/runner"
}

driver_of()
{
    local driver
    for driver in "$1/tests/differential/cases_driver" "$1/tests/differential/cases_driver.exe"; do
        [ -x "$driver" ] && { echo "$driver"; return; }
    done
    echo "$0: no cases_driver in $1 (is it built with the tests on?)" >&2
    exit 1
}

run_driver()  # build output
{
    local runner driver
    runner=$(runner_of "$1")
    driver=$(driver_of "$1")
    # shellcheck disable=SC2086  # the runner may be a command with arguments
    $runner "$driver" "$work/cases" "$2"
}

"$reference/tests/differential/cases_generator" "$count" > "$work/cases"
run_driver "$reference" "$work/reference.out"
lines=$(wc -l < "$work/reference.out")
if [ "$lines" -ne "$count" ]; then
    echo "$0: the reference driver wrote $lines lines for $count cases" >&2
    exit 1
fi

for build in "$@"; do
    run_driver "$build" "$work/build.out"
    if cmp -s "$work/reference.out" "$work/build.out"; then
        echo "differential: $build gives the same $count results as $reference"
        continue
    fi
    line=$(cmp "$work/reference.out" "$work/build.out" | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    line=${line:-$(($(wc -l < "$work/build.out") + 1))}
    echo "differential: $build differs from $reference at case $line:" >&2
    printf '  entry:     %q\n' "$(sed -n "${line}p" "$work/cases")" >&2
    echo "  reference: $(sed -n "${line}p" "$work/reference.out")" >&2
    echo "  $build: $(sed -n "${line}p" "$work/build.out")" >&2
    exit 1
done
