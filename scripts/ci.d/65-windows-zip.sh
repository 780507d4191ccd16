#!/usr/bin/env bash
# The Windows zip: built with CPack from the cross build, checked to be laid
# out as a CMake prefix, unpacked, and the example programs cross-built
# against it and run under Wine in a prefix of their own (the Win32 form of
# the round buttons and the C program with the window class are built; they
# wait for a user, so they are not run).
set -euo pipefail
cmake --preset windows
cmake --build --preset windows
rm -rf build/windows/packages
cpack --preset zip
. scripts/lib/project-version.sh
version="$(project_version)"
zip="build/windows/packages/hostkit-$version-win64.zip"

. scripts/lib/throwaway-wine.sh

(cd "$scratch" && unzip -q "$OLDPWD/$zip")
# The zip holds one top directory named as the zip itself.
prefix="$scratch/$(basename "$zip" .zip)"
for file in bin/Linkplan.dll bin/Sysquell.dll bin/OrbKey.dll \
  bin/netcfg.exe bin/sysquell.exe bin/orbkey-render.exe \
  lib/libLinkplan.dll.a lib/libSysquell.dll.a lib/libOrbKey.dll.a \
  lib/Linkplan.def lib/Linkplan.lib lib/Sysquell.def lib/Sysquell.lib lib/OrbKey.def lib/OrbKey.lib \
  include/Linkplan/linkplan_c.h include/Sysquell/sysquell_c.h \
  lib/cmake/Linkplan/LinkplanConfig.cmake lib/cmake/Sysquell/SysquellConfig.cmake \
  lib/cmake/OrbKey/OrbKeyConfig.cmake \
  lib/pkgconfig/Linkplan.pc lib/pkgconfig/Sysquell.pc lib/pkgconfig/OrbKey.pc \
  include/Linkplan/net_cfg.h include/Linkplan/export.h include/Sysquell/shutdown_control.h \
  include/OrbKey/round_button.h include/OrbKey/round_button_c.h include/OrbKey/window_class_c.h \
  include/Quillon/Platform/win32_host.h doc/README.md doc/CHANGELOG.md doc/html/index.html doc/html/dotnet/index.html \
  bin/Linkplan.Net.dll bin/Linkplan.Net.dll.config bin/Linkplan.Net.xml bin/Sysquell.Net.dll \
  bin/OrbKey.Net.dll include/OrbKey/control_c.h; do
  if [ ! -f "$prefix/$file" ]; then
    echo "the zip holds no $file"
    exit 1
  fi
done
for file in include/Quillon/Platform/x11_host.h include/OrbKey/x11_button_c.h; do
  if [ -e "$prefix/$file" ]; then
    echo "the zip holds the X11 host's header $file"
    exit 1
  fi
done

# The example programs through the CMake packages of the zip. The cross
# toolchain searches packages only below its own root, so each package's
# directory is named.
for example in linkplan sysquell orbkey c; do
  cmake -S "examples/$example" -B "$scratch/$example" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DLinkplan_DIR="$prefix/lib/cmake/Linkplan" -DSysquell_DIR="$prefix/lib/cmake/Sysquell" \
    -DOrbKey_DIR="$prefix/lib/cmake/OrbKey" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
  cmake --build "$scratch/$example"
  # Windows finds a program's DLLs beside it.
  cp "$prefix"/bin/*.dll "$scratch/$example/"
done

mkdir -p "$scratch/nodes"
cp -r examples/node "$scratch/nodes/NodeA"
# The configuration directory is given relative to the working directory, in
# the Windows form the library composes its paths in.
(cd "$scratch" && bash "$OLDPWD/cmake/wine-run.sh" linkplan/linkplan_example.exe "nodes\\" NodeA)
grep -q '^ifconfig.rta ie1g1 inet 192.0.2.20 netmask 255.255.255.0' "$scratch/nodes/NodeA/etc/netload.cfg"
# The C program through the C interface writes the same node, byte for byte.
mv "$scratch/nodes/NodeA" "$scratch/nodes/NodeA.cpp"
cp -r examples/node "$scratch/nodes/NodeA"
(cd "$scratch" && bash "$OLDPWD/cmake/wine-run.sh" c/linkplan_c_example.exe "nodes\\" NodeA)
diff -r "$scratch/nodes/NodeA.cpp" "$scratch/nodes/NodeA"
status=0
(cd "$scratch" && bash "$OLDPWD/cmake/wine-run.sh" c/sysquell_c_example.exe) || status=$?
[ "$status" -le 1 ]
status=0
(cd "$scratch" && bash "$OLDPWD/cmake/wine-run.sh" sysquell/sysquell_example.exe) || status=$?
[ "$status" -le 1 ]
(cd "$scratch" && bash "$OLDPWD/cmake/wine-run.sh" orbkey/orbkey_headless_example.exe)
test -f "$scratch/orbkey/orbkey_win32_example.exe"
test -f "$scratch/orbkey/orbkey_window_class_example.exe"

# A program built as a Visual Studio project builds it: compiled for the
# Microsoft ABI and linked by lld-link against the zip's import libraries for
# Microsoft's linker (lib/<Name>.lib, made from lib/<Name>.def), run beside
# the DLLs.
mkdir -p "$scratch/msvc"
clang-14 --target=x86_64-pc-windows-msvc -ffreestanding -std=c11 -Wall -Wextra -Werror \
  -I"$prefix/include" -c examples/msvc/link_probe.c -o "$scratch/msvc/link_probe.obj"
lld-link /nologo /entry:mainCRTStartup /subsystem:console /nodefaultlib \
  /out:"$scratch/msvc/link_probe.exe" "$scratch/msvc/link_probe.obj" \
  "$prefix/lib/Linkplan.lib" "$prefix/lib/Sysquell.lib" "$prefix/lib/OrbKey.lib" \
  /usr/x86_64-w64-mingw32/lib/libkernel32.a
cp "$prefix"/bin/*.dll "$scratch/msvc/"
(cd "$scratch/msvc" && bash "$OLDPWD/cmake/wine-run.sh" link_probe.exe)

# The same probe as a CMake project of a Microsoft toolchain (clang-cl and
# lld-link): the packages' C targets link the zip's .lib files.
cmake -S examples/msvc -B "$scratch/msvc-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=clang-cl-14 -DCMAKE_LINKER=lld-link \
  -DCMAKE_RC_COMPILER=llvm-rc-14 -DCMAKE_MT=llvm-mt-14 \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DCMAKE_C_STANDARD_LIBRARIES= \
  "-DCMAKE_C_FLAGS=--target=x86_64-pc-windows-msvc /GS- /W4 /WX" \
  "-DCMAKE_EXE_LINKER_FLAGS=/entry:mainCRTStartup /subsystem:console /nodefaultlib /usr/x86_64-w64-mingw32/lib/libkernel32.a" \
  -DLinkplan_DIR="$prefix/lib/cmake/Linkplan" -DSysquell_DIR="$prefix/lib/cmake/Sysquell" \
  -DOrbKey_DIR="$prefix/lib/cmake/OrbKey" >/dev/null
cmake --build "$scratch/msvc-cmake"
cp "$prefix"/bin/*.dll "$scratch/msvc-cmake/"
(cd "$scratch/msvc-cmake" && bash "$OLDPWD/cmake/wine-run.sh" link_probe.exe)
