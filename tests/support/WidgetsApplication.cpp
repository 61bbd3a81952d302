// Linked by tests that need a QApplication (widgets, GL, timers on the event
// loop). Without a display the tests fall back to the offscreen platform so
// that widget-only tests still run.
#include "tests/support/TestMain.h"

#include <QApplication>

namespace {

[[maybe_unused]] const bool kRegistered =
    test_support::RegisterApplication(2, [](int& argc, char** argv) -> std::shared_ptr<void> {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_shared<QApplication>(argc, argv);
    });

} // namespace
