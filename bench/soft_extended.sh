#!/usr/bin/env bash
# The software extended type beside the native x87 one, in one invocation:
# the whole-run count and the 100 MB entry, for each build.
#
#   bench/soft_extended.sh [native ftoc] [soft ftoc]
#       (default: build/ftoc from the release preset, build-soft/ftoc from
#        the soft preset)
set -euo pipefail
here=$(dirname "$0")
native=${1:-build/ftoc}
soft=${2:-build-soft/ftoc}
for build in native soft; do
    echo "== $build (${!build}): whole run"
    "$here/whole_run.sh" "${!build}"
done
for build in native soft; do
    echo "== $build (${!build}): 100 MB entry"
    "$here/entry_100mb.sh" "${!build}"
done
