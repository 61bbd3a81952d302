#pragma once
// The turn clock as the desk runs it: whose turn it is, its timer, the hurry
// sound and the time-out's events.

#include "desk/control/DeskState.h"

class QWidget;

namespace platform {
class CWindowTimers;
}

namespace desk::control {

class CEventSinks;

class CDeskTurns {
public:
    CDeskTurns(DeskState& desk, platform::CWindowTimers& timers, CEventSinks& sinks,
               QWidget& owner);

    // Whether each turn runs against the clock; used from the next turn on.
    void SetTimed(bool timed) { m_bTimedTurns = timed; }
    bool Timed() const { return m_bTimedTurns; }
    void StartTurn(int loc);
    void StopTurn();
    // False when the control went away with the time-out's event.
    bool OnTurnClockTick();

private:
    DeskState& m_desk;
    platform::CWindowTimers& m_timers;
    CEventSinks& m_sinks;
    QWidget& m_owner; // the message box's parent
    bool m_bTimedTurns = true;
};

} // namespace desk::control
