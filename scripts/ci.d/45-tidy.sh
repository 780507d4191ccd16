#!/usr/bin/env bash
# clang-tidy over the project's own sources with the checks of .clang-tidy;
# any finding fails. Uses the compile commands of the clang build (35-clang),
# then those of the Windows cross build (40-windows) for the Windows-only
# sources, read by clang for the mingw-w64 target.
set -euo pipefail
cmake --preset clang >/dev/null
run-clang-tidy-14 -p build/clang -j "$(nproc)" -quiet \
  "$PWD/(network_config|round_button|shutdown_control|tools|fuzz|bench)/"

cmake --preset windows >/dev/null
mapfile -t windows_only < <(python3 scripts/lib/mingw_compile_db.py build/windows build/tidy-windows)
run-clang-tidy-14 -p build/tidy-windows -j "$(nproc)" -quiet "${windows_only[@]}"
