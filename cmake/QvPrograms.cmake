# How the system's programs are built: each area folder holds one folder per
# program, and each module program is a shared library named after the program
# in the program folder (C:\QV\PRG), with its screen definition beside it.

# Builds every subfolder of the current folder that has a CMakeLists.txt.
macro(qv_add_subfolders)
  file(GLOB _qv_subfolders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_qv_dir ${_qv_subfolders})
    if(IS_DIRECTORY ${_qv_dir} AND EXISTS ${_qv_dir}/CMakeLists.txt)
      add_subdirectory(${_qv_dir})
    endif()
  endforeach()
endmacro()

# qv_add_module(<target> <PROGRAM> SOURCES <file>... [DEFINITION <PROGRAM>.qvf])
# A module library <PROGRAM>.so in the program folder, linking the shared
# routines, and its screen definition copied beside it.
function(qv_add_module target program)
  cmake_parse_arguments(M "" "DEFINITION" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${M_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${program} PREFIX "")
  target_link_libraries(${target} PRIVATE qvcommon)
  if(M_DEFINITION)
    configure_file(${M_DEFINITION} ${QV_PRG_DIR}/${M_DEFINITION} COPYONLY)
  endif()
endfunction()
