# The layering check: every target compiles only project headers that belong
# to itself or to a target it links (directly, or through what those link
# PUBLIC), and every compiled target links billiards_options. What the check
# knows of the targets comes from this configuration alone: at the end of the
# configure step billiards_add_layering_check() walks every folder's targets
# and writes their sources, headers and link lists to
# <build>/layering/targets.cmake, which cmake/CheckLayering.cmake reads when
# the test runs.
#
# The direction of the layers (cmake/LayerOrder.cmake) is checked twice: a
# link that points up stops the configure step at once, and the test finds
# the includes that do.

include(LayerOrder)

# Link lists as CMake stores them: $<LINK_ONLY:x> (x is linked but its
# headers are not for the user) is kept as LINK_ONLY:x, other generator
# expressions are left for file(GENERATE) to evaluate, and the markers
# target_link_libraries leaves when it is called from another folder are
# dropped.
function(_billiards_link_list out target property)
  get_target_property(raw ${target} ${property})
  set(result)
  if(raw)
    foreach(item IN LISTS raw)
      if(item MATCHES "^::@")
        continue()
      endif()
      string(REGEX REPLACE "\\$<LINK_ONLY:([^<>]*)>" "LINK_ONLY:\\1" item "${item}")
      set(name ${item})
      string(REGEX REPLACE "^LINK_ONLY:" "" name "${name}")
      if(TARGET ${name})
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
          string(REPLACE "${name}" "${aliased}" item "${item}")
        endif()
      endif()
      list(APPEND result "${item}")
    endforeach()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(billiards_add_layering_check)
  if(ARGN)
    message(FATAL_ERROR "billiards_add_layering_check: takes no arguments (got ${ARGN})")
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  set(targets)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(here DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${here})
    list(APPEND folders ${below})
  endwhile()

  set(q "]==]")
  set(content "set(L_ROOT [==[${PROJECT_SOURCE_DIR}${q})\nset(L_BINARY [==[${PROJECT_BINARY_DIR}${q})\n")
  string(APPEND content "set(L_LAYERS [==[${BILLIARDS_LAYERS}${q})\n")
  set(checked)
  set(externals)
  set(upward)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    list(APPEND checked ${t})
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sets ${t} HEADER_SETS)
    get_target_property(public_sets ${t} INTERFACE_HEADER_SETS)
    set(files "$<TARGET_PROPERTY:${t},SOURCES>")
    set(public)
    foreach(s IN LISTS sets public_sets)
      if(s)
        string(APPEND files ";$<TARGET_PROPERTY:${t},HEADER_SET_${s}>")
      endif()
    endforeach()
    foreach(s IN LISTS public_sets)
      if(s)
        string(APPEND public ";$<TARGET_PROPERTY:${t},HEADER_SET_${s}>")
      endif()
    endforeach()
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(includes "$<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>")
      set(links)
    else()
      set(includes "$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>")
      _billiards_link_list(links ${t} LINK_LIBRARIES)
    endif()
    _billiards_link_list(uses ${t} INTERFACE_LINK_LIBRARIES)
    file(RELATIVE_PATH from "${PROJECT_SOURCE_DIR}" "${dir}")
    foreach(item IN LISTS links uses)
      string(REGEX REPLACE "^LINK_ONLY:" "" name "${item}")
      if(TARGET ${name} AND name IN_LIST targets)
        get_target_property(to_dir ${name} SOURCE_DIR)
        file(RELATIVE_PATH to "${PROJECT_SOURCE_DIR}" "${to_dir}")
        billiards_points_up(up "${from}" "${to}" ${BILLIARDS_LAYERS})
        if(up AND NOT "${t} links ${name}: ${up}" IN_LIST upward)
          list(APPEND upward "${t} links ${name}: ${up}")
        endif()
      endif()
      if(TARGET ${name})
        get_target_property(prefix ${name} BILLIARDS_HEADER_PREFIX)
        if(prefix)
          list(APPEND externals "${prefix}=${name}")
        endif()
      endif()
    endforeach()
    string(APPEND content
      "set(L_${t}_TYPE ${type})\n"
      "set(L_${t}_DIR [==[${dir}${q})\n"
      "set(L_${t}_FILES [==[${files}${q})\n"
      "set(L_${t}_PUBLIC [==[${public}${q})\n"
      "set(L_${t}_INCLUDES [==[${includes}${q})\n"
      "set(L_${t}_LINKS [==[${links}${q})\n"
      "set(L_${t}_USES [==[${uses}${q})\n")
  endforeach()
  if(upward)
    list(JOIN upward "\n  " text)
    message(FATAL_ERROR "layering: links that point up:\n  ${text}")
  endif()
  list(REMOVE_DUPLICATES externals)
  string(APPEND content "set(L_TARGETS [==[${checked}${q})\nset(L_EXTERNAL [==[${externals}${q})\n")

  set(manifest ${PROJECT_BINARY_DIR}/layering/targets.cmake)
  file(GENERATE OUTPUT ${manifest} CONTENT "${content}")
  add_test(NAME layering_check
           COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
  billiards_test_slots(slots)
  set_tests_properties(layering_check PROPERTIES TIMEOUT 120 RESOURCE_GROUPS ${slots})
endfunction()
