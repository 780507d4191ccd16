# The documentation that goes with every install.
#
# README.md and CHANGELOG.md go with each package: on Debian into
# /usr/share/doc/<package>/ of every package, in the Windows zip once into
# doc/. With HOSTKIT_BUILD_DOCS the API reference is made by Doxygen from
# docs/Doxyfile (C++ and C) and docs/Doxyfile.dotnet (C#, into html/dotnet/)
# with the project's version, and installed as the component
# Documentation (the package hostkit-doc; doc/html in the zip).
option(HOSTKIT_BUILD_DOCS "Build and install the API reference (needs Doxygen)" OFF)

if(WIN32)
  set(HOSTKIT_DOC_ROOT "doc")
else()
  set(HOSTKIT_DOC_ROOT "${CMAKE_INSTALL_DATAROOTDIR}/doc")
endif()

# hostkit_install_package_docs(<component> <Debian package name>)
function(hostkit_install_package_docs component package)
  if(WIN32)
    return()
  endif()
  install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
    DESTINATION "${HOSTKIT_DOC_ROOT}/${package}" COMPONENT ${component})
endfunction()

if(WIN32)
  install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
    DESTINATION "${HOSTKIT_DOC_ROOT}" COMPONENT Development)
endif()

if(HOSTKIT_BUILD_DOCS)
  find_program(HOSTKIT_DOXYGEN doxygen REQUIRED)
  set(doxyfile "${PROJECT_BINARY_DIR}/docs/Doxyfile")
  set(doxyfile_dotnet "${PROJECT_BINARY_DIR}/docs/Doxyfile.dotnet")
  foreach(pair "${doxyfile}|Doxyfile" "${doxyfile_dotnet}|Doxyfile.dotnet")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 generated)
    list(GET pair 1 source)
    file(CONFIGURE OUTPUT "${generated}" CONTENT
"@INCLUDE = ${PROJECT_SOURCE_DIR}/docs/${source}
PROJECT_NUMBER = ${PROJECT_VERSION}
OUTPUT_DIRECTORY = ${PROJECT_BINARY_DIR}/docs
")
  endforeach()
  file(GLOB_RECURSE doc_inputs CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/docs/*" "${PROJECT_SOURCE_DIR}/*/include/*.h"
    "${PROJECT_SOURCE_DIR}/round_button/platform/include/*.h"
    "${PROJECT_SOURCE_DIR}/bindings/dotnet/*.cs")
  set(stamp "${PROJECT_BINARY_DIR}/docs/html/index.html")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${HOSTKIT_DOXYGEN} "${doxyfile}"
    COMMAND ${HOSTKIT_DOXYGEN} "${doxyfile_dotnet}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DEPENDS ${doc_inputs} "${PROJECT_SOURCE_DIR}/README.md" "${doxyfile}" "${doxyfile_dotnet}"
    COMMENT "API reference (Doxygen)")
  add_custom_target(docs ALL DEPENDS "${stamp}")
  if(WIN32)
    set(html_destination "${HOSTKIT_DOC_ROOT}/html")
  else()
    set(html_destination "${HOSTKIT_DOC_ROOT}/hostkit-doc/html")
    hostkit_install_package_docs(Documentation hostkit-doc)
  endif()
  install(DIRECTORY "${PROJECT_BINARY_DIR}/docs/html/" DESTINATION "${html_destination}"
    COMPONENT Documentation)
endif()
