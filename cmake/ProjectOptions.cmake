# Compiler settings shared by every target of the project.
#
# hostkit_warnings: an interface target that the project's own code links
# privately; third-party code (GoogleTest, benchmark) never sees these flags.
add_library(hostkit_warnings INTERFACE)
if(MSVC)
  target_compile_options(hostkit_warnings INTERFACE /W4 $<$<BOOL:${HOSTKIT_WERROR}>:/WX>)
else()
  target_compile_options(hostkit_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>
    -Wcast-align -Wformat=2 -Wimplicit-fallthrough
    $<$<BOOL:${HOSTKIT_WERROR}>:-Werror>)
endif()

if(HOSTKIT_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "HOSTKIT_SANITIZE is supported with GCC and Clang only")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
