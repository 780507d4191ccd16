#!/usr/bin/env bash
# The cost of one node cycle (read, parameters, record edits, write) through
# the C++ API, the C interface and the C# binding, in one run, the node on
# a tmpfs (/dev/shm):
#
#   bash bench/c_api/figures.sh [cycles]
#
# Builds the default preset's two programs first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cycles="${1:-2000}"
cmake --preset default >/dev/null
cmake --build --preset default --target linkplan_c_figures cycle_figures.exe_program >/dev/null
build=build/default
work="$(mktemp -d /dev/shm/linkplan-c-figures.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/cs"
{
  "$build/bench/c_api/linkplan_c_figures" examples/node "$work/c/" "$cycles"
  LD_LIBRARY_PATH="$build/network_config:$build/shutdown_control" \
    mono "$build/bench/c_api/cycle_figures.exe" examples/node "$work/cs/" "$cycles"
} | sed -n 's/^figure //p' | awk -F'|' '
  BEGIN { print "| interface | median (us) | mean (us) | median vs C++ API |"; print "|---|---:|---:|---:|" }
  NR == 1 { base = $2 }
  { printf "| %s | %.1f | %.1f | %.2fx |\n", $1, $2, $3, $2 / base; n = $4 }
  END { printf "\n%d cycles each, nodes on /dev/shm\n", n }'
