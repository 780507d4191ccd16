#!/usr/bin/env bash
# A restart or shutdown request through the DLL, for real, under Wine.
#
#   exit_request_wine_test.sh restart|shutdown WINE_RUN RECORDER REQUESTER
#
# Under Wine the request starts wineboot, which asks every window of the
# prefix whether the session may end (WM_QUERYENDSESSION), tells it that it
# ends (WM_ENDSESSION) and ends its process. So the test makes a prefix of
# its own in a new temporary directory, whatever WINEPREFIX says, starts
# RECORDER (a windowed program that writes down the messages it gets) in it,
# has REQUESTER make the request in the same prefix, and checks that
#   - the request returned at once, before the recorder had even answered,
#   - the recorder's window was asked, agreed and was told the session ends,
#   - the recorder's process was ended.
# The request never forces: the windows are asked, not killed. Afterwards,
# pass or fail, the prefix's wineserver (and with it every program of the
# prefix) is stopped and the directory removed.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: exit_request_wine_test.sh restart|shutdown WINE_RUN RECORDER REQUESTER" >&2
  exit 2
fi
request="$1" wine_run="$2" recorder="$3" requester="$4"

wine_dir="${HOSTKIT_WINE_DIR:-/usr/lib/wine}"
export WINELOADER="$wine_dir/wine64"
export WINESERVER="$wine_dir/wineserver64"
export WINEDEBUG=-all

scratch="$(mktemp -d "${TMPDIR:-/tmp}/hostkit-exit-request-XXXXXX")"
export WINEPREFIX="$scratch/prefix"
recorder_pid=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 30 "$WINESERVER" -w >/dev/null 2>&1 || true
  if [ -n "$recorder_pid" ]; then kill -KILL "$recorder_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in recorder.out session.log requester.out; do
    if [ -e "$scratch/$f" ]; then
      echo "--- $f"
      cat "$scratch/$f"
    fi
  done
  exit 1
}

# The prefix, with its server running detached from this script's output,
# and the marker that the requester looks for before it asks.
bash "$wine_run" --make-prefix
touch "$WINEPREFIX/hostkit-throwaway-prefix"

# Wine's null display driver, so that windows are made without a display;
# the desktop process reads the setting when it starts, so the prefix is
# stopped and booted again.
"$WINELOADER" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f \
  </dev/null >/dev/null 2>&1
"$WINESERVER" -k >/dev/null 2>&1 || true
timeout 30 "$WINESERVER" -w >/dev/null 2>&1 || true
bash "$wine_run" --make-prefix

"$WINELOADER" "$recorder" "Z:$scratch/session.log" </dev/null >"$scratch/recorder.out" 2>&1 &
recorder_pid=$!
for _ in $(seq 300); do
  if grep -q '^ready ' "$scratch/session.log" 2>/dev/null; then break; fi
  if ! kill -0 "$recorder_pid" 2>/dev/null; then fail "the recorder ended before it was ready"; fi
  sleep 0.1
done
grep -q '^ready ' "$scratch/session.log" 2>/dev/null || fail "the recorder did not get ready"

"$WINELOADER" "$requester" "$request" </dev/null >"$scratch/requester.out" 2>&1 ||
  fail "the requester failed"
took="$(tr -d '\r' <"$scratch/requester.out" | sed -n 's/^returned after \([0-9][0-9]*\) ms$/\1/p')"
[ -n "$took" ] || fail "the requester printed no time"
# The recorder holds its answer for 1500 ms: a request that waited for the
# session to end would take longer than that.
[ "$took" -lt 1000 ] || fail "the request took $took ms instead of returning at once"

# The process ends when the session has ended for it.
for _ in $(seq 300); do
  if ! kill -0 "$recorder_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$recorder_pid" 2>/dev/null; then fail "the recorder was not ended within 30 s"; fi
status=0
wait "$recorder_pid" || status=$?
recorder_pid=""

expected="WM_QUERYENDSESSION 0x0 0x0
answered TRUE
WM_ENDSESSION 0x1 0x0"
got="$(grep -v '^ready ' "$scratch/session.log" || true)"
[ "$got" = "$expected" ] || fail "the recorder's window did not get the end-of-session messages"
# 3 or 4 would be the recorder giving up or closing by itself.
[ "$status" -eq 0 ] || fail "the recorder ended with status $status, not by the system"
echo "$request: returned after $took ms; the recorder was asked, agreed and was ended"
