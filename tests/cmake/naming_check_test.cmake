# cmake -DCHECK=<tools/dev/check-naming> -DPYTHON=<python3> -DCONFIG=<.clang-tidy>
#       -DWORK=<dir> -P naming_check_test.cmake
#
# The casing check on a made-up tree of a library and two test sources,
# configured (no build is needed: no source is generated): a tree cased
# right passes, and a method cased wrong is named wherever it is declared:
# in a header, in a source's own helper class, in a test's helper class, and
# in two test sources that cannot be read as one unit (both define the same
# helper in their anonymous namespaces, on a line no guess from the text
# sees), where each is read on its own and both are still named.
cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT PYTHON OR NOT CONFIG OR NOT WORK)
  message(FATAL_ERROR "pass -DCHECK=<check-naming> -DPYTHON=<python3> -DCONFIG=<.clang-tidy> "
                      "-DWORK=<scratch dir>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ReportCase.cmake)
set(failures 0)

# One case: the methods of the header's class, of lib/Widget.cpp's helper,
# of each test's helper (`;` between the tests' two), whether both tests
# define twice() in their anonymous namespaces, and what the check must
# print: "pass", or regular expressions that must all match its output.
function(run_case name header_method source_method test_methods clash expect)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  configure_file("${CONFIG}" "${root}/.clang-tidy" COPYONLY)
  file(WRITE "${root}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\nproject(naming CXX)\n"
    "set(CMAKE_EXPORT_COMPILE_COMMANDS ON)\nset(CMAKE_CXX_STANDARD 20)\n"
    "add_library(lib STATIC lib/Widget.cpp)\n"
    "target_include_directories(lib PUBLIC \${CMAKE_SOURCE_DIR})\n"
    "add_library(tests STATIC tests/a_test.cpp tests/b_test.cpp)\n"
    "target_link_libraries(tests PRIVATE lib)\n")
  file(WRITE "${root}/lib/Widget.h"
    "#pragma once\n\nclass CWidget {\npublic:\n    int ${header_method}() const;\n};\n")
  file(WRITE "${root}/lib/Widget.cpp"
    "#include \"lib/Widget.h\"\n\nnamespace {\n\nstruct Helper {\n"
    "    int ${source_method}() const { return 1; }\n};\n\n} // namespace\n\n"
    "int CWidget::${header_method}() const { return Helper{}.${source_method}(); }\n")
  foreach(test IN ITEMS a b)
    list(POP_FRONT test_methods method)
    set(text "#include \"lib/Widget.h\"\n\n")
    if(clash)
      string(APPEND text "namespace { int twice(int x) { return 2 * x; } }\n\n")
    else()
      string(APPEND text "namespace { int ${test}Twice(int x) { return 2 * x; } }\n\n")
    endif()
    string(APPEND text "namespace ${test} {\n\nclass CFixture_${test} {\npublic:\n"
                       "    int ${method}() const { return 1; }\n};\n\n} // namespace ${test}\n")
    file(WRITE "${root}/tests/${test}_test.cpp" "${text}")
  endforeach()

  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build -G Ninja
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message("FAILED: ${name}: the made-up tree did not configure:\n${out}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${PYTHON} ${CHECK} --source ${root} --build ${root}/build -j 2
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(ok TRUE)
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(ok FALSE)
    endif()
  else()
    if(rc EQUAL 0)
      set(ok FALSE)
    endif()
    foreach(e IN LISTS expect)
      if(NOT out MATCHES "${e}")
        set(ok FALSE)
      endif()
    endforeach()
  endif()
  report_case("${name}" ok "${expect}" "${rc}" "${out}")
endfunction()

set(bad "error: invalid case style for method")
#        name            header     source     tests              clash  expect
run_case(cased_right     Width      Count      "Size;Size"        FALSE  pass)
run_case(cased_right_clashing
                         Width      Count      "Size;Size"        TRUE   pass)
run_case(in_a_header     width      Count      "Size;Size"        FALSE
         "lib/Widget.h:5:[0-9]+: ${bad} 'width'")
run_case(in_a_source     Width      count      "Size;Size"        FALSE
         "lib/Widget.cpp:6:[0-9]+: ${bad} 'count'")
run_case(in_a_test       Width      Count      "size_of;Size"     FALSE
         "tests/a_test.cpp:[0-9]+:[0-9]+: ${bad} 'size_of'")
run_case(in_clashing_tests
                         Width      Count      "size_of;length"   TRUE
         "tests/a_test.cpp:[0-9]+:[0-9]+: ${bad} 'size_of';tests/b_test.cpp:[0-9]+:[0-9]+: ${bad} 'length'")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
