#!/usr/bin/env bash
# Sets the machine up, builds the project, then runs netcfg on a copy of the
# sample node in examples/node and shows the files it wrote.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r examples/node "$work/NodeA"
netcfg=build/default/tools/netcfg/netcfg

echo "### the sample node as read"
"$netcfg" --dir "$work/" NodeA
echo
echo "### applying driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;defaultroutev4:192.0.2.1"
"$netcfg" --dir "$work/" NodeA 'driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;defaultroutev4:192.0.2.1'
for f in "$work"/NodeA/etc/*; do
  echo
  echo "### ${f#"$work"/}"
  cat -A "$f" | sed 's/\^M\$$/  [CR LF]/; s/\$$/  [LF]/'
done
