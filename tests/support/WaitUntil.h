#pragma once
// Waiting in the tests is always for an event: the event loop runs until the
// condition holds, or fails at the deadline. Between events the thread
// sleeps; a short tick wakes it to look again at what no event announces (a
// child's exit, a file's content). A wait that spun instead would take a core
// from the programs under test and slow every test running beside it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

namespace test_support {

inline constexpr int kWaitTickMs = 10;

inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(kWaitTickMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for `ms`, for what must not happen in that time.
inline void runEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

} // namespace test_support
