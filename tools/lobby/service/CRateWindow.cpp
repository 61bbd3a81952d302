/*
 * Sliding-window limiter kept as a queue of counted event times, oldest first.
 */
#include "tools/lobby/service/CRateWindow.h"

namespace lobby {

bool CRateWindow::Allow(int64_t now) {
    // An event exactly windowMs old has expired and frees its slot.
    while (!m_times.empty() && now - m_times.front() >= m_windowMs)
        m_times.pop_front();
    if (static_cast<int>(m_times.size()) >= m_count)
        return false;
    m_times.push_back(now);
    return true;
}

} // namespace lobby
