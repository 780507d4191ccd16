# The host utility on a fresh copy of the sample node, and its files
# compared byte for byte with those the C++ API wrote for the same changes
# (ref/ of the C interface's work directory). Run with cmake -P and
#   -DMONO= -DPROGRAM= -DSAMPLE=<sample node> -DWORK=<work directory/>
set(dir "${WORK}host/")
set(node "${dir}NodeA")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${node}")
file(COPY "${SAMPLE}/" DESTINATION "${node}")
execute_process(COMMAND "${MONO}" "${PROGRAM}" "${dir}" NodeA RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "host_utility.exe failed: ${status}")
endif()

file(STRINGS "${WORK}ref/files.txt" names)
file(GLOB written RELATIVE "${node}/etc" "${node}/etc/*")
list(SORT names)
list(SORT written)
if(NOT names STREQUAL written)
  message(FATAL_ERROR "files of the node: ${written}; the C++ API's: ${names}")
endif()
foreach(name IN LISTS names)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${node}/etc/${name}"
    "${WORK}ref/NodeA/etc/${name}" RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${node}/etc/${name} differs from the C++ API's")
  endif()
endforeach()
message(STATUS "the host utility wrote what the C++ API wrote: ${names}")
