#pragma once
// Every test program runs the one main() of tests/support/TestMain.cpp. A
// test that needs a Qt application object links the library that registers
// it: test_app_core (a QCoreApplication: an event loop, no display) or
// test_app_widgets (a QApplication). main() makes the object before the
// first test and keeps it until the last has run.

#include <functional>
#include <memory>

namespace test_support {

using ApplicationFactory = std::function<std::shared_ptr<void>(int& argc, char** argv)>;

// Called from a static initialiser of the linked library. Of several
// registrations the highest rank wins (a QApplication is also a
// QCoreApplication). Returns true so that the call can initialise a flag.
bool RegisterApplication(int rank, ApplicationFactory make);

} // namespace test_support
