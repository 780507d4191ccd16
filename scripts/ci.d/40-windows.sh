#!/usr/bin/env bash
# The Windows DLLs and commands, cross-built with mingw-w64, and their tests
# run under Wine, headless, in a prefix of their own that is made for this
# run and removed after it.
set -euo pipefail
cmake --preset windows
cmake --build --preset windows

. scripts/lib/throwaway-wine.sh

started=$(date +%s)
# A test that fails is run once more: a test process under Wine has been seen
# failing at its start (once, in 0.03 s, not reproduced in some 1,500 runs);
# --output-on-failure keeps the first failure's output in the log.
ctest --preset windows --output-on-failure --repeat until-pass:2
echo "windows: tests ran in $(($(date +%s) - started)) s"

# A host project built with the cross compiler against the installed DLL,
# import library and headers, and run beside the DLL.
cmake --install build/windows --prefix "$scratch/usr"
cmake -S examples/consumer -B "$scratch/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DLinkplan_DIR="$scratch/usr/lib/cmake/Linkplan" -DOrbKey_DIR="$scratch/usr/lib/cmake/OrbKey"
cmake --build "$scratch/consumer"
cp "$scratch/usr/bin/Linkplan.dll" "$scratch/usr/bin/OrbKey.dll" "$scratch/consumer/"
(cd "$scratch/consumer" && bash "$OLDPWD/cmake/wine-run.sh" consumer.exe)
