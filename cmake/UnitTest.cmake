# hostkit_add_test(<name> SOURCES <src>... LIBS <lib>...)
#
# A GoogleTest executable registered with CTest, one CTest test per test case.
# Discovery runs when the tests run (PRE_TEST), so cross builds whose test
# executables need an emulator configure and build without running them.
if(CMAKE_CROSSCOMPILING)
  include(GoogleTestFromSource)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(hostkit_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE hostkit_warnings ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${ARG_PROPERTIES})
endfunction()
