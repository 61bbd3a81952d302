include(GoogleTest)

# billiards_test(<name> SOURCES ... LIBS ... [QT | QT_CORE])
# One executable per unit under test, run by the main() of tests/support.
# Cases are listed at test time, not at build time, so building never needs
# a display or a session bus.
# QT: main() creates a QApplication (GUI and widget tests).
# QT_CORE: main() creates a QCoreApplication (an event loop, no display).
function(billiards_test name)
  cmake_parse_arguments(T "QT;QT_CORE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_main)
  if(T_QT)
    target_link_libraries(${name} PRIVATE test_app_widgets)
  elseif(T_QT_CORE)
    target_link_libraries(${name} PRIVATE test_app_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
