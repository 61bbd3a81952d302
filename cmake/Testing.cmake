include(GoogleTest)
include(Arguments)

# ./run.sh test hands ctest the file of test resources written here, BILLIARDS_CORE_SLOTS
# "cpus" slots per core, and runs as many tests at once as there are slots. A
# test takes a core's slots; one whose cases mostly wait on the clock
# (programs playing their shots in real time) takes half as many, so that
# such cases run two to a core beside the others instead of each holding a
# core it hardly uses (more at once slowed their games past their time
# limits on a busy machine). Without that file (a plain `ctest -j N`) ctest
# ignores slots.
set(BILLIARDS_CORE_SLOTS 4)
cmake_host_system_information(RESULT _billiards_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR _billiards_slots "${_billiards_cores} * ${BILLIARDS_CORE_SLOTS}")
file(WRITE ${CMAKE_BINARY_DIR}/test-resources.json
     "{\"version\": {\"major\": 1, \"minor\": 0},\n"
     " \"local\": [{\"cpus\": [{\"id\": \"0\", \"slots\": ${_billiards_slots}}]}]}\n")

# billiards_test_slots(<var> [WAITS]): the RESOURCE_GROUPS value of a test.
function(billiards_test_slots var)
  cmake_parse_arguments(S "WAITS" "" "" ${ARGN})
  if(S_WAITS)
    math(EXPR half "${BILLIARDS_CORE_SLOTS} / 2")
    set(${var} "cpus:${half}" PARENT_SCOPE)
  else()
    set(${var} "cpus:${BILLIARDS_CORE_SLOTS}" PARENT_SCOPE)
  endif()
endfunction()

# billiards_test(<name> SOURCES ... [LIBS ...] [QT | QT_CORE] [RESOURCE_LOCK <lock>]
#                [TIMEOUT <s>] [COST <s>] [WAITS] [LABELS ...])
# One executable per unit under test, run by the main() of tests/support.
# Cases are listed at test time, not at build time, so building never needs
# a display or a session bus.
# QT: main() creates a QApplication (GUI and widget tests).
# QT_CORE: main() creates a QCoreApplication (an event loop, no display).
# RESOURCE_LOCK: no two cases holding the same lock run at once (cases that
# claim one name on the shared session bus, or that drive the display's
# pointer). TIMEOUT: seconds for one case (default 120). COST: about how
# many seconds its longest case takes, for a run without ctest's timings of
# an earlier one (a clean CI tree): the long cases start first, so that
# `ctest -j` ends with short ones rather than waits on a long one started
# last. WAITS: its cases mostly wait on the clock (billiards_test_slots).
# LABELS: the labels of its cases, for ctest -L.
# A header of the test's own goes into SOURCES; one that several tests share
# belongs to a small library of its own that they link.
function(billiards_test name)
  cmake_parse_arguments(T "QT;QT_CORE;WAITS" "RESOURCE_LOCK;TIMEOUT;COST" "SOURCES;LIBS;LABELS"
                        ${ARGN})
  billiards_check_arguments(billiards_test T REQUIRED SOURCES)
  if(T_QT AND T_QT_CORE)
    message(FATAL_ERROR "billiards_test(${name}): QT or QT_CORE, not both")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_main)
  if(T_QT)
    target_link_libraries(${name} PRIVATE test_app_widgets)
  elseif(T_QT_CORE)
    target_link_libraries(${name} PRIVATE test_app_core)
  endif()
  target_link_libraries(${name} PRIVATE billiards_options ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(T_WAITS)
    billiards_test_slots(slots WAITS)
  else()
    billiards_test_slots(slots)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT} RESOURCE_GROUPS ${slots})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_COST)
    list(APPEND properties COST ${T_COST})
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  # Names without the printed parameter: a value printed as its bytes (a
  # pointer among them) changed from build to build, and a name with a space
  # is lost from ctest's record of each test's time, so that a long
  # parameterised case was started last instead of first.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES ${properties})
endfunction()
