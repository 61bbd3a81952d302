#pragma once
// The table server: one listening socket, any number of tables (desks), the
// connections, the accounts and the pool every table replays its shots on.
// Everything but the replays runs on the thread of the event loop.

#include "tools/server/CAccounts.h"
#include "tools/server/CClientLink.h"
#include "tools/server/CLinkListener.h"
#include "tools/server/CLobbyGate.h"
#include "tools/server/CReplayPool.h"
#include "tools/server/CServerConfig.h"
#include "tools/server/CServerStats.h"
#include "tools/server/CTable.h"
#include "tools/server/ITableHost.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace server {

class CGameServer final : public ILinkOwner, public ITableHost {
public:
    explicit CGameServer(const CServerConfig& config);
    ~CGameServer() override;
    CGameServer(const CGameServer&) = delete;
    CGameServer& operator=(const CGameServer&) = delete;

    // Starts listening; false with `error` set when the address is taken.
    // Under a lobby it then registers there.
    bool Listen(QString& error);
    QHostAddress Address() const { return m_server.serverAddress(); }
    quint16 Port() const { return m_server.serverPort(); }

    // Every client is told the server goes, and every connection is closed.
    // `done` runs once the last socket has handed over what was queued (or
    // after a short grace), so the process can exit without losing it.
    void Shutdown(std::function<void()> done);

    CAccounts& Accounts() override { return m_accounts; }
    const CServerStats& Stats() const { return m_stats; }

    const CTable* Table(uint16_t desk) const;
    std::size_t Connections() const { return m_links.size(); }
    std::size_t Tables() const { return m_tables.size(); }
    // The lobby's side of the server; null in open mode.
    const CLobbyGate* Gate() const { return m_gate.get(); }

    // ILinkOwner
    void OnLinkFrame(CClientLink& link, const protocol::CFrame& frame) override;
    void OnLinkClosed(CClientLink& link, const QString& reason) override;

private:
    // ITableHost
    CServerStats& Counters() override { return m_stats; }
    uint32_t Random() override { return static_cast<uint32_t>(m_rng()); }
    uint64_t Replay(referee::ReplayJob job, ReplayDone done) override {
        return m_replays.Replay(std::move(job), std::move(done));
    }
    void CancelReplay(uint64_t ticket) override { m_replays.Cancel(ticket); }
    void TableEnded(uint16_t desk) override {
        m_desksToCheck.push_back(desk);
        ScheduleCollect();
    }
    void GameFinished(const CFinishedGame& game) override;

    void OnNewConnection(int fd);
    void Login(CClientLink& link, const protocol::CFrame& frame);
    void StartGate();
    // Every desk with a table, and who is at it: what the lobby hears.
    std::map<uint16_t, std::vector<lobbyproto::DeskPerson>> DesksInUse() const;
    void Collect();
    void ScheduleCollect();

    CServerConfig m_config;
    CLinkListener m_server;
    CAccounts m_accounts;
    CServerStats m_stats;
    std::mt19937 m_rng;
    // Before the tables, which cancel their replays as they go.
    CReplayPool m_replays;
    std::map<uint64_t, std::unique_ptr<CClientLink>> m_links;
    std::map<uint16_t, std::unique_ptr<CTable>> m_tables;
    std::unique_ptr<CLobbyGate> m_gate; // null in open mode
    // What the next Collect looks at: closed links, and the desks whose
    // table may have become idle.
    std::vector<uint64_t> m_closedLinks;
    std::vector<uint16_t> m_desksToCheck;
    uint64_t m_nNextLinkId = 1;
    bool m_bCollectPosted = false;
    bool m_bShuttingDown = false;
};

} // namespace server
