#!/usr/bin/env bash
# Runs linkplan_figures natively and under Wine, one after the other, with
# the nodes in the same directory:
#
#   bash bench/linkplan/figures.sh [--node-dir DIR] [linkplan_figures ARG...]
#
# DIR is /dev/shm unless told (or LINKPLAN_BENCH_DIR is set): a tmpfs, where
# the text work weighs most; a directory on a disk, such as /var/tmp, gives
# every flush what it costs there. Builds the default and windows presets
# first. The Windows program runs in a Wine prefix made for this run
# (scripts/lib/throwaway-wine.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

dir=${LINKPLAN_BENCH_DIR:-/dev/shm}
if [[ ${1:-} == --node-dir ]]; then
  dir=$2
  shift 2
fi
dir=$(realpath "$dir")

cmake --preset default >/dev/null
cmake --build --preset default --target linkplan_figures
cmake --preset windows -DHOSTKIT_BUILD_BENCH=ON >/dev/null
cmake --build --preset windows --target linkplan_figures

echo "=== native"
LINKPLAN_BENCH_DIR=$dir build/default/bench/linkplan/linkplan_figures "$@"

. scripts/lib/throwaway-wine.sh
echo "=== Wine ($("${HOSTKIT_WINE_DIR:-/usr/lib/wine}/wine64" --version))"
# Drive Z: is the Unix root in a new prefix.
LINKPLAN_BENCH_DIR="Z:${dir//\//\\}" bash cmake/wine-run.sh build/windows/bin/linkplan_figures.exe "$@"
