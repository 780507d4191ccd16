# pkg-config files of the libraries and the CPack packages.
#
# Debian packages (the "deb" package preset; a zip on Windows, the "zip" preset):
#   lib<name>1      one per library: the shared library and its SONAME link
#   hostkit-dev     headers, CMake packages, pkg-config files, namelinks
#   hostkit-tools   the commands
#   hostkit-doc     the API reference (with HOSTKIT_BUILD_DOCS)
#   libhostkit-cil  the .NET assemblies (where mono's C# compiler is)
# Each package's dependencies on system libraries come from dpkg-shlibdeps;
# those between our own packages from the component dependencies below.
# Each description's first line is the package's summary.

# hostkit_add_pkgconfig(<Name> <description>): <Name>.pc beside the library's
# CMake package directory, in the Development component.
function(hostkit_add_pkgconfig name description)
  set(pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  # From the pkgconfig directory up to the prefix, so the file can be moved.
  file(RELATIVE_PATH PC_UP "/prefix/${pc_dir}" "/prefix")
  string(REGEX REPLACE "/$" "" PC_UP "${PC_UP}")
  set(PC_NAME ${name})
  set(PC_DESCRIPTION "${description}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/PkgConfig.pc.in"
    "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc" DESTINATION "${pc_dir}"
    COMPONENT Development)
endfunction()

set(hostkit_summary_Linkplan "Network configuration files of a real-time node")
set(hostkit_summary_Sysquell "Process privileges and machine restart or shutdown")
set(hostkit_summary_OrbKey "Round push-button control with its control platform layer")
# The libraries this build makes.
set(hostkit_libraries "")
foreach(lib IN ITEMS Linkplan Sysquell OrbKey)
  if(TARGET ${lib})
    list(APPEND hostkit_libraries ${lib})
    hostkit_add_pkgconfig(${lib} "${hostkit_summary_${lib}}")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME hostkit)
set(CPACK_PACKAGE_VENDOR "hostkit developers")
set(CPACK_PACKAGE_CONTACT "hostkit developers <hostkit@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake")
set(CPACK_COMPONENTS_ALL ${hostkit_libraries} Development Tools)
if(HOSTKIT_BUILD_DOCS)
  list(APPEND CPACK_COMPONENTS_ALL Documentation)
endif()
if(TARGET dotnet_binding)
  list(APPEND CPACK_COMPONENTS_ALL DotNet)
endif()

# Windows: one zip laid out as a CMake prefix (bin/ with the DLLs and the
# commands, lib/ with the import libraries and the CMake packages,
# include/), under one top directory named after the package.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "hostkit-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The commands link our own libraries, which no installed package holds yet:
# dpkg-shlibdeps finds them in the build tree and the component dependencies
# name their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  "${PROJECT_BINARY_DIR}/network_config"
  "${PROJECT_BINARY_DIR}/shutdown_control"
  "${PROJECT_BINARY_DIR}/round_button"
  "${PROJECT_BINARY_DIR}/round_button/platform")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

foreach(lib IN LISTS hostkit_libraries)
  string(TOUPPER ${lib} upper)
  string(TOLOWER ${lib} lower)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME lib${lower}${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_${upper}_DESCRIPTION
    "${lib} shared library\n${hostkit_summary_${lib}}.")
  hostkit_install_package_docs(${lib} lib${lower}${PROJECT_VERSION_MAJOR})
endforeach()

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME hostkit-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "Development files of Linkplan, Sysquell and OrbKey\nHeaders, CMake packages, pkg-config files and the library links for building hosts.")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS ${hostkit_libraries})
hostkit_install_package_docs(Development hostkit-dev)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME hostkit-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
  "Commands of the node host utility libraries\nnetcfg (network configuration of a node), sysquell (privileges, restart, shutdown),\norbkey-render (the round button painted to a PNG) and orbkey-demo (the round\nbuttons in an X11 window).")
set(CPACK_COMPONENT_TOOLS_DEPENDS ${hostkit_libraries})
hostkit_install_package_docs(Tools hostkit-tools)

set(CPACK_DEBIAN_DOTNET_PACKAGE_NAME libhostkit-cil)
set(CPACK_DEBIAN_DOTNET_PACKAGE_SECTION cli-mono)
set(CPACK_DEBIAN_DOTNET_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOTNET_PACKAGE_DEPENDS "mono-runtime")
set(CPACK_DEBIAN_DOTNET_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DOTNET_DESCRIPTION
  "The .NET binding of Linkplan, Sysquell and OrbKey\nC# classes over the C interfaces, for mono: the assemblies in /usr/lib/cli/hostkit/ with their\nXML documentation and the dllmaps that name the native libraries.")
set(CPACK_COMPONENT_DOTNET_DEPENDS ${hostkit_libraries})
if(TARGET dotnet_binding)
  hostkit_install_package_docs(DotNet libhostkit-cil)
endif()

set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_NAME hostkit-doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOCUMENTATION_DESCRIPTION
  "API reference of Linkplan, Sysquell and OrbKey\nThe HTML reference of the C++, C and C# interfaces, with the overview pages.")

include(CPack)
