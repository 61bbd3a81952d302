# cmake -DCHECK=<cmake/CheckLayering.cmake> -DWORK=<dir> -P layering_direction_test.cmake
#
# The layering check on a tree of two layers, low and high, with a manifest
# written by hand: a tree that only looks down passes, and an include or a
# link that points up, or a folder in no layer, fails with a message naming
# both sides.
cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "pass -DCHECK=<CheckLayering.cmake> -DWORK=<scratch dir>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ReportCase.cmake)
set(failures 0)

# One case: `low_includes` is what low/Low.h includes besides nothing,
# `low_links` what the low target links, `stray` adds a target in a folder
# of no layer that links low. `expect` is "pass" or a line the check must
# print (and then fail).
function(run_case name low_includes low_links stray expect)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(low_h "#pragma once\n")
  foreach(i IN LISTS low_includes)
    string(APPEND low_h "#include \"${i}\"\n")
  endforeach()
  file(WRITE "${root}/low/Low.h" "${low_h}")
  file(WRITE "${root}/low/low.cpp" "#include \"low/Low.h\"\n")
  file(WRITE "${root}/high/High.h" "#pragma once\n#include \"low/Low.h\"\n")
  file(WRITE "${root}/high/high.cpp" "#include \"high/High.h\"\n")
  file(WRITE "${root}/stray/stray.cpp" "#include \"low/Low.h\"\n")

  set(m "set(L_ROOT [[${root}]])\nset(L_BINARY [[${root}/build]])\n")
  string(APPEND m "set(L_LAYERS \"low;high\")\nset(L_EXTERNAL \"\")\n")
  set(targets low high)
  set(low_all billiards_options ${low_links})
  foreach(t IN ITEMS low high stray)
    string(APPEND m "set(L_${t}_TYPE STATIC_LIBRARY)\nset(L_${t}_DIR [[${root}/${t}]])\n"
                    "set(L_${t}_INCLUDES [[${root}]])\n")
  endforeach()
  string(APPEND m
    "set(L_low_FILES \"low.cpp;Low.h\")\nset(L_low_PUBLIC Low.h)\n"
    "set(L_low_LINKS \"${low_all}\")\nset(L_low_USES \"${low_links}\")\n"
    "set(L_high_FILES \"high.cpp;High.h\")\nset(L_high_PUBLIC High.h)\n"
    "set(L_high_LINKS \"billiards_options;low\")\nset(L_high_USES low)\n"
    "set(L_stray_FILES stray.cpp)\nset(L_stray_LINKS \"billiards_options;low\")\n")
  if(stray)
    list(APPEND targets stray)
  endif()
  string(APPEND m "set(L_TARGETS \"${targets}\")\n")
  file(WRITE "${root}/targets.cmake" "${m}")

  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${root}/targets.cmake -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(ok TRUE)
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(ok FALSE)
    endif()
  else()
    string(FIND "${out}" "${expect}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(ok FALSE)
    endif()
  endif()
  report_case("${name}" ok "${expect}" "${rc}" "${out}")
endfunction()

#        name                    low/Low.h includes  low links  stray  expect
run_case(looks_down              ""                  ""         FALSE  pass)
run_case(upward_include          "high/High.h"       ""         FALSE
         "layering: low: low/Low.h includes \"high/High.h\": layer high is above layer low")
run_case(upward_include_linked   "high/High.h"       high       FALSE
         "layering: low links high: layer high is above layer low")
run_case(folder_in_no_layer      ""                  ""         TRUE
         "layering: stray links low: stray is in no layer")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
