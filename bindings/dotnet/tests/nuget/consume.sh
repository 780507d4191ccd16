#!/usr/bin/env bash
# consume.sh <Hostkit.VERSION.nupkg> <sample node>
#
# Installs the NuGet package from a local folder feed with Debian's nuget
# client into a new C# project outside the tree, builds the project against
# the assemblies it installed, and runs it with the package's native
# libraries beside it (no LD_LIBRARY_PATH): it reads and writes a copy of the
# sample node.
set -euo pipefail
nupkg="$(realpath "$1")"
node="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
name="$(basename "$nupkg" .nupkg)"
version="${name#Hostkit.}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/feed" "$work/project/nodes"
cp "$nupkg" "$work/feed/"
cp "$here/Program.cs" "$work/project/"
cp -r "$node" "$work/project/nodes/NodeA"
cd "$work/project"
HOME="$work/home" nuget install Hostkit -Version "$version" -Source "$work/feed" \
  -OutputDirectory packages -NonInteractive >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}
installed="packages/Hostkit.$version"
for file in lib/net45/Linkplan.Net.dll lib/net45/Linkplan.Net.xml lib/net45/Sysquell.Net.dll \
  runtimes/linux-x64/native/libLinkplan.so.1 runtimes/win-x64/native/Linkplan.dll \
  runtimes/win-x64/native/Sysquell.dll lib/net45/OrbKey.Net.dll runtimes/linux-x64/native/libOrbKey.so.1 \
  runtimes/win-x64/native/OrbKey.dll; do
  if [ ! -f "$installed/$file" ]; then
    echo "the package installed no $file"
    exit 1
  fi
done
references=()
for dll in "$installed"/lib/net45/*.dll; do references+=("-r:$dll"); done
mcs -nologo -warnaserror -out:consumer.exe "${references[@]}" Program.cs
cp "$installed"/lib/net45/* "$installed"/runtimes/linux-x64/native/* .
env -u LD_LIBRARY_PATH mono consumer.exe nodes/ NodeA | tee run.log
grep -q '^interfaces: 2$' run.log
grep -q '^unknown privilege enabled: False$' run.log
grep -q '^ifconfig.rta ie1g0 inet 192.0.2.77 netmask 255.255.255.0 add' nodes/NodeA/etc/netload.cfg
echo "nuget: installed Hostkit $version from a folder feed, built and ran a project against it"
