#!/usr/bin/env bash
# check-msvc-guard.sh <c++ compiler> <include dir>... -- <header>=<C header>...
#
# Each C++ header, compiled as a compiler of Microsoft's ABI sees it
# (_MSC_VER defined), stops the compile with a message that names the C
# header to include instead.
set -uo pipefail
cxx="$1"
shift
includes=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  includes+=("-I$1")
  shift
done
shift
passed=0
failed=0
for pair in "$@"; do
  header="${pair%%=*}"
  c_header="${pair#*=}"
  output="$("$cxx" -std=c++20 -fsyntax-only -D_MSC_VER=1930 "${includes[@]}" -x c++ \
    -include "$header" /dev/null 2>&1)"
  status=$?
  if [ "$status" -ne 0 ] && grep -Fq "include <$c_header>, the C interface, instead" <<<"$output"; then
    passed=$((passed + 1))
  else
    echo "$header under _MSC_VER: exit $status, and no word of <$c_header>:"
    echo "$output" | head -n 5
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
