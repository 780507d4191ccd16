#!/usr/bin/env bash
# Every C++ file of the project is clang-formatted.
set -euo pipefail
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
if [ "${#files[@]}" -gt 0 ]; then
  clang-format --dry-run --Werror "${files[@]}"
fi
