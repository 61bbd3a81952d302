/*
 * Holds the state that every part of one table shares. The stage decides whether the table is
 * running and whether a rack is under way. Log() puts the desk number before each line. Stop()
 * halts the timers and closes every link, and End() also tells the host.
 */
#include "tools/server/CTableContext.h"

#include "tools/server/ServerLog.h"

namespace server {

CTableContext::CTableContext(uint16_t desk, const CServerConfig& config, ITableHost& host,
                             platform::ITimerOwner& timerOwner)
    : m_nDesk(desk), m_config(config), m_host(host), m_timers(timerOwner), m_roster(desk) {}

bool CTableContext::RackInProgress() const {
    // Only Waiting, Agreeing and Ended fall outside a rack, so a re-rack or the time between two
    // shots still counts as a game in progress.
    return m_stage == Stage::Break || m_stage == Stage::BreakFlight || m_stage == Stage::Aim ||
           m_stage == Stage::Flight || m_stage == Stage::BallInHand;
}

void CTableContext::Log(const QString& line) const {
    LogLine(QStringLiteral("desk %1: ").arg(m_nDesk) + line);
}

void CTableContext::Stop(const QString& closeReason) {
    // The stage is set to Ended before the timers and links are touched, so any Running() or
    // Ended() check made after this point sees the table as stopped.
    m_stage = Stage::Ended;
    m_timers.KillAll();
    for (ITableLink* link : m_roster.Links())
        link->Close(closeReason);
}

void CTableContext::End(const QString& closeReason) {
    Stop(closeReason);
    m_host.TableEnded(m_nDesk);
}

} // namespace server
