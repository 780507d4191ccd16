#pragma once

// The C++ API is built for GCC and Clang (mingw-w64 on Windows); a compiler of
// Microsoft's ABI is told which C header serves it instead.
#if defined(_MSC_VER)
#error \
    "OrbKey's C++ headers need the compiler the library was built with (GCC or Clang, mingw-w64 on Windows); with Microsoft's compiler include <OrbKey/round_button_c.h>, the C interface, instead"
#endif

// The platform layer is compiled into the OrbKey shared library, which exports
// the layer's public classes for hosts. QUILLON_PLATFORM_BUILD is defined while
// that library is compiled; QUILLON_PLATFORM_STATIC when the layer is linked
// straight into an executable (its own tests).
#if defined(_WIN32)
#if defined(QUILLON_PLATFORM_STATIC)
#define QUILLON_PLATFORM_EXPORT
#elif defined(QUILLON_PLATFORM_BUILD)
#define QUILLON_PLATFORM_EXPORT __declspec(dllexport)
#else
#define QUILLON_PLATFORM_EXPORT __declspec(dllimport)
#endif
#else
#define QUILLON_PLATFORM_EXPORT __attribute__((visibility("default")))
#endif
