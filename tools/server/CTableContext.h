#pragma once
// What every part of one table shares: its desk number and settings, the
// server that holds it, the stage its games are in, its timers, who is at
// it and how to reach them, and its log.

#include "platform/timers/CWindowTimers.h"
#include "tools/server/CServerConfig.h"
#include "tools/server/CTableBroadcast.h"
#include "tools/server/CTableCodes.h"
#include "tools/server/CTableRecorder.h"
#include "tools/server/CTableRoster.h"
#include "tools/server/ITableHost.h"

#include <QString>
#include <cstdint>

namespace server {

class CTableContext {
public:
    using Stage = CTableCodes::Stage;

    // Timers set through Timers() fire at `timerOwner`.
    CTableContext(uint16_t desk, const CServerConfig& config, ITableHost& host,
                  platform::ITimerOwner& timerOwner);
    CTableContext(const CTableContext&) = delete;
    CTableContext& operator=(const CTableContext&) = delete;

    uint16_t Desk() const { return m_nDesk; }
    const CServerConfig& Config() const { return m_config; }
    const CTimeLimits& Limits() const { return m_config.limits; }
    ITableHost& Host() { return m_host; }

    Stage CurrentStage() const { return m_stage; }
    void SetStage(Stage stage) { m_stage = stage; }
    bool Running() const { return m_stage != Stage::Waiting && m_stage != Stage::Ended; }
    bool Ended() const { return m_stage == Stage::Ended; }
    bool RackInProgress() const;
    bool ShotInFlight() const { return m_stage == Stage::Flight || m_stage == Stage::BreakFlight; }

    platform::CWindowTimers& Timers() { return m_timers; }
    CTableRoster& Roster() { return m_roster; }
    const CTableRoster& Roster() const { return m_roster; }
    CTableBroadcast& Send() { return m_broadcast; }
    CTableRecorder& Recorder() { return m_recorder; }

    void Log(const QString& line) const;
    QString Who(int seat) const { return m_roster.Who(seat); }

    // The table stops: nothing more is timed, every connection is closed.
    void Stop(const QString& closeReason);
    // Stop(), and the server is told the table has ended.
    void End(const QString& closeReason);

private:
    uint16_t m_nDesk;
    const CServerConfig& m_config;
    ITableHost& m_host;
    Stage m_stage = Stage::Waiting;
    platform::CWindowTimers m_timers;
    CTableRoster m_roster;
    CTableBroadcast m_broadcast{m_roster};
    CTableRecorder m_recorder{m_config.recordsDir, m_nDesk};
};

} // namespace server
