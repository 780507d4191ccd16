#!/usr/bin/env bash
# Runs a Windows program under Wine. The windows preset uses it as
# CMAKE_CROSSCOMPILING_EMULATOR, so CTest and gtest discovery start every test
# executable through it.
#
#   wine-run.sh [--default-prefix DIR] PROGRAM [ARG...]
#   wine-run.sh [--default-prefix DIR] --make-prefix
#
# The prefix is $WINEPREFIX when set, else DIR. A prefix that is not made yet
# is made first: wineboot, then Wine's crash dialog switched off so that a
# crashing test ends instead of waiting for a click. --make-prefix only does
# that.
#
# The wine64 loader is called directly; the wine wrapper script prints hints
# on stderr that would land in every test's output.
#
# Without a running wineserver, the first Wine process would start one that
# inherits its stdout and stderr; CTest then waits for those pipes until the
# server exits, seconds after each test. So a server is started here first,
# detached from our descriptors, unless one already runs for the prefix (CI
# starts its own).
set -euo pipefail

default_prefix=""
if [ "${1-}" = "--default-prefix" ]; then
  default_prefix="${2:?--default-prefix needs a directory}"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: wine-run.sh [--default-prefix DIR] PROGRAM [ARG...] | --make-prefix" >&2
  exit 2
fi

export WINEPREFIX="${WINEPREFIX:-$default_prefix}"
if [ -z "$WINEPREFIX" ]; then
  echo "wine-run.sh: set WINEPREFIX or pass --default-prefix" >&2
  exit 2
fi
wine_dir="${HOSTKIT_WINE_DIR:-/usr/lib/wine}"
export WINELOADER="$wine_dir/wine64"
export WINESERVER="$wine_dir/wineserver64"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: the programs here need neither, and without them a new
# prefix does not ask to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

make_prefix() {
  # A prefix that this script began and did not finish (its wineboot was
  # stopped halfway) can never boot: it is made anew. A prefix that it did
  # not begin is only booted, never removed.
  if [ -e "$WINEPREFIX/.hostkit-making" ]; then
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -e "$WINEPREFIX" ]; then
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/.hostkit-making"
  fi
  "$WINESERVER" -p30 </dev/null >/dev/null 2>&1 || true
  "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1
  "$WINELOADER" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.hostkit-ready"
  rm -f "$WINEPREFIX/.hostkit-making"
}

# Several tests may start at once: one makes the prefix and starts the
# session, the others wait for it.
#
# The first program of a new server session starts the prefix's services
# (services.exe, winedevice.exe, ...), which inherit its descriptors and
# keep running with the server: a session started here is booted by
# wineboot, detached as well, so that no test's output pipe is held open.
# "wineserver -p30" exits at once with status 2 when a server already runs
# for the prefix (CI starts its own).
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -e "$WINEPREFIX/.hostkit-ready" ]; then make_prefix; fi
if "$WINESERVER" -p30 </dev/null >/dev/null 2>&1; then
  "$WINELOADER" wineboot </dev/null >/dev/null 2>&1 || true
fi
flock -u 9
exec 9>&-
if [ "$1" = "--make-prefix" ]; then exit 0; fi

exec "$WINELOADER" "$@"
