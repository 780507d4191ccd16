# hostkit_add_fuzzer(<name> SOURCES <src>... LIBS <lib>...)
#
# A libFuzzer target (clang only). Included when HOSTKIT_BUILD_FUZZ is on,
# before the libraries, so that their code is built with coverage
# instrumentation (-fsanitize=fuzzer-no-link) and the sanitizers; each target
# links the fuzzer's own main. The seed corpus of a target lies in
# fuzz/corpus/<name>/.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HOSTKIT_BUILD_FUZZ needs clang (libFuzzer); use the fuzz preset")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
  -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)

set(HOSTKIT_FUZZ_CORPUS "${PROJECT_SOURCE_DIR}/fuzz/corpus")

function(hostkit_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE hostkit_warnings ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY HOSTKIT_FUZZERS ${name})
endfunction()
