#!/usr/bin/env bash
# The NuGet package of the .NET binding, made by the build with Debian's
# nuget client from the native Release build and the Windows DLLs, then
# installed from a folder feed into a new project, built against and run.
set -euo pipefail
cmake --preset windows >/dev/null
cmake --build --preset windows --target Linkplan Sysquell OrbKey
cmake --preset default -DHOSTKIT_NUGET_WINDOWS_BIN="$PWD/build/windows/bin" >/dev/null
cmake --build --preset default --target nuget
. scripts/lib/project-version.sh
version="$(project_version)"
bash bindings/dotnet/tests/nuget/consume.sh "build/default/packages/Hostkit.$version.nupkg" \
  examples/node
