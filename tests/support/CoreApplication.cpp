// Linked by tests that need an event loop but no display (sockets, timers,
// child processes).
#include "tests/support/TestMain.h"

#include <QCoreApplication>

namespace {

[[maybe_unused]] const bool kRegistered =
    test_support::RegisterApplication(1, [](int& argc, char** argv) -> std::shared_ptr<void> {
        return std::make_shared<QCoreApplication>(argc, argv);
    });

} // namespace
