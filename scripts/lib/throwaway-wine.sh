# Sourced by the scripts that run Windows programs under Wine: a prefix of
# their own for this run, in a new temporary directory ($scratch), with the
# western ANSI code page (1252, which Wine derives from the locale) and
# Wine's crash dialog off.
#
# One server for the whole run, started before the prefix and detached from
# the caller's output: a server that a program started would hold the pipe
# of that program (CTest's, say) open until it exits. On exit, whatever the
# outcome, the server and every program of the prefix are stopped and the
# directory is removed. Call throwaway_wine_stop from an EXIT trap of your
# own if you set one.
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/wineprefix"
export WINEDEBUG=-all
export LC_ALL=C.UTF-8
wineserver="${HOSTKIT_WINE_DIR:-/usr/lib/wine}/wineserver64"
throwaway_wine_stop() {
  "$wineserver" -k >/dev/null 2>&1 || true
  timeout 30 "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap throwaway_wine_stop EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
started=$(date +%s)
bash "$(dirname "${BASH_SOURCE[0]}")/../../cmake/wine-run.sh" --make-prefix
echo "wine: prefix made in $(($(date +%s) - started)) s"
