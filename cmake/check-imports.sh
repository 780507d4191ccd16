#!/usr/bin/env bash
# Checks that Windows programs and DLLs import nothing beyond Windows' own
# DLLs and the project's libraries: libgcc, libstdc++ and winpthread must be
# linked in statically.
#
#   check-imports.sh OBJDUMP FILE...
set -euo pipefail
objdump="$1"
shift
# Windows' own DLLs that the project may use, and the project's DLLs.
allowed=" kernel32.dll msvcrt.dll advapi32.dll user32.dll gdi32.dll gdiplus.dll oleacc.dll oleaut32.dll "
allowed+=" linkplan.dll sysquell.dll orbkey.dll "
status=0
for file in "$@"; do
  imports="$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')"
  if [ -z "$imports" ]; then
    echo "$file: no import table found" >&2
    status=1
  fi
  for dll in $imports; do
    if [[ "$allowed" != *" $dll "* ]]; then
      echo "$file imports $dll" >&2
      status=1
    fi
  done
  echo "$file: $(echo $imports)"
done
exit "$status"
