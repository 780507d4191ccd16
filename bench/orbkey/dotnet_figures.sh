#!/usr/bin/env bash
# The repaint of the round button in a window, in one run on one virtual X
# server of its own (Xvfb): the C++ OrbKey in the X11 host (each way the
# host repaints) and the C# Quillon.OrbKey under mono's Windows Forms, which
# paints through the C interface. One table of medians, with the ratio of
# each row to the C++ control in the X11 host as it repaints by default
# (MIT-SHM):
#
#   bash bench/orbkey/dotnet_figures.sh
#
# Builds the default preset's two programs first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset default >/dev/null
cmake --build --preset default --target orbkey_host_figures orbkey_repaint_figures.exe_program >/dev/null
build=build/default

number_file="$(mktemp)"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$number_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$number_file")"

{
  "$build/bench/orbkey_hosts/orbkey_host_figures" --figures
  LD_LIBRARY_PATH="$build/round_button" mono "$build/bench/orbkey/orbkey_repaint_figures.exe" 50 200
} | sed -n 's/^figure //p' | awk -F'|' '
  { median[$1, $2] = $3; mean[$1, $2] = $4; if (!($1 in seen)) { seen[$1] = 1; order[n++] = $1 } }
  END {
    base = "X11 (MIT-SHM)"
    print "repaint of a round button, median (mean) in microseconds, and the ratio to the C++ OrbKey in the X11 host (MIT-SHM)"
    print "| control and host | 50 x 50 | ratio | 200 x 200 | ratio |"
    print "|---|---|---:|---|---:|"
    for (i = 0; i < n; ++i) {
      w = order[i]
      name = (w ~ /^C#/) ? w : "C++ OrbKey, " w
      printf "| %s | %.1f (%.1f) | %.2f | %.1f (%.1f) | %.2f |\n", name, median[w, 50], mean[w, 50],
        median[w, 50] / median[base, 50], median[w, 200], mean[w, 200], median[w, 200] / median[base, 200]
    }
  }'
