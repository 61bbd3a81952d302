#pragma once
// The sinks the host advised for the desk's events, and the firing of an
// event through them.

#include "desk/control/IDesk.h"

#include <functional>
#include <vector>

class QObject;

namespace desk::control {

class CEventSinks {
public:
    // `owner` is the control: a sink may destroy it from inside an event.
    explicit CEventSinks(QObject& owner) : m_owner(owner) {}

    void Advise(_IDeskEvents* sink);
    void Unadvise(_IDeskEvents* sink);
    // False when a sink destroyed the control: the caller must return at once.
    bool Fire(const std::function<void(_IDeskEvents&)>& call);

private:
    QObject& m_owner;
    std::vector<_IDeskEvents*> m_sinks;
};

} // namespace desk::control
