#!/usr/bin/env bash
# Checks that a shared library exports every C name of its C header under
# the name itself, undecorated; for a DLL, also that the import library for
# Microsoft's linker names each.
#
#   check-c-exports.sh elf NM LIBRARY NAMES
#   check-c-exports.sh dll OBJDUMP DLL NAMES [LLVM_NM MSVC_LIB]
#
# NAMES holds one C name a line (written by cmake/CInterface.cmake).
set -euo pipefail
kind="$1" tool="$2" library="$3" names="$4"
case "$kind" in
  elf) exported="$("$tool" -D --defined-only "$library" | awk '$2 == "T" {print $3}')" ;;
  # The export table's name lines: "\t[   0] name".
  dll) exported="$("$tool" -p "$library" | sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\] //p')" ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
status=0
count=0
while read -r name; do
  [ -n "$name" ] || continue
  count=$((count + 1))
  if ! grep -qxF "$name" <<<"$exported"; then
    echo "$library does not export $name" >&2
    status=1
  fi
done <"$names"
if [ "$kind" = dll ] && [ -n "${5-}" ] && [ -n "${6-}" ]; then
  imported="$("$5" "$6" | awk '{print $NF}')"
  while read -r name; do
    [ -n "$name" ] || continue
    if ! grep -qxF "__imp_$name" <<<"$imported"; then
      echo "$6 does not name $name" >&2
      status=1
    fi
  done <"$names"
fi
echo "$library: $count C names checked"
exit "$status"
