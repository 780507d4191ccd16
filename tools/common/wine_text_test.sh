#!/usr/bin/env bash
# netcfg.exe and sysquell.exe under Wine with text beyond ASCII: the
# arguments reach the library as the user typed them, and what the commands
# print is in the ANSI code page (1252 here) when redirected and Unicode on a
# console.
#   wine_text_test.sh SAMPLE_NODE_DIR NETCFG_EXE SYSQUELL_EXE EMULATOR...
set -uo pipefail
sample="$1" netcfg="$2" sysquell="$3"
shift 3
emulator=("$@")
# Wine takes the arguments and the file names from the locale.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS PROGRAM ARGS...: stdout and stderr in $work/out, $work/err.
run() {
  local name="$1" want="$2"
  shift 2
  "${emulator[@]}" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit $got, expected $want: $(cat "$work/out" "$work/err")"
}
# holds NAME FILE BYTES: FILE holds BYTES (printf notation).
holds() {
  grep -qaF -- "$(printf "$3")" "$2" || fail "$1: no '$3' in: $(od -c "$2" | head -20)"
}

dir="$work/dé"
mkdir -p "$dir" && cp -r "$sample" "$dir/NodeA"
script="$dir/NodeA/etc/netload.cfg"

run "print from dé" 0 "$netcfg" --dir "$dir" NodeA
holds "print from dé" "$work/out" "interface 1: 'ie1g0'\r\n"
run "write café and é" 0 "$netcfg" --dir "$dir/" NodeA "driver:café;defaultroutev4:é"
holds "write café and é" "$script" 'istack.rta -i ie1g0 ie1g1 caf\xe9\r\n'
holds "write café and é" "$script" 'route.rta -q add default \xe9\r\n'
# The reader gives the last default route to the first interface.
run "print redirected" 0 "$netcfg" --dir "$dir/" NodeA
holds "print redirected" "$work/out" "interface 3: 'caf\\xe9'\r\n"
holds "print redirected" "$work/out" "gateway  '\\xe9'\r\n"
run "usage error" 64 "$netcfg" --vérbose NodeA
holds "usage error" "$work/err" 'unknown option --v\xe9rbose'
if command -v script >/dev/null; then
  # On a terminal, Wine gives the program a console; WriteConsoleW text
  # reaches the terminal in its own encoding, UTF-8.
  printf -v line '%q ' "${emulator[@]}" "$netcfg" --dir "$dir" NodeA
  script -qec "$line" /dev/null >"$work/tty" 2>&1 </dev/null
  holds "console" "$work/tty" "interface 3: 'caf\\xc3\\xa9'"
fi

run "sysquell unknown command" 64 "$sysquell" "rébOot"
holds "sysquell unknown command" "$work/err" "unknown command 'r\\xe9bOot'"
# No privilege has that name: exit 3, the unknown name's status.
run "sysquell name beyond ASCII" 3 "$sysquell" enable "SeShutdownPrivilegé"
holds "sysquell name beyond ASCII" "$work/out" 'false'
holds "sysquell name beyond ASCII" "$work/err" 'no privilege of that name is known'

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "wine text: all checks passed"
