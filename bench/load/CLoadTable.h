#pragma once
// One load table: two scripted players and its watchers. It follows the
// script role by role: every message a role receives is checked against the
// pilot's, and each action is sent when its role has received what the
// pilot's player had; strikes are paced (one per `paceMs` at the table).
// A table that leaves the script is counted and ended.

#include "bench/load/CLoadClient.h"
#include "bench/load/LoadScript.h"
#include "bench/load/LoadStats.h"
#include "platform/timers/IDeadlineTarget.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace load {

struct CLoadTableSettings {
    std::string host = "127.0.0.1";
    long port = 0;
    uint16_t desk = 0;
    uint32_t firstId = 0; // the players, then the watchers
    // Each role's person id in place of firstId's (the lobby's accounts).
    std::vector<uint32_t> ids;
    int watchers = 0;
    int paceMs = 5000;
    int firstStrikeDelayMs = 0; // spreads the tables' strikes over the pace
    // Told of each role's first login answered.
    std::function<void(int role)> loggedIn;
};

// Shared by every table of a run.
struct CLoadShared {
    const std::vector<CGameScript>* games = nullptr;
    CLoadCounters counters;
    bool measuring = false;
    std::vector<int64_t> latencyUs; // report sent → verdict, while measuring
    // The first few messages that left the script, described.
    std::vector<QString> mismatches;
};

class CLoadTable final : private ILoadClientOwner, private platform::IDeadlineTarget {
public:
    CLoadTable(CLoadShared& shared, const CLoadTableSettings& settings);
    ~CLoadTable() override;

    void Start();
    // The players leave by force, which ends the table for everybody; with
    // `close` every connection is closed at once too.
    void Stop(bool close);
    bool AllLoggedIn() const;
    bool Playing() const { return m_bPlaying; }

private:
    using Clock = std::chrono::steady_clock;
    struct CRoleProgress {
        int game = -1;
        int received = 0;
        std::size_t nextAction = 0;
        bool inGame = false;
        bool agreePending = false;
    };

    void OnLoggedIn(int role) override;
    void OnBilliards(int role, uint16_t type, std::span<const uint8_t> body) override;
    void OnDropped(int role) override;
    void OnBack(int role) override;
    void OnEnded(int role, bool normal) override;

    const CRoleScript& Script(int role) const;
    void AgreeIfReady();
    void Due(int role);
    // A paced strike falls due.
    void OnDeadline(int id) override;
    void Act(int role, std::size_t action);
    void OutOfStep();
    // Keeps the first few mismatches of the run for the report.
    void NoteMismatch(int role, uint16_t type, std::span<const uint8_t> body);
    void SetPlaying(bool on);
    CLoadClient& Client(int role) { return *m_clients[static_cast<std::size_t>(role)]; }
    int ScriptRole(int role) const { return role < kWatcher ? role : kWatcher; }

    CLoadShared& m_shared;
    CLoadTableSettings m_settings;
    // The paced strikes waiting on the thread's deadline queue, by entry id
    // (action and role): the game each belongs to.
    std::unordered_map<int, int> m_pendingStrikes;
    std::vector<std::unique_ptr<CLoadClient>> m_clients;
    std::vector<CRoleProgress> m_progress;
    Clock::time_point m_nextStrike;
    std::array<Clock::time_point, 2> m_reportSent{};
    std::array<bool, 2> m_bAwaitingVerdict{};
    bool m_bPlaying = false;
    bool m_bStopped = false;
    bool m_bOutOfStep = false;
};

} // namespace load
