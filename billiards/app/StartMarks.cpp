#include "billiards/app/StartMarks.h"

#include <time.h>

namespace billiards {

namespace {

std::vector<StartMark>& marks() {
    static std::vector<StartMark> noted;
    return noted;
}

} // namespace

qint64 monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void markStart(const QString& step) {
    // A handful of steps, all on the GUI thread; a program that is handed
    // tables again and again keeps only the first start's.
    constexpr std::size_t kMostMarks = 32;
    if (marks().size() < kMostMarks)
        marks().push_back({monotonicMs(), step});
}

std::vector<StartMark> startMarks() {
    return marks();
}

} // namespace billiards
