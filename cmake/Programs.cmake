# hostkit_install_program(<target> LIBS <shared library target>...)
#
# Installs a command into the Tools component. In the build tree it finds the
# project's shared libraries it links (LIBS) through a run path of their
# absolute directories; the installed file has no run path.
#
# CMake's own build-tree run path of an installed program ends in an empty
# element (a ":" it adds so that the run path can be rewritten at install),
# and an empty element makes the loader search the current directory: a
# library planted there would be loaded by whoever runs the program from it.
# So CMake's is switched off, the directories are given to the linker
# directly, and the run path is removed from the installed file.
function(hostkit_install_program target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  hostkit_add_version_resource(${target})
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
    set(dirs "")
    foreach(lib IN LISTS ARG_LIBS)
      list(APPEND dirs "$<TARGET_FILE_DIR:${lib}>")
    endforeach()
    list(JOIN dirs ":" run_path)
    target_link_options(${target} PRIVATE "LINKER:-rpath,${run_path}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  if(NOT WIN32)
    install(CODE "file(RPATH_REMOVE FILE
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")"
      COMPONENT Tools)
  endif()
endfunction()
