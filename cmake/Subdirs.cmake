# Adds every direct sub-folder of the current source folder that has a
# CMakeLists.txt, so modules plug in without editing their parent.
function(add_module_subdirectories)
  if(ARGN)
    message(FATAL_ERROR "add_module_subdirectories: takes no arguments (got ${ARGN})")
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
