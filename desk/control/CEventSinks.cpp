#include "desk/control/CEventSinks.h"

#include <QObject>
#include <QPointer>
#include <algorithm>

namespace desk::control {

void CEventSinks::Advise(_IDeskEvents* sink) {
    if (sink != nullptr && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void CEventSinks::Unadvise(_IDeskEvents* sink) {
    std::erase(m_sinks, sink);
}

// Through every sink advised when the event starts and still advised when
// its turn comes, so a sink may unadvise itself or another one meanwhile.
// A host that destroys the control from inside an event stops the firing.
bool CEventSinks::Fire(const std::function<void(_IDeskEvents&)>& call) {
    const QPointer<QObject> alive(&m_owner);
    const std::vector<_IDeskEvents*> sinks = m_sinks;
    for (_IDeskEvents* sink : sinks) {
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end())
            call(*sink);
        if (!alive)
            return false;
    }
    return true;
}

} // namespace desk::control
