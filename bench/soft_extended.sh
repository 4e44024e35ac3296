#!/usr/bin/env bash
# The builds of ftoc side by side, in one invocation: the whole-run count
# and the 100 MB entry for the native x87 type on x86-64, the software
# extended type on x86-64, and the native x87 type on 32-bit x86 (which
# this machine's kernel runs directly).
#
#   bench/soft_extended.sh [native ftoc] [soft ftoc] [i686 ftoc]
#       (default: build/ftoc from the release preset, build-soft/ftoc from
#        the soft preset, build-i686/ftoc from the i686 preset)
set -euo pipefail
here=$(dirname "$0")
builds=(native soft i686)
declare -A ftoc=([native]=${1:-build/ftoc} [soft]=${2:-build-soft/ftoc} [i686]=${3:-build-i686/ftoc})
for build in "${builds[@]}"; do
    echo "== $build (${ftoc[$build]}): whole run"
    "$here/whole_run.sh" "${ftoc[$build]}"
done
for build in "${builds[@]}"; do
    echo "== $build (${ftoc[$build]}): 100 MB entry"
    "$here/entry_100mb.sh" "${ftoc[$build]}"
done
