#!/usr/bin/env bash
# Runs linkplan_figures natively and under Wine, one after the other, with
# the nodes on the same tmpfs (/dev/shm):
#
#   bash bench/linkplan/figures.sh [linkplan_figures ARG...]
#
# Builds the default and windows presets first. The Windows program runs in
# a Wine prefix made for this run (scripts/lib/throwaway-wine.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake --preset default >/dev/null
cmake --build --preset default --target linkplan_figures
cmake --preset windows -DHOSTKIT_BUILD_BENCH=ON >/dev/null
cmake --build --preset windows --target linkplan_figures

echo "=== native"
LINKPLAN_BENCH_DIR=/dev/shm build/default/bench/linkplan/linkplan_figures "$@"

. scripts/lib/throwaway-wine.sh
echo "=== Wine ($("${HOSTKIT_WINE_DIR:-/usr/lib/wine}/wine64" --version))"
# Drive Z: is the Unix root in a new prefix.
LINKPLAN_BENCH_DIR='Z:\dev\shm' bash cmake/wine-run.sh build/windows/bin/linkplan_figures.exe "$@"
