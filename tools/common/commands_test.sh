#!/usr/bin/env bash
# What every command does alike: --version, and a non-zero exit with one line
# on stderr when its output cannot be written.
#   commands_test.sh VERSION SAMPLE_NODE_DIR NETCFG SYSQUELL ORBKEY_RENDER [ORBKEY_DEMO]
set -uo pipefail
version="$1" sample="$2" netcfg="$3" sysquell="$4" render="$5" demo="${6-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cfg" && cp -r "$sample" "$work/cfg/NodeA"
# sysquell asks nobody: a system bus that is not there.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no_bus"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

commands=("netcfg:$netcfg" "sysquell:$sysquell" "orbkey-render:$render")
[ -n "$demo" ] && commands+=("orbkey-demo:$demo")

for entry in "${commands[@]}"; do
  name="${entry%%:*}" program="${entry#*:}"
  got="$("$program" --version 2>&1)"
  status=$?
  [ "$status" -eq 0 ] || fail "$name --version: exit $status"
  [ "$got" = "$name $version" ] || fail "$name --version: printed '$got'"
done

# NAME ARGS...: the command with its output on a full device.
rows=(
  "netcfg --help"
  "netcfg --version"
  "netcfg --dir $work/cfg/ NodeA"
  "netcfg --dir $work/cfg/ --dry-run NodeA driver:ie1g1;ipv4:192.0.2.9"
  "netcfg --dir $work/cfg/ --dry-run --script NodeA driver:ie1g1"
  "sysquell --help"
  "sysquell enable SeNoSuchPrivilege"
  "orbkey-render --help"
  "orbkey-render --geometry"
)
[ -n "$demo" ] && rows+=("orbkey-demo --help")
for row in "${rows[@]}"; do
  read -r -a words <<<"$row"
  name="${words[0]}"
  for entry in "${commands[@]}"; do [ "${entry%%:*}" = "$name" ] && program="${entry#*:}"; done
  "$program" "${words[@]:1}" >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -ne 0 ] || fail "$row > /dev/full: exit 0"
  # The reason is known when the last write failed, not always when an
  # earlier one did. The line comes last, after what the command had to say
  # (sysquell's reason why a privilege was not enabled).
  tail -n 1 "$work/err" | grep -qxE "$name: cannot write the output( \(No space left on device\))?" &&
    [ "$(grep -c 'cannot write' "$work/err")" -eq 1 ] ||
    fail "$row > /dev/full: stderr: $(cat "$work/err")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "commands: all checks passed"
