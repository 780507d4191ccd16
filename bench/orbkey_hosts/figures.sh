#!/usr/bin/env bash
# The repaint figures of every host in one run: orbkey_host_figures built for
# Linux and for Windows, both run on one virtual X server of their own (Xvfb),
# the Windows program under Wine in a prefix made for this run, one table.
#
#   bash bench/orbkey_hosts/figures.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake --preset default >/dev/null
cmake --build --preset default --target orbkey_host_figures
cmake --preset windows -DHOSTKIT_BUILD_BENCH=ON >/dev/null
cmake --build --preset windows --target orbkey_host_figures

# The display first: Wine's session, started with the prefix, takes it.
number_file="$(mktemp)"
Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp 4>"$number_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$number_file")"
rm -f "$number_file"
. scripts/lib/throwaway-wine.sh
trap 'throwaway_wine_stop; kill "$xvfb" 2>/dev/null || true' EXIT

echo "=== native ($(uname -m), Xvfb)"
build/default/bench/orbkey_hosts/orbkey_host_figures
echo "=== Wine ($("${HOSTKIT_WINE_DIR:-/usr/lib/wine}/wine64" --version), Xvfb)"
bash cmake/wine-run.sh build/windows/bin/orbkey_host_figures.exe
