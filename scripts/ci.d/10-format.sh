#!/usr/bin/env bash
# Every C++ and C file of the project is clang-formatted.
set -euo pipefail
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc' '*.c')
if [ "${#files[@]}" -gt 0 ]; then
  clang-format --dry-run --Werror "${files[@]}"
fi
