# Read by cpack for each generator. Debian packages take their summary from
# the first line of each component's description; CPackDeb does so only while
# the project-wide summary is left at its default.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()
