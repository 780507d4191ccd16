# Cross build for 64-bit Windows with Debian's mingw-w64 g++ (posix threads).
#
#   cmake --preset windows     (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
#
# Everything is linked statically apart from Windows' own DLLs (KERNEL32,
# msvcrt, ...): libgcc, libstdc++ and winpthread go into every DLL and .exe,
# so the DLLs run on a bare Windows. Each module then holds its own copy of
# libstdc++; exceptions still cross module boundaries because this target
# compares type_info by name and unwinds through the system's SEH tables.
#
# Test executables run through Wine (cmake/wine-run.sh), which CTest and
# gtest discovery use as the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HOSTKIT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HOSTKIT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOSTKIT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HOSTKIT_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${HOSTKIT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the driver take libgcc, libstdc++ and winpthread from their
# static archives; system libraries (kernel32, ...) are import libraries
# either way.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs start through Wine. The prefix is $WINEPREFIX when set, else
# one kept in the build directory.
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh;--default-prefix;${CMAKE_BINARY_DIR}/wineprefix")
