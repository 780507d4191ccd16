#!/usr/bin/env bash
# Release build with warnings as errors, its tests, and a host project built
# against the installed packages.
set -euo pipefail
cmake --preset default
cmake --build --preset default
ctest --preset default

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install build/default --prefix "$prefix/usr"
cmake -S examples/consumer -B "$prefix/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix/usr" \
  -DCMAKE_BUILD_TYPE=Release
cmake --build "$prefix/consumer"
LD_LIBRARY_PATH="$prefix/usr/lib:$prefix/usr/lib/x86_64-linux-gnu" "$prefix/consumer/consumer"
