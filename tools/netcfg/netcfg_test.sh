#!/usr/bin/env bash
# Runs the netcfg command on copies of the sample node and checks its output,
# the files it leaves and its exit status.
#   netcfg_test.sh NETCFG SAMPLE_NODE_DIR
set -uo pipefail
netcfg="$1"
sample="$2"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS ARGS...: runs netcfg, keeps stdout/stderr in $out/$err.
run() {
  local name="$1" want="$2"
  shift 2
  "$netcfg" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
  if [ "$got" -ne "$want" ]; then
    fail "$name: exit $got, expected $want"
    echo "  stdout: $out"
    echo "  stderr: $err"
  fi
}
has() { grep -qF -- "$2" <<<"$1" || fail "$3: missing '$2' in: $1"; }
fresh() { rm -rf "$work/cfg"; mkdir -p "$work/cfg"; cp -r "$sample" "$work/cfg/NodeA"; }
# The node files; the lock file that a writer leaves is not one of them.
snapshot() { (cd "$work/cfg" && find . -type f ! -name .linkplan.lock -exec md5sum {} + | sort); }

fresh
run "print" 0 --dir "$work/cfg/" NodeA
has "$out" "interface 1: 'ie1g0'" print
has "$out" "address  2001:db8:10::5 prefixlen 64" print
has "$out" "host     'rtnode'" print
# --dir with or without its separator.
for dir in "$work/cfg" "$work/cfg/"; do
  run "--dir $dir" 0 --dir "$dir" NodeA
  has "$out" "interface 1: 'ie1g0'" "--dir $dir"
  run "--dir=$dir" 0 --dir="$dir" --dry-run NodeA "driver:ie1g0;dhcp:1"
  has "$out" "would change $work/cfg/NodeA/etc/netload.cfg" "--dir=$dir"
done
run "version" 0 --version
[[ "$out" =~ ^netcfg\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version: $out"

fresh
before="$(snapshot)"
run "dry run script" 0 --dir "$work/cfg/" --dry-run --script NodeA "remove:ie1g1"
has "$out" "istack.rta -i ie1g0" "dry run script"
[ "$(wc -l <"$work/out")" -eq 13 ] || fail "dry run script: not the whole script: $out"
run "dry run" 0 --dir "$work/cfg/" --dry-run NodeA "driver:ie1g1;ipv4:192.0.2.9;netmask:255.255.255.0"
has "$out" "would change $work/cfg/NodeA/etc/netload.cfg" "dry run"
has "$out" $'--- current\n+++ new\n@@ ' "dry run"
added="$(grep '^+' <<<"$out" | grep -v '^+++')"
removed="$(grep '^-' <<<"$out" | grep -v '^---')"
[ "$added" = '+ifconfig.rta ie1g1 inet 192.0.2.9 netmask 255.255.255.0 add' ] || fail "dry run: added lines: $added"
[ -z "$removed" ] || fail "dry run: removed lines: $removed"
[ -z "$err" ] || fail "dry run: a node written by the library reports: $err"
run "no change" 0 --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0"
[ -z "$out$err" ] || fail "no change: printed: $out$err"
[ "$(snapshot)" = "$before" ] || fail "dry run changed files"

rm -rf "$work/cfg"; mkdir -p "$work/cfg"
run "dry run new node" 0 --dir "$work/cfg/" --dry-run NodeB "driver:eth0;dhcp:1"
for f in eth0.dhc sysctl0.cfg sysctl.cfg netload.cfg; do
  has "$out" "would create $work/cfg/NodeB/etc/$f" "dry run new node"
done
[ ! -e "$work/cfg/NodeB" ] || fail "dry run new node: wrote files"

fresh
printf '# my own note\r\n  ping.rta 10.0.0.1\r\nifconfig.rta ie1g9 inet 10.9.9.9 netmask 255.0.0.0 add\r\nping.rta 10.0.0.2\r\n' \
  >>"$work/cfg/NodeA/etc/netload.cfg"
before="$(snapshot)"
run "strict" 3 --dir "$work/cfg/" --strict NodeA "driver:ie1g0;dhcp:0"
[ "$(snapshot)" = "$before" ] || fail "strict: files changed"
script="$work/cfg/NodeA/etc/netload.cfg"
expected="netcfg: $script:16: will be dropped: # my own note
netcfg: $script:17: will be dropped:   ping.rta 10.0.0.1
netcfg: $script:18: will be dropped: ifconfig.rta ie1g9 inet 10.9.9.9 netmask 255.0.0.0 add
netcfg: $script:19: will be dropped: ping.rta 10.0.0.2"
[ "$(grep 'will be dropped' <<<"$err")" = "$expected" ] || fail "strict: dropped lines: $err"
has "$err" "netuser0.cfg or netuser.cfg" strict
run "drop report" 0 --dir "$work/cfg/" NodeA "driver:ie1g0;dhcp:0"
[ "$(grep -c 'will be dropped' <<<"$err")" -eq 4 ] || fail "drop report: $err"
grep -q "my own note" "$script" && fail "drop report: the write kept a hand-written line"

fresh
run "apply" 0 --dir "$work/cfg/" NodeA "driver:ie1g1;dhcp:0;ipv4:192.0.2.7;netmask:255.255.255.0"
has "$(cat "$work/cfg/NodeA/etc/netload.cfg")" $'ifconfig.rta ie1g1 inet 192.0.2.7 netmask 255.255.255.0 add\r' apply
grep -q dhclient "$work/cfg/NodeA/etc/netload.cfg" && fail "apply: DHCP line stayed"

rm -rf "$work/cfg"; mkdir -p "$work/cfg"
run "new node" 0 --dir "$work/cfg/" NodeB "driver:eth0;dhcp:1"
has "$err" "a new node" "new node"
has "$err" "netcfg: created the etc directory $work/cfg/NodeB/etc/" "new node"
grep -q "No such file" <<<"$err" && fail "new node: a failure it recovered from is shown: $err"
for f in netload.cfg sysctl0.cfg sysctl.cfg eth0.dhc; do
  [ -f "$work/cfg/NodeB/etc/$f" ] || fail "new node: $f not written"
done

# Options count wherever they stand before "--".
fresh
before="$(snapshot)"
run "dry run after the node" 0 --dir "$work/cfg/" NodeA --dry-run "remove:ie1g0"
has "$out" "would change $work/cfg/NodeA/etc/netload.cfg" "dry run after the node"
run "help after the node" 0 --dir "$work/cfg/" NodeA "remove:ie1g0" --help
has "$out" "usage: netcfg" "help after the node"
run "unknown option after the node" 64 --dir "$work/cfg/" NodeA "remove:ie1g0" --verbose
has "$err" "unknown option --verbose" "unknown option after the node"
[ "$(snapshot)" = "$before" ] || fail "options after the node: files changed"
run "after --" 0 --dir "$work/cfg/" --dry-run NodeA -- "-x"
has "$err" 'netcfg: parameter 1, piece "-x": does nothing: the parameter begins with neither' "after --"

# Pieces that do nothing are named, and --strict refuses them.
fresh
before="$(snapshot)"
run "unknown keyword, strict" 3 --dir "$work/cfg/" NodeA "driver:ie1g0;drvier:eth0" --strict
has "$err" 'netcfg: parameter 1, piece "drvier:eth0": does nothing: the keyword "drvier"' \
  "unknown keyword, strict"
[ "$(snapshot)" = "$before" ] || fail "unknown keyword, strict: files changed"
run "unknown keyword" 0 --dir "$work/cfg/" NodeA "drvier:eth0"
has "$err" 'piece "drvier:eth0": does nothing' "unknown keyword"

# Pieces that do nothing against the node, and default gateways that a
# rewrite moves or drops: named; --strict writes nothing.
#   name|status under --strict|parameters (split at |)|what stderr says
gone="nothing of it is written"
while IFS='#' read -r name want params says; do
  IFS='|' read -r -a list <<<"$params"
  fresh
  before="$(snapshot)"
  run "$name, strict" "$want" --dir "$work/cfg/" --strict NodeA "${list[@]}"
  [ -z "$says" ] || has "$err" "$says" "$name, strict"
  [ "$want" -eq 0 ] || [ "$(snapshot)" = "$before" ] || fail "$name, strict: files changed"
  [ "$want" -eq 0 ] || run "$name" 0 --dir "$work/cfg/" NodeA "${list[@]}"
  [ -z "$says" ] || has "$err" "$says" "$name"
done <<EOF_ROWS
misspelt removal#3#remove:ie1g9#netcfg: parameter 1, piece "remove:ie1g9": does nothing: no interface is named "ie1g9" at this point of the parameters
second removal#3#driver:ie1g0;defaultroutev4:192.168.10.1|remove:ie1g1|remove:ie1g1#parameter 3, piece "remove:ie1g1": does nothing: no interface is named "ie1g1"
netmask on a removed address#3#driver:ie1g1;ipv4:10.1.1.1|remove:ie1g1|driver:ie1g0;netmask:255.0.0.0#parameter 3, piece "netmask:255.0.0.0": does nothing: the address it gives the mask belongs to interface "ie1g1", which parameter 2 removes: $gone
pieces on a removed interface#3#remove:ie1g1|Driver:ie1g0;dhcp:1#parameter 2, piece "dhcp:1": does nothing: it changes interface "ie1g1", which parameter 1 removes: $gone
gateway dropped with its interface#3#remove:ie1g0#netcfg: the default gateway '192.168.10.1' of interface 'ie1g0' is dropped (the interface is removed)
gateway set to none#3#driver:ie1g0;defaultroutev4:0.0.0.0#the default gateway '192.168.10.1' of interface 'ie1g0' is dropped (its gateway is set to none)
gateway moved#3#driver:ie1g1;defaultroutev4:192.168.10.1|remove:ie1g0#the default gateway '192.168.10.1' of interface 'ie1g0' moves to interface 'ie1g1'
gateway replaced#0#driver:ie1g0;defaultroutev4:192.168.10.254#
removal that removes#0#remove:ie1g1#
EOF_ROWS

# Only a missing netload.cfg is a new node.
rm -rf "$work/cfg"; mkdir -p "$work/cfg/NodeC"
echo "a file where the etc directory belongs" >"$work/cfg/NodeC/etc"
for mode in print dry-run write; do
  case "$mode" in
    print) args=(NodeC) ;;
    dry-run) args=(--dry-run NodeC "driver:a") ;;
    write) args=(NodeC "driver:a") ;;
  esac
  run "etc is a file ($mode)" 1 --dir "$work/cfg/" "${args[@]}"
  grep -q "a new node" <<<"$err" && fail "etc is a file ($mode): taken for a new node"
  has "$err" "Not a directory" "etc is a file ($mode)"
done

# A node file that is not a regular file is reported, and nothing blocks.
fresh
rm "$work/cfg/NodeA/etc/netload.cfg"
mkfifo "$work/cfg/NodeA/etc/netload.cfg"
for args in "NodeA" "NodeA driver:a"; do
  timeout 20 "$netcfg" --dir "$work/cfg/" $args >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq 1 ] || fail "fifo ($args): exit $got"
  has "$(cat "$work/err")" "netload.cfg: not a regular file (a FIFO): not read" "fifo ($args)"
done

# A dry run names a file that is there but cannot be read as such.
fresh
rm "$work/cfg/NodeA/etc/sysctl.cfg"
mkdir "$work/cfg/NodeA/etc/sysctl.cfg"
run "dry run, unreadable file" 0 --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0"
has "$out" "would replace $work/cfg/NodeA/etc/sysctl.cfg, which cannot be read (not a regular file (a directory))" \
  "dry run, unreadable file"

# A node file that is a symbolic link is not read through, so nothing of a
# file outside the node reaches the output; the write replaces the link
# itself.
for file in netload.cfg sysctl0.cfg sysctl.cfg; do
  fresh
  printf 'root:secret-hash\r\n' >"$work/outside"
  rm "$work/cfg/NodeA/etc/$file"
  ln -s "$work/outside" "$work/cfg/NodeA/etc/$file"
  want=0
  [ "$file" = netload.cfg ] && want=1
  run "link $file (print)" "$want" --dir "$work/cfg/" NodeA
  run "link $file (dry run)" "$want" --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0"
  grep -q secret-hash "$work/out" "$work/err" && fail "link $file: the linked file was shown"
  [ "$file" = sysctl0.cfg ] || has "$out$err" "$file" "link $file"
  [ "$file" = sysctl.cfg ] && has "$out" "which cannot be read (not a regular file (a symbolic link))" "link $file"
  [ "$file" = sysctl.cfg ] || has "$err" "$file: not a regular file (a symbolic link): not read" "link $file"
  [ "$(cat "$work/outside")" = $'root:secret-hash\r' ] || fail "link $file: the linked file changed"
done

# A FIFO swapped in for a node file while netcfg writes and checks what it
# wrote never makes it hang (timeout is only a guard against a hang).
fresh
python3 -c '
import os, sys
path, temp = sys.argv[1], sys.argv[1] + ".swap"
while True:
    for make in (os.mkfifo, lambda t: open(t, "w").close()):
        try:
            make(temp)
            os.replace(temp, path)
        except OSError:
            pass
' "$work/cfg/NodeA/etc/sysctl.cfg" &
swapper=$!
for try in $(seq 1 300); do
  timeout 10 "$netcfg" --dir "$work/cfg/" NodeA "driver:ie1g0" >/dev/null 2>&1
  [ $? -eq 124 ] && { fail "fifo swapped in: netcfg hung (try $try)"; break; }
done
kill "$swapper"
wait "$swapper" 2>/dev/null

# Control characters from the node files reach the terminal escaped.
fresh
printf 'istack.rta -i ie1g0 e\033[31mvil\r\n# \033]0;title\007\r\n' >>"$work/cfg/NodeA/etc/netload.cfg"
run "escape print" 0 --dir "$work/cfg/" NodeA
has "$out" "interface 4: 'e\\x1B[31mvil'" "escape print"
run "escape dropped line" 0 --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0"
has "$err" 'will be dropped: # \x1B]0;title\x07' "escape dropped line"
grep -q $'\033' "$work/out" "$work/err" && fail "escape: a raw ESC was printed"

# Memory stays within a small multiple of the node file's size, under an
# address-space limit: names listed many times (each address line of a name
# goes to every interface of it) are refused for what they are, and a file
# of one 256 MB line of NULs is read, its dropped line shown cut.
# A sanitizer's shadow memory does not fit under such a limit.
limit() { if ldd "$netcfg" 2>/dev/null | grep -q 'libasan'; then "${@:2}"; else (ulimit -v "$1" && exec "${@:2}"); fi; }
fresh
{ printf 'istack.rta -i'; for i in $(seq 1 10000); do printf ' e'; done; printf '\r\n'
  for i in $(seq 1 4000); do printf 'ifconfig.rta e inet 10.0.0.1 netmask 255.0.0.0 add\r\n'; done
} >"$work/cfg/NodeA/etc/netload.cfg"
limit 400000 "$netcfg" --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0" >"$work/out" 2>"$work/err"
got=$?
err="$(cat "$work/err")"
[ "$got" -eq 2 ] || fail "names listed many times: exit $got: $err"
has "$err" "netload.cfg:2: the script gives more than " "names listed many times"
has "$err" "too many for its 228015 bytes" "names listed many times"
fresh
rm "$work/cfg/NodeA/etc/netload.cfg"
truncate -s 256M "$work/cfg/NodeA/etc/netload.cfg"
limit 1000000 "$netcfg" --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0" >"$work/out" 2>"$work/err"
got=$?
[ "$got" -eq 0 ] || fail "a line of NULs: exit $got: $(head -c 300 "$work/err")"
[ "$(wc -c <"$work/err")" -lt 2000 ] || fail "a line of NULs: $(wc -c <"$work/err") bytes on stderr"
has "$(cat "$work/err")" "netload.cfg:1: will be dropped: \x00\x00" "a line of NULs"
has "$(cat "$work/err")" "\x00... (268435256 more bytes)" "a line of NULs"
[ "$(wc -c <"$work/out")" -lt 4000 ] || fail "a line of NULs: $(wc -c <"$work/out") bytes of diff"
rm "$work/cfg/NodeA/etc/netload.cfg"

# The dropped-line report names the first lines and counts the others.
fresh
for i in $(seq 1 50); do printf '# note %d\r\n' "$i"; done >>"$work/cfg/NodeA/etc/netload.cfg"
run "many dropped lines" 0 --dir "$work/cfg/" --dry-run NodeA "driver:ie1g0"
[ "$(grep -c ': will be dropped: ' <<<"$err")" -eq 20 ] || fail "many dropped lines: $err"
has "$err" "netload.cfg: and 30 more lines will be dropped" "many dropped lines"

# Writers at the same time: each holds the node's lock from its read to the
# end of its write, so no change is lost.
fresh
pids=()
for w in 1 2 3 4; do
  (for r in $(seq 1 15); do
     "$netcfg" --dir "$work/cfg/" NodeA "driver:w${w}r${r}" >/dev/null 2>"$work/err.$w.$r" ||
       echo "writer $w round $r: exit $?: $(cat "$work/err.$w.$r")"
   done) >"$work/writer.$w" &
  pids+=($!)
done
wait "${pids[@]}"
for w in 1 2 3 4; do [ -s "$work/writer.$w" ] && fail "$(cat "$work/writer.$w")"; done
run "after the writers" 0 --dir "$work/cfg/" NodeA
[ "$(grep -c "^interface .*: 'w" <<<"$out")" -eq 60 ] || fail "writers lost updates: $out"

# A writer that finds the lock held waits for it and says so.
fresh
flock "$work/cfg/NodeA/etc/.linkplan.lock" sleep 1 &
holder=$!
sleep 0.2
run "lock held" 0 --dir "$work/cfg/" NodeA "driver:ie1g0;dhcp:0"
has "$err" "netcfg: $work/cfg/NodeA/etc/.linkplan.lock: another writer (process $holder, user $(id -un)) holds the node's lock; waiting up to 10 s" \
  "lock held"
wait "$holder"

# The lock is released before the listing is printed: a writer whose stdout
# stalls (a pager) does not keep the node from the next writer.
fresh
{ printf 'istack.rta -i eth0\r\n'
  for i in $(seq 1 2500); do printf 'ifconfig.rta eth0 inet 10.0.%d.%d netmask 255.0.0.0 add\r\n' $((i / 250)) $((i % 250)); done
} >"$work/cfg/NodeA/etc/netload.cfg"
mkfifo "$work/gate"
("$netcfg" --dir "$work/cfg/" NodeA "driver:stalled" | { read -r _ <"$work/gate"; cat >/dev/null; }) &
stalled=$!
for _ in $(seq 1 200); do
  grep -q "stalled" "$work/cfg/NodeA/etc/netload.cfg" && break
  sleep 0.05
done
run "stalled listing" 0 --dir "$work/cfg/" NodeA "driver:next"
grep -q "another writer" <<<"$err" && fail "stalled listing: the next writer waited: $err"
echo >"$work/gate"
wait "$stalled"

fresh
before="$(snapshot)"
run "bad parameter" 2 --dir "$work/cfg/" NodeA "driver:ie1g0;dhcp:on"
has "$err" 'netcfg: parameter 1 "driver:ie1g0;dhcp:on", piece "dhcp:on"' "bad parameter"
run "line break" 2 --dir "$work/cfg/" NodeA $'driver:ie1g0;defaultroutev4:1.1.1.1\nreboot.rta'
has "$err" "holds a line break" "line break"
[ "$(snapshot)" = "$before" ] || fail "a refused call changed files"

fresh
printf 'istack.rta -i a\r\nroute.rta -q add default\r\n' >"$work/cfg/NodeA/etc/netload.cfg"
run "bad file" 2 --dir "$work/cfg/" NodeA
has "$err" "netload.cfg:2: default route line has no gateway (piece 4)" "bad file"

run "missing node" 1 --dir "$work/cfg/" NodeZ
has "$err" "NodeZ/etc/netload.cfg: No such file or directory" "missing node"

fresh
chmod a-w "$work/cfg/NodeA/etc/netload.cfg"
run "read-only script" 1 --dir "$work/cfg/" NodeA "driver:ie1g0;dhcp:1"
has "$err" "netload.cfg: Permission denied" "read-only script"

run "no arguments" 64
run "unknown option" 64 --verbose NodeA
has "$err" "unknown option --verbose" "unknown option"
run "help" 0 --help
has "$out" "usage: netcfg" help

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "netcfg: all checks passed"
