# GoogleTest for cross builds, compiled with the cross compiler from the
# sources of Debian's googletest package: the distribution ships prebuilt
# GoogleTest libraries for the host only. Provides the same GTest:: targets
# as find_package(GTest).
set(HOSTKIT_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
  "GoogleTest sources used when cross compiling")
if(NOT EXISTS "${HOSTKIT_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${HOSTKIT_GTEST_SOURCE_DIR} "
    "(Debian package googletest); set HOSTKIT_GTEST_SOURCE_DIR")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Native Win32 threads instead of winpthread.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory("${HOSTKIT_GTEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/_deps/googletest"
  EXCLUDE_FROM_ALL SYSTEM)

foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
