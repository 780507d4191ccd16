#!/usr/bin/env bash
# The Debian packages: built with CPack, checked for their contents, their
# dependencies resolved by apt, installed, and the host projects in examples/
# built against them with CMake and with pkg-config, then run.
#
# HOSTKIT_DEB_INSTALL=root (the default) unpacks the packages into a fresh
# root directory; HOSTKIT_DEB_INSTALL=system installs them into this machine
# with apt-get (as root, for throwaway machines) and removes them afterwards.
set -euo pipefail
mode="${HOSTKIT_DEB_INSTALL:-root}"
cmake --preset package
cmake --build --preset package
rm -rf build/package/packages
cpack --preset deb
mapfile -t debs < <(ls build/package/packages/*.deb)
for deb in "${debs[@]}"; do
  echo "--- $(dpkg-deb -f "$deb" Package): $(dpkg-deb -f "$deb" Depends)"
done

work="$(mktemp -d)"
installed=()
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ "${#installed[@]}" -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed[@]}" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# What each package holds: the runtime packages their library and its SONAME
# link only, the development package the rest of a build's needs.
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
expect() {  # expect <deb> <pattern>...: every pattern matches a file of the package
  local deb="$1" listing
  shift
  listing="$(contents "$deb")"
  for pattern in "$@"; do
    if ! grep -Eq "$pattern" <<<"$listing"; then
      echo "$(basename "$deb") holds nothing matching $pattern"
      exit 1
    fi
  done
}
deb_of() { ls build/package/packages/"$1"_*.deb; }
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
libdir="/usr/lib/$multiarch"
for lib in Linkplan Sysquell OrbKey; do
  deb="$(deb_of "lib${lib,,}1")"
  expect "$deb" "^$libdir/lib$lib\\.so\\.1\$" "^$libdir/lib$lib\\.so\\.1\\.[0-9]+\\.[0-9]+\$"
  if contents "$deb" | grep -Eq '\.h$|\.so$|\.pc$|\.cmake$'; then
    echo "$(basename "$deb") holds development files"
    exit 1
  fi
  expect "$(deb_of hostkit-dev)" "^$libdir/lib$lib\\.so\$" "^$libdir/pkgconfig/$lib\\.pc\$" \
    "^$libdir/cmake/$lib/${lib}Config\\.cmake\$" "^/usr/include/$lib/export\\.h\$"
done
expect "$(deb_of hostkit-dev)" '^/usr/include/Quillon/Platform/control\.h$' \
  '^/usr/include/OrbKey/round_button_c\.h$' '^/usr/include/OrbKey/x11_button_c\.h$'
if contents "$(deb_of hostkit-dev)" | grep -Eq 'window_class_c\.h$|win32_host\.h$'; then
  echo "hostkit-dev holds a header of the Windows build"
  exit 1
fi
expect "$(deb_of hostkit-tools)" '^/usr/bin/netcfg$' '^/usr/bin/sysquell$' '^/usr/bin/orbkey-render$' \
  '^/usr/bin/orbkey-demo$'

# Every package carries the README and the changelog; hostkit-doc the reference.
for deb in "${debs[@]}"; do
  package="$(dpkg-deb -f "$deb" Package)"
  expect "$deb" "^/usr/share/doc/$package/README\\.md\$" "^/usr/share/doc/$package/CHANGELOG\\.md\$"
done
expect "$(deb_of libhostkit-cil)" '^/usr/lib/cli/hostkit/Linkplan\.Net\.dll$' \
  '^/usr/lib/cli/hostkit/Linkplan\.Net\.dll\.config$' '^/usr/lib/cli/hostkit/Linkplan\.Net\.xml$' \
  '^/usr/lib/cli/hostkit/Sysquell\.Net\.dll$' '^/usr/lib/cli/hostkit/Sysquell\.Net\.dll\.config$' \
  '^/usr/lib/cli/hostkit/OrbKey\.Net\.dll$' '^/usr/lib/cli/hostkit/OrbKey\.Net\.xml$'
expect "$(deb_of hostkit-doc)" '^/usr/share/doc/hostkit-doc/html/index\.html$' \
  '^/usr/share/doc/hostkit-doc/html/linkplan__c_8h\.html$' \
  '^/usr/share/doc/hostkit-doc/html/dotnet/index\.html$'

# No file of the packages has a run path that reaches the current directory.
unpacked="$work/unpacked"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
bash cmake/check-runpaths.sh "$unpacked"

# Every dependency is one that apt can satisfy on this system.
apt-get install -s "${debs[@]/#/./}" >"$work/simulate.log" || {
  cat "$work/simulate.log"
  exit 1
}

if [ "$mode" = system ]; then
  for deb in "${debs[@]}"; do installed+=("$(dpkg-deb -f "$deb" Package)"); done
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]/#/./}" >/dev/null
  prefix=/usr
  export PKG_CONFIG_PATH=""
else
  root="$work/root"
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
  prefix="$root/usr"
  export PKG_CONFIG_PATH="$prefix/lib/$multiarch/pkgconfig"
  export LD_LIBRARY_PATH="$prefix/lib/$multiarch"
fi

# Each installed library and command finds every library it needs.
for file in "$prefix/lib/$multiarch"/lib{Linkplan,Sysquell,OrbKey}.so.1 "$prefix"/bin/{netcfg,sysquell,orbkey-render,orbkey-demo}; do
  if ldd "$file" | grep -q 'not found'; then
    ldd "$file"
    exit 1
  fi
done
"$prefix/bin/orbkey-render" --size 75x23 --geometry >/dev/null

# A C# program built against the installed assemblies finds the native
# libraries without LD_LIBRARY_PATH: through the system's library path when
# installed, beside the program otherwise.
mkdir -p "$work/cs/nodes"
cp -r examples/node "$work/cs/nodes/NodeA"
cli="$prefix/lib/cli/hostkit"
mcs -nologo -warnaserror -out:"$work/cs/consumer.exe" -r:"$cli/Linkplan.Net.dll" \
  -r:"$cli/Sysquell.Net.dll" bindings/dotnet/tests/nuget/Program.cs
if [ "$mode" = system ]; then
  (cd "$work/cs" && MONO_PATH="$cli" mono consumer.exe nodes/ NodeA)
else
  cp "$cli"/* "$prefix/lib/$multiarch"/lib{Linkplan,Sysquell}.so.1 "$work/cs/"
  (cd "$work/cs" && env -u LD_LIBRARY_PATH mono consumer.exe nodes/ NodeA)
fi
grep -q '^ifconfig.rta ie1g0 inet 192.0.2.77 netmask 255.255.255.0 add' \
  "$work/cs/nodes/NodeA/etc/netload.cfg"

# The host projects through the CMake packages.
for project in consumer examples; do
  source_dir=examples
  c_flags=(-DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror")  # the examples hold C programs too
  if [ "$project" = consumer ]; then
    source_dir=examples/consumer
    c_flags=()
  fi
  cmake -S "$source_dir" -B "$work/$project" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" "${c_flags[@]}" \
    >/dev/null
  cmake --build "$work/$project"
done
"$work/consumer/consumer"

# The same programs through the pkg-config files.
mkdir -p "$work/pc"
build_pc() {  # build_pc <library> <output> <source>
  # shellcheck disable=SC2046
  g++ -std=c++20 -Wall -Wextra -Werror -o "$work/pc/$2" "$3" $(pkg-config --cflags --libs "$1")
}
build_pc Linkplan linkplan_example examples/linkplan/main.cpp
build_pc Sysquell sysquell_example examples/sysquell/main.cpp
build_pc OrbKey orbkey_headless_example examples/orbkey/headless_form.cpp
build_pc OrbKey orbkey_x11_example examples/orbkey/x11_form.cpp
# The C programs, as C11, through the C interfaces (the OrbKey one with Xlib
# beside it).
build_c_pc() {  # build_c_pc <library> <output> <source> [<more flags>...]
  local lib="$1" out="$2" src="$3"
  shift 3
  # shellcheck disable=SC2046
  gcc -std=c11 -Wall -Wextra -Wpedantic -Werror -o "$work/pc/$out" "$src" \
    $(pkg-config --cflags --libs "$lib") "$@"
}
build_c_pc Linkplan linkplan_c_example examples/c/linkplan_c_example.c
build_c_pc Sysquell sysquell_c_example examples/c/sysquell_c_example.c
build_c_pc OrbKey orbkey_x11_window_example examples/orbkey/x11_window.c -lX11

# An X11 example in a virtual X server of its own (the display number is
# the first free one), clicked by xdotool: forward twice, back once, then an
# Escape sent to its window ends it.
run_x11_example() {
  local example="$1" log="$work/x11.log" display app window status=0
  : >"$work/display"
  Xvfb -displayfd 4 -screen 0 320x200x24 -nolisten tcp 4>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(cat "$work/display")"
  DISPLAY="$display" timeout 30 "$example" >"$log" 2>&1 &
  app=$!
  window="$(DISPLAY="$display" timeout 10 \
    xdotool search --sync --onlyvisible --name 'Two round buttons' | head -n 1)"
  for _ in 1 2; do DISPLAY="$display" xdotool mousemove --window "$window" 90 34 click 1; done
  DISPLAY="$display" xdotool mousemove --window "$window" 34 34 click 1
  # Only the press: the example ends on it, and its window goes with it.
  DISPLAY="$display" xdotool keydown --window "$window" Escape
  wait "$app" || status=$?
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  cat "$log"
  [ "$status" -eq 0 ] && grep -q '^closed at step 1$' "$log"
}

for built in "$work/examples" "$work/pc"; do
  if [ "$built" = "$work/pc" ]; then echo "--- built with pkg-config"; else echo "--- built with CMake"; fi
  linkplan="$(find "$built" -name linkplan_example -type f | head -n 1)"
  sysquell="$(find "$built" -name sysquell_example -type f | head -n 1)"
  orbkey="$(find "$built" -name orbkey_headless_example -type f | head -n 1)"
  orbkey_x11="$(find "$built" -name orbkey_x11_example -type f | head -n 1)"
  orbkey_x11_c="$(find "$built" -name orbkey_x11_window_example -type f | head -n 1)"
  rm -rf "$work/nodes" && mkdir -p "$work/nodes" && cp -r examples/node "$work/nodes/NodeA"
  "$linkplan" "$work/nodes/" NodeA
  grep -q '^ifconfig.rta ie1g1 inet 192.0.2.20 netmask 255.255.255.0' "$work/nodes/NodeA/etc/netload.cfg"
  grep -q '^route.rta -q add default 192.0.2.1' "$work/nodes/NodeA/etc/netload.cfg"
  # The C program writes the same node, byte for byte.
  linkplan_c="$(find "$built" -name linkplan_c_example -type f | head -n 1)"
  cp -r "$work/nodes/NodeA" "$work/nodes/NodeA.cpp"
  rm -rf "$work/nodes/NodeA" && cp -r examples/node "$work/nodes/NodeA"
  "$linkplan_c" "$work/nodes/" NodeA
  diff -r "$work/nodes/NodeA.cpp" "$work/nodes/NodeA"
  rm -rf "$work/nodes/NodeA.cpp"
  status=0
  "$(find "$built" -name sysquell_c_example -type f | head -n 1)" || status=$?
  [ "$status" -le 1 ]
  # Whether the privilege can be enabled depends on the machine; either
  # answer is a report, anything else is a failure.
  status=0
  "$sysquell" || status=$?
  [ "$status" -le 1 ]
  "$orbkey"
  run_x11_example "$orbkey_x11"
  run_x11_example "$orbkey_x11_c"
done
