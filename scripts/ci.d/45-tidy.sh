#!/usr/bin/env bash
# clang-tidy over the project's own sources with the checks of .clang-tidy;
# any finding fails. Uses the compile commands of the clang build (35-clang),
# then those of the Windows cross build (40-windows) for the Windows-only
# sources, read by clang for the mingw-w64 target. The test programs
# (*_test.cpp, *_test.c) get every check but the static analyzer's, which
# costs most on them (the expansions of the test macros) and finds least.
set -euo pipefail
tree="$PWD/(c_boundary|network_config|round_button|shutdown_control|tools|fuzz|bench)/"
tests='_test\.(cpp|c)$'
no_analyzer='-checks=-clang-analyzer-*'

cmake --preset clang >/dev/null
run-clang-tidy-14 -p build/clang -j "$(nproc)" -quiet "^${tree}(?!.*${tests})"
run-clang-tidy-14 -p build/clang -j "$(nproc)" -quiet "$no_analyzer" "^${tree}.*${tests}"

cmake --preset windows >/dev/null
mapfile -t windows_only < <(python3 scripts/lib/mingw_compile_db.py build/windows build/tidy-windows)
mapfile -t windows_code < <(printf '%s\n' "${windows_only[@]}" | grep -Ev "$tests" || true)
mapfile -t windows_tests < <(printf '%s\n' "${windows_only[@]}" | grep -E "$tests" || true)
if ((${#windows_code[@]})); then
  run-clang-tidy-14 -p build/tidy-windows -j "$(nproc)" -quiet "${windows_code[@]}"
fi
if ((${#windows_tests[@]})); then
  run-clang-tidy-14 -p build/tidy-windows -j "$(nproc)" -quiet "$no_analyzer" "${windows_tests[@]}"
fi
