# hostkit_add_deliverable(<Name>
#     SOURCES <src>...
#     [PRIVATE_LIBS <lib>...]      linked into the shared library only
#     [PUBLIC_LIBS <lib>...]       part of the library's interface
#     [DEPENDENCIES "<find_dependency args>"...]
#     [HEADER_EXCLUDES <file name>...]  public headers not installed here)
#
# Builds <Name> as a versioned shared library with hidden symbols, generates
# <Name>/export.h with the <NAME>_EXPORT macro, and installs headers, the
# library and a CMake package so that hosts can
#     find_package(<Name>) and link <Name>::<Name>.
# Public headers live in <dir>/include/<Name>/.
#
# The sources are compiled once into the object library <Name>_objects, from
# which the shared library is linked. Unit tests link <Name>_objects directly,
# so they reach internal functions without the library exporting them.
include(GenerateExportHeader)
include(CMakePackageConfigHelpers)

# The C header each library's C++ headers point a Microsoft compiler to.
set(hostkit_c_header_Linkplan "Linkplan/linkplan_c.h")
set(hostkit_c_header_Sysquell "Sysquell/sysquell_c.h")
set(hostkit_c_header_OrbKey "OrbKey/round_button_c.h")

function(hostkit_add_deliverable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PRIVATE_LIBS;PUBLIC_LIBS;DEPENDENCIES;HEADER_EXCLUDES"
    ${ARGN})
  string(TOUPPER "${name}" upper)

  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${ARG_SOURCES})
  set_target_properties(${objects} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # The objects are always built as part of the library, so the export macro
  # marks the public API for export, not import.
  target_compile_definitions(${objects} PUBLIC ${name}_EXPORTS)
  target_compile_features(${objects} PUBLIC cxx_std_20)
  target_include_directories(${objects} PUBLIC
    "${CMAKE_CURRENT_SOURCE_DIR}/include"
    "${CMAKE_CURRENT_BINARY_DIR}/include"
    "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${objects} PRIVATE hostkit_warnings PUBLIC ${ARG_PRIVATE_LIBS} ${ARG_PUBLIC_LIBS})

  add_library(${name} SHARED $<TARGET_OBJECTS:${objects}>)
  add_library(${name}::${name} ALIAS ${name})
  hostkit_add_version_resource(${name})

  set(export_header "${CMAKE_CURRENT_BINARY_DIR}/include/${name}/export.h")
  # Every C++ header of the library includes export.h, no C header does: the
  # C++ API is built for GCC and Clang (mingw-w64 on Windows), and a compiler
  # of Microsoft's ABI is told which C header serves it instead.
  set(c_header "${hostkit_c_header_${name}}")
  if(c_header STREQUAL "")
    message(FATAL_ERROR "no C header named for ${name}")
  endif()
  set(msvc_guard
"#if defined(_MSC_VER)
#error \"${name}'s C++ headers need the compiler the library was built with (GCC or Clang, mingw-w64 on Windows); with Microsoft's compiler include <${c_header}>, the C interface, instead\"
#endif")
  generate_export_header(${name} BASE_NAME ${upper} EXPORT_FILE_NAME "${export_header}"
    CUSTOM_CONTENT_FROM_VARIABLE msvc_guard)

  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    EXPORT_NAME ${name})
  if(WIN32)
    # <Name>.dll as Windows hosts expect it; the import library keeps the
    # toolchain's lib<Name>.dll.a so that -l<Name> finds it.
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  target_link_libraries(${name} PRIVATE hostkit_warnings ${ARG_PRIVATE_LIBS} PUBLIC ${ARG_PUBLIC_LIBS})

  # The shared library and its SONAME link form the component <Name> (one
  # runtime package each); the namelink and everything for building against
  # it go to Development.
  install(TARGETS ${name} EXPORT ${name}Targets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${name} NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  set(header_excludes "")
  foreach(header IN LISTS ARG_HEADER_EXCLUDES)
    list(APPEND header_excludes PATTERN "${header}" EXCLUDE)
  endforeach()
  install(DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/include/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT Development ${header_excludes})
  install(FILES "${export_header}" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${name}
    COMPONENT Development)

  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${config_dir}
    COMPONENT Development)

  set(PACKAGE_NAME_ ${name})
  set(PACKAGE_DEPENDENCIES_ "")
  foreach(dep IN LISTS ARG_DEPENDENCIES)
    string(APPEND PACKAGE_DEPENDENCIES_ "find_dependency(${dep})\n")
  endforeach()
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in"
    "${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake"
    INSTALL_DESTINATION ${config_dir})
  write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake"
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES
    "${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake"
    "${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake"
    DESTINATION ${config_dir} COMPONENT Development)
endfunction()
