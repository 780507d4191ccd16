# hostkit_add_c_interface(<Name> HEADER <header>...)
#
# Declares the headers (relative to the current source directory) the plain
# C interface of the deliverable <Name>, whose sources already hold its
# implementation. Its C names are the functions the headers declare for this
# platform with names starting "<name>_" (the library's name in lower case);
# they are read from each header as the target's C compiler preprocesses it
# (with the library's include directories), whenever a header changes.
# Headers without such functions (constants only) are accepted and need
# nothing more. Then:
#   - the build checks that the header's LOWER_VERSION_MAJOR/MINOR/PATCH
#     macros are the project's version (the C layer's sources compare them
#     with HOSTKIT_C_VERSION_MAJOR/MINOR/PATCH);
#   - <Name>.def, the module-definition file of the C names, is written to
#     the build directory; on Windows an import library <Name>.lib in the
#     form Microsoft's linker reads is made from it (llvm-dlltool, else the
#     mingw-w64 dlltool), and both are installed into lib/ beside the
#     mingw-w64 import library lib<Name>.dll.a;
#   - the test <Name>.c_exports checks that the shared library exports every
#     C name undecorated (and the Microsoft import library names each);
#   - the library is listed in <build>/c_interfaces.txt, from which
#     scripts/c-abi.sh records and checks the C ABI (abi/<Name>_c.abi).
function(hostkit_add_c_interface name)
  cmake_parse_arguments(ARG "" "" "HEADER" ${ARGN})
  string(TOLOWER "${name}" lower)
  set(headers "")
  foreach(relative IN LISTS ARG_HEADER)
    list(APPEND headers "${CMAKE_CURRENT_SOURCE_DIR}/${relative}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})

  target_compile_definitions(${name}_objects PRIVATE
    HOSTKIT_C_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    HOSTKIT_C_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    HOSTKIT_C_VERSION_PATCH=${PROJECT_VERSION_PATCH})

  # Each header as this platform's C compiler sees it; a function name is an
  # identifier with the prefix directly followed by "(".
  set(names "")
  foreach(header IN LISTS headers)
    execute_process(COMMAND ${CMAKE_C_COMPILER} -E -P -x c
        "-I${CMAKE_CURRENT_SOURCE_DIR}/include" "-I${CMAKE_CURRENT_BINARY_DIR}/include" "${header}"
      OUTPUT_VARIABLE expanded RESULT_VARIABLE failed ERROR_VARIABLE problem)
    if(failed)
      message(FATAL_ERROR "${header} does not preprocess as C: ${problem}")
    endif()
    string(REGEX MATCHALL "[^A-Za-z0-9_]${lower}_[A-Za-z0-9_]*[ \t]*\\(" calls "${expanded}")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE "^[^A-Za-z0-9_](${lower}_[A-Za-z0-9_]*).*" "\\1" fn "${call}")
      list(APPEND names ${fn})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  if(NOT names)
    # Constants only (such as message numbers), or functions for other
    # platforms: nothing to export, check or record here.
    message(STATUS "${ARG_HEADER}: no C function for this platform")
    return()
  endif()

  set(names_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_c.names")
  list(JOIN names "\n" names_text)
  file(CONFIGURE OUTPUT "${names_file}" CONTENT "${names_text}\n")
  set(def "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
  list(JOIN names "\n    " def_names)
  file(CONFIGURE OUTPUT "${def}" CONTENT "LIBRARY ${name}.dll\nEXPORTS\n    ${def_names}\n")

  set(msvc_lib "")
  if(WIN32)
    find_program(HOSTKIT_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14
      ${HOSTKIT_MINGW_TRIPLE}-dlltool x86_64-w64-mingw32-dlltool REQUIRED)
    set(msvc_lib "${CMAKE_CURRENT_BINARY_DIR}/${name}.lib")
    if(HOSTKIT_DLLTOOL MATCHES "llvm-dlltool")
      set(dlltool_args -m i386:x86-64 -d "${def}" -l "${msvc_lib}")
    else()
      set(dlltool_args -d "${def}" -l "${msvc_lib}" -D ${name}.dll)
    endif()
    add_custom_command(OUTPUT "${msvc_lib}"
      COMMAND ${HOSTKIT_DLLTOOL} ${dlltool_args}
      DEPENDS "${def}"
      COMMENT "Import library ${name}.lib for Microsoft's linker")
    add_custom_target(${name}_msvc_import_library ALL DEPENDS "${msvc_lib}")
    install(FILES "${def}" "${msvc_lib}" DESTINATION ${CMAKE_INSTALL_LIBDIR}
      COMPONENT Development)
  endif()

  if(HOSTKIT_BUILD_TESTS)
    if(WIN32)
      find_program(HOSTKIT_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump REQUIRED)
      find_program(HOSTKIT_LLVM_NM NAMES llvm-nm llvm-nm-14)
      add_test(NAME ${name}.c_exports
        COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/check-c-exports.sh" dll "${HOSTKIT_OBJDUMP}"
          $<TARGET_FILE:${name}> "${names_file}" "${HOSTKIT_LLVM_NM}" "${msvc_lib}")
    else()
      find_program(HOSTKIT_NM NAMES ${CMAKE_NM} nm REQUIRED)
      add_test(NAME ${name}.c_exports
        COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/check-c-exports.sh" elf "${HOSTKIT_NM}"
          $<TARGET_FILE:${name}> "${names_file}")
      # The check itself: a name the library does not export fails it.
      set(wrong_names "${CMAKE_CURRENT_BINARY_DIR}/${name}_c.wrong_names")
      file(CONFIGURE OUTPUT "${wrong_names}" CONTENT "${names_text}\n${lower}_not_exported\n")
      add_test(NAME ${name}.c_exports_check_fails_on_a_missing_name
        COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/check-c-exports.sh" elf "${HOSTKIT_NM}"
          $<TARGET_FILE:${name}> "${wrong_names}")
      set_tests_properties(${name}.c_exports_check_fails_on_a_missing_name PROPERTIES
        PASS_REGULAR_EXPRESSION "does not export ${lower}_not_exported\n")
    endif()
  endif()

  list(JOIN headers "," header_field)
  set_property(GLOBAL APPEND PROPERTY HOSTKIT_C_INTERFACES
    "${name}|$<TARGET_FILE:${name}>|${header_field}|${names_file}")
endfunction()

# Writes <build>/c_interfaces.txt: one line
# "<Name>|<library>|<header>[,<header>...]|<names>" per C interface; call
# once, after every library is added.
function(hostkit_write_c_interface_list)
  get_property(entries GLOBAL PROPERTY HOSTKIT_C_INTERFACES)
  list(JOIN entries "\n" text)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/c_interfaces.txt" CONTENT "${text}\n")
endfunction()

# hostkit_add_c_test(<name> SOURCES <src>... LIBS <lib>... [INCLUDES <dir>...])
#
# A test program written in C: C11 without extensions, the project's
# warnings as errors, with the harness of testing/c_check.h.
function(hostkit_add_c_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/testing/c_check.c")
  set_target_properties(${name} PROPERTIES
    C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF LINKER_LANGUAGE C)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/testing" ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE hostkit_warnings ${ARG_LIBS})
endfunction()
