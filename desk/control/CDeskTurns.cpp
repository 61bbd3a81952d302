// The turn clock: starting and stopping a turn and each second of it.
#include "desk/control/CDeskTurns.h"

#include "desk/control/CEventSinks.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/timers/CWindowTimers.h"

namespace desk::control {

CDeskTurns::CDeskTurns(DeskState& desk, platform::CWindowTimers& timers, CEventSinks& sinks,
                       QWidget& owner)
    : m_desk(desk), m_timers(timers), m_sinks(sinks), m_owner(owner) {}

void CDeskTurns::StartTurn(int loc) {
    // The shots offered belong to the turn before.
    m_desk.m_shotChoices = {};
    if (m_desk.m_turnClock.Start(loc)) {
        // Untimed, the turn is still someone's but its clock never counts.
        if (m_bTimedTurns)
            m_timers.SetTimer(CTurnClock::kTimerId, CTurnClock::kTickMs);
        else
            m_timers.KillTimer(CTurnClock::kTimerId);
        return;
    }
    m_timers.KillTimer(CTurnClock::kTimerId);
    platform::MessageBox(&m_owner, QStringLiteral("loc=%1").arg(loc));
}

void CDeskTurns::StopTurn() {
    m_desk.m_turnClock.Stop();
    // The shots offered belong to the turn that ends.
    m_desk.m_shotChoices = {};
    m_timers.KillTimer(CTurnClock::kTimerId);
}

// False when the control went away with the time-out's event.
bool CDeskTurns::OnTurnClockTick() {
    switch (m_desk.m_turnClock.NextTick()) {
    case CTurnClock::Tick::Counted:
        break;
    case CTurnClock::Tick::Hurry:
        m_desk.PlaySound(sound::Effect::Hurry);
        break;
    case CTurnClock::Tick::Stopped:
        m_timers.KillTimer(CTurnClock::kTimerId);
        break;
    case CTurnClock::Tick::Expired:
        m_timers.KillTimer(CTurnClock::kTimerId);
        if (IsAiming(m_desk.m_nStatus))
            return m_sinks.Fire([](_IDeskEvents& s) { s.Guo(); });
        if (m_desk.m_nStatus == DeskStatus::BallInHand)
            return m_sinks.Fire([](_IDeskEvents& s) { s.GuoMoving(); });
        break;
    }
    return true;
}

} // namespace desk::control
