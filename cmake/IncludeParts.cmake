# Adds every subfolder of the current folder that has a CMakeLists.txt, and
# includes every *.cmake file beside it, so that each backend or test group
# registers itself without editing a shared list.
macro(vantage_include_parts)
  file(GLOB _parts LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_part ${_parts})
    if(IS_DIRECTORY ${_part} AND EXISTS ${_part}/CMakeLists.txt)
      add_subdirectory(${_part})
    endif()
  endforeach()
  file(GLOB _lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_list ${_lists})
    include(${_list})
  endforeach()
endmacro()
