#!/usr/bin/env bash
# The C ABI of each library that has a C interface, recorded with
# libabigail (package abigail-tools) in abi/<Name>_c.abi:
#
#   bash scripts/c-abi.sh check              # fails on any change against the record
#   bash scripts/c-abi.sh record [Name...]   # writes the records (of the libraries named) anew
#
# Builds the libraries of the abi preset (with debug information), then
# reads each one's C names (its functions declared in its C headers) with
# abidw, limited to those names and the headers' types: the structs and
# enums of the headers whole, the handles opaque (changes behind them are
# not part of the ABI). A check compares
# the record with the build through abidiff: any difference fails (a
# function removed, a parameter or type changed, a function added), until
# it is recorded, so the stable interface changes only by a decision:
# re-recording the files and committing them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mode="${1:-check}"
case "$mode" in check | record) ;; *) echo "usage: $0 check | record [Name...]" >&2; exit 2 ;; esac
shift $(($# > 0 ? 1 : 0))
only=" $* "

cmake --preset abi >/dev/null
list=build/abi/c_interfaces.txt
mapfile -t libraries < <(cut -d'|' -f1 "$list")
cmake --build --preset abi --target "${libraries[@]}"

mkdir -p abi build/abi/records
status=0
while IFS='|' read -r name library header names; do
  [ -n "$name" ] || continue
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  suppressions="build/abi/records/$name.suppr"
  {
    echo "[suppress_function]"
    echo "  symbol_name_not_regexp = ^($(paste -sd'|' "$names"))\$"
    echo "  drop = yes"
    echo "[suppress_variable]"
    echo "  symbol_name_regexp = .*"
    echo "  drop = yes"
    # The C++ standard library's types behind the C layer are no part of it.
    echo "[suppress_type]"
    echo "  name_regexp = ^(std|__gnu_cxx)::"
    echo "  drop = yes"
  } >"$suppressions"
  built="build/abi/records/${name}_c.abi"
  # The headers as the debug information names them (the abi preset maps
  # the source directory to "."); under another name abidw takes every type
  # for a private one and records neither a struct's members nor an enum's
  # values.
  header_args=()
  IFS=',' read -ra header_files <<<"$header"
  for file in "${header_files[@]}"; do header_args+=(--header-file "./${file#"$PWD"/}"); done
  abidw --suppressions "$suppressions" "${header_args[@]}" --drop-private-types \
    --drop-undefined-syms --exported-interfaces-only --no-corpus-path --no-comp-dir-path \
    --no-show-locs --out-file "$built" "$library"
  # Every C interface has a status enum: a record without its values was
  # made without the headers' types.
  if ! grep -q "<enumerator " "$built"; then
    echo "$name: abidw took none of the types of $header for the library's own" >&2
    status=1
    continue
  fi
  record="abi/${name}_c.abi"
  if [ "$mode" = record ]; then
    cp "$built" "$record"
    echo "$name: recorded $record ($(wc -l <"$names") C names)"
    continue
  fi
  if [ ! -f "$record" ]; then
    echo "$name: no recorded C ABI; record it: bash scripts/c-abi.sh record" >&2
    status=1
    continue
  fi
  result=0
  abidiff "$record" "$built" >"build/abi/records/$name.diff" || result=$?
  if [ "$result" -eq 0 ]; then
    echo "$name: C ABI as recorded in $record"
  elif [ $((result & 8)) -ne 0 ]; then
    cat "build/abi/records/$name.diff"
    echo "$name: INCOMPATIBLE change of the stable C ABI against $record: hosts built" \
      "against it would lose what they link" >&2
    status=1
  elif [ $((result & 4)) -ne 0 ]; then
    cat "build/abi/records/$name.diff"
    echo "$name: the C ABI differs from $record (above). The stable interface may grow;" \
      "it may not change what hosts already call. If the change is meant, record it" \
      "(bash scripts/c-abi.sh record) and commit the record" >&2
    status=1
  else
    cat "build/abi/records/$name.diff"
    echo "$name: abidiff failed ($result)" >&2
    status=1
  fi
done <"$list"
exit "$status"
