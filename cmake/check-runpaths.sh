#!/usr/bin/env bash
# Checks every ELF file under the given directories: each element of its
# RUNPATH or RPATH must be an absolute directory. An empty element (a leading,
# trailing or doubled ":") or a relative one makes the loader search the
# current directory or one relative to it, from which a planted library
# would be loaded.
#
#   check-runpaths.sh DIR...
set -euo pipefail
status=0
checked=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  checked=$((checked + 1))
  while IFS= read -r path; do
    IFS=: read -r -a elements <<<"$path"
    # A trailing ":" leaves no element for read to see.
    if [ -z "$path" ] || [[ "$path" == *: ]]; then elements+=(""); fi
    for element in "${elements[@]}"; do
      if [ -z "$element" ]; then
        echo "$file: run path [$path] has an empty element" >&2
        status=1
      elif [[ "$element" != /* ]]; then
        echo "$file: run path [$path] has the relative element $element" >&2
        status=1
      fi
    done
  done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f -print0)
if [ "$checked" -eq 0 ]; then
  echo "no ELF file found in $*" >&2
  exit 1
fi
echo "$checked ELF files checked"
exit "$status"
