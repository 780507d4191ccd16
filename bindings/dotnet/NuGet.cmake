# The NuGet package of the binding, made with Debian's nuget client by the
# target `nuget` (not part of `all`): Hostkit.<version>.nupkg in
# <build>/packages/, holding the assemblies with their XML documentation and
# dllmaps under lib/net45/, this build's native libraries under
# runtimes/linux-x64/native/ (named by their SONAMEs) and, from the
# directory HOSTKIT_NUGET_WINDOWS_BIN (the Windows build's bin/), the DLLs
# under runtimes/win-x64/native/.
set(HOSTKIT_NUGET_WINDOWS_BIN "" CACHE PATH
  "Directory of the Windows DLLs for the NuGet package (the windows preset's bin/)")
find_program(HOSTKIT_NUGET nuget)
if(NOT HOSTKIT_NUGET OR WIN32)
  return()
endif()

get_property(assemblies GLOBAL PROPERTY HOSTKIT_DOTNET_ASSEMBLIES)
get_property(natives GLOBAL PROPERTY HOSTKIT_DOTNET_NATIVES)
list(REMOVE_DUPLICATES natives)
set(files "")
set(depends "")
foreach(name IN LISTS assemblies)
  foreach(file ${name}.Net.dll ${name}.Net.dll.config ${name}.Net.xml)
    string(APPEND files "    <file src=\"${HOSTKIT_DOTNET_DIR}/${file}\" target=\"lib/net45/\" />\n")
  endforeach()
  list(APPEND depends dotnet_${name})
endforeach()
set(windows_natives "")
set(stage "${CMAKE_CURRENT_BINARY_DIR}/nuget-native")
set(stage_commands "")
foreach(native IN LISTS natives)
  # Each native library under its SONAME, the name the dllmap gives mono.
  string(APPEND files "    <file src=\"${stage}/$<TARGET_SONAME_FILE_NAME:${native}>\" target=\"runtimes/linux-x64/native/\" />\n")
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${native}>"
    "${stage}/$<TARGET_SONAME_FILE_NAME:${native}>")
  if(HOSTKIT_NUGET_WINDOWS_BIN)
    string(APPEND files "    <file src=\"${HOSTKIT_NUGET_WINDOWS_BIN}/${native}.dll\" target=\"runtimes/win-x64/native/\" />\n")
    list(APPEND windows_natives "${HOSTKIT_NUGET_WINDOWS_BIN}/${native}.dll")
  endif()
endforeach()
if(NOT HOSTKIT_NUGET_WINDOWS_BIN)
  message(STATUS "NuGet package without runtimes/win-x64: HOSTKIT_NUGET_WINDOWS_BIN is not set")
endif()

set(nuspec "${CMAKE_CURRENT_BINARY_DIR}/Hostkit.nuspec")
file(GENERATE OUTPUT "${nuspec}" CONTENT
"<?xml version=\"1.0\" encoding=\"utf-8\"?>
<package>
  <metadata>
    <id>Hostkit</id>
    <version>${PROJECT_VERSION}</version>
    <title>hostkit .NET binding</title>
    <authors>${HOSTKIT_COMPANY}</authors>
    <owners>${HOSTKIT_COMPANY}</owners>
    <requireLicenseAcceptance>false</requireLicenseAcceptance>
    <description>The .NET classes of the node host utility's libraries over their C interfaces: Linkplan (the network configuration files of a real-time node), ClrUtil.Sysquell (privileges, restart and shutdown) and Quillon.OrbKey (the round push button as a Windows Forms Button), with the native libraries for Windows x64 and Linux x64.</description>
    <copyright>${HOSTKIT_COPYRIGHT}</copyright>
    <tags>network-configuration shutdown privileges</tags>
  </metadata>
  <files>
${files}  </files>
</package>
")
set(nupkg "${PROJECT_BINARY_DIR}/packages/Hostkit.${PROJECT_VERSION}.nupkg")
add_custom_command(OUTPUT "${nupkg}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/packages" "${stage}"
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E env HOME=${CMAKE_CURRENT_BINARY_DIR}/nuget-home
    ${HOSTKIT_NUGET} pack "${nuspec}" -OutputDirectory "${PROJECT_BINARY_DIR}/packages"
      -BasePath / -NonInteractive -Verbosity quiet -NoPackageAnalysis
  DEPENDS ${depends} ${natives} "${nuspec}" ${windows_natives}
  COMMENT "NuGet package Hostkit.${PROJECT_VERSION}.nupkg")
add_custom_target(nuget DEPENDS "${nupkg}")
