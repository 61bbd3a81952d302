#pragma once
// The steps of the program's start-up on the monotonic clock, kept in memory
// until the table trace (when one is asked for) writes them out: the trace
// file is opened only once the table window is built, after most of them.

#include <QString>
#include <vector>

namespace billiards {

struct StartMark {
    qint64 ms; // the monotonic clock in milliseconds
    QString step;
};

// Milliseconds of the monotonic clock.
qint64 monotonicMs();
// Notes that `step` has just been reached.
void markStart(const QString& step);
// The steps noted so far, oldest first.
std::vector<StartMark> startMarks();

} // namespace billiards
