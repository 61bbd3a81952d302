# The direction of the layering: the layers bottom up, each a list of the
# folders (from the root) it holds, separated by spaces. A file or a target
# belongs to the layer of the longest listed folder that holds it. Nothing
# may include or link anything in a layer above its own; within a layer,
# folders may use each other. Targets of the root folder itself (the build
# options) belong to no layer and are left out.
#
# platform: what stands in for the system. desk: the table engine. lobby: the
# records the program shares with the hall and the plugins. Then the game
# libraries every side of the game shares (wire protocol, rules, records,
# shot brain); the plugins, which the program loads and so may not know it;
# the program and the tools; last the tests, benchmarks and fuzz targets.
set(BILLIARDS_LAYERS
  "platform"
  "desk"
  "lobby"
  "game"
  "components board"
  "billiards tools"
  "tests bench fuzz")

# billiards_layer_of(<out> <path> <layers>...)
# Sets <out> to "<index>;<folder>" of the layer holding <path> (relative to
# the root), to "" for the root folder itself, and to "none" for a path in no
# listed folder.
function(billiards_layer_of out path)
  if(path STREQUAL "" OR path STREQUAL ".")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(result none)
  set(best_length -1)
  set(index 0)
  foreach(layer IN LISTS ARGN)
    string(REPLACE " " ";" folders "${layer}")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}" length)
      string(FIND "${path}/" "${folder}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best_length ${length})
        set(result "${index};${folder}")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# billiards_points_up(<out> <from> <to> <layers>...)
# <from> uses <to> (paths relative to the root). Sets <out> to why that is
# wrong if <to> is in a higher layer or either side is in no layer, else "".
function(billiards_points_up out from to)
  set(message "")
  billiards_layer_of(a "${from}" ${ARGN})
  billiards_layer_of(b "${to}" ${ARGN})
  foreach(side IN ITEMS from to)
    if(side STREQUAL "from")
      set(layer "${a}")
    else()
      set(layer "${b}")
    endif()
    if(layer STREQUAL "none")
      set(${out} "${${side}} is in no layer (add its folder to BILLIARDS_LAYERS in cmake/LayerOrder.cmake)" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(a AND b)
    list(GET a 0 a_index)
    list(GET a 1 a_folder)
    list(GET b 0 b_index)
    list(GET b 1 b_folder)
    if(b_index GREATER a_index)
      set(message "layer ${b_folder} is above layer ${a_folder} (layers only look down)")
    endif()
  endif()
  set(${out} "${message}" PARENT_SCOPE)
endfunction()
