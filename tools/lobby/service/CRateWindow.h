#pragma once
// At most `count` events within any `windowMs`: room chat is limited so one
// person cannot flood everyone in the room.

#include <cstdint>
#include <deque>

namespace lobby {

class CRateWindow {
public:
    CRateWindow(int count, int64_t windowMs) : m_count(count), m_windowMs(windowMs) {}
    // Counts the event at `now` and says yes, or says no without counting it.
    bool Allow(int64_t now);

private:
    int m_count;
    int64_t m_windowMs;
    std::deque<int64_t> m_times;
};

} // namespace lobby
