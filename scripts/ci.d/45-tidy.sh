#!/usr/bin/env bash
# clang-tidy over the project's own sources with the checks of .clang-tidy;
# any finding fails. Uses the compile commands of the clang build (35-clang).
set -euo pipefail
cmake --preset clang >/dev/null
run-clang-tidy-14 -p build/clang -j "$(nproc)" -quiet \
  "$PWD/(network_config|round_button|shutdown_control|tools|fuzz|bench)/"
