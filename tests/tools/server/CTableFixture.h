#pragma once
// One table in process, without sockets: the test is the server around it
// (accounts, engine, totals, randomness), its clients are fake links, and
// its timers run on the manual clock, so a test reaches any limit at once.

#include "CFakeTableLink.h"
#include "game/protocol/Messages.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/Units.h"
#include "desk/physics/CShotEngine.h"
#include "platform/timers/CWindowTimers.h"
#include "game/referee/CRackJudge.h"
#include "game/referee/ReportCheck.h"
#include "game/referee/ShotReplay.h"
#include "tools/server/CAccounts.h"
#include "tools/server/CServerStats.h"
#include "tools/server/CTable.h"
#include "tools/server/ServerLog.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace server::testing {

// Each case of a table is named by its own name field.
template <class T> std::string caseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

inline bool sameBalls(const protocol::SphereArray& a, const protocol::SphereArray& b) {
    return std::memcmp(a.data(), b.data(), sizeof(SphereRecord) * a.size()) == 0;
}

class CTableFixture : public ::testing::Test, public ITableHost {
protected:
    static constexpr uint16_t kDesk = 4;
    static constexpr uint32_t kIdA = 501;
    static constexpr uint32_t kIdB = 502;
    static constexpr uint32_t kIdW = 503;
    static constexpr desk::Strike kBreak{-30000, 2000, 0};
    static constexpr desk::Strike kPlay{-1500000, 700, 0};

public:
    // Stages a table is brought to; the player to move is in the comment.
    enum class Reach {
        Agreeing,    // nobody
        BreakAim,    // seat 0
        BreakFlight, // seat 0, his break struck
        BallInHand,  // seat 1, after seat 0's foul on the break
        Aim,         // seat 1, the cue ball placed
        Flight,      // seat 1, his shot struck
    };

protected:
    CTableFixture() {
        SetLogToStderr(false);
        SetLogSink([this](const QString& line) { logLines.push_back(line); });
    }
    ~CTableFixture() override {
        SetLogSink({});
        SetLogToStderr(true);
    }

    // Made on first use, so that a test may change the settings before.
    CTable& Table() {
        if (!m_table)
            m_table = std::make_unique<CTable>(kDesk, config, *this);
        return *m_table;
    }

    // The server lets the table go (its connections stay as they are).
    void DestroyTable() { m_table.reset(); }

    // A new connection of `id` logging in; a watcher with watchNo ≥ 0.
    CFakeTableLink& Login(uint32_t id, uint16_t seat, int16_t watchNo = -1) {
        links.push_back(std::make_unique<CFakeTableLink>(id, [this](CFakeTableLink& link) {
            if (!serverDown)
                Table().OnLinkClosed(link);
        }));
        protocol::CTable_Login m;
        m.m_nPersonId = id;
        m.m_nDeskNo = kDesk;
        m.m_nSeatNo = seat;
        m.m_nWatchNo = watchNo;
        Table().Admit(*links.back(), m);
        return *links.back();
    }

    template <class M> void Send(CFakeTableLink& from, const M& m) {
        SendBody(from, MessageType(m), m.Build());
    }
    void SendBody(CFakeTableLink& from, uint16_t type, std::vector<uint8_t> body) {
        protocol::CFrame frame;
        frame.header.type = type;
        frame.body = std::move(body);
        Table().OnFrame(from, frame);
    }

    // Both players seated; the start buttons (601) are out.
    void SeatBoth() {
        a = &Login(kIdA, 0);
        b = &Login(kIdB, 1);
    }
    CFakeTableLink& Seat(int s) { return s == 0 ? *a : *b; }

    // Both agree; the rack, with seat 0 to break.
    protocol::COneHand_Start_Server AgreeBoth() {
        protocol::CAgree_Start agree;
        Send(*a, agree);
        Send(*b, agree);
        return a->Last<protocol::COneHand_Start_Server>().value_or(
            protocol::COneHand_Start_Server{});
    }

    void Strike(int s, const desk::Strike& strike, bool isBreak) {
        const auto fill = [&](auto m) {
            m.m_nSeatNo = static_cast<uint16_t>(s);
            m.arc = strike.arc;
            m.speed = strike.speed;
            m.z = strike.tip;
            Send(Seat(s), m);
        };
        if (isBreak)
            fill(protocol::CCrash_Begin_InStart{});
        else
            fill(protocol::CCrash_Begin_InPlay{});
    }

    desk::ShotOutcome Replay(const referee::CTablePosition& position, int group,
                             const desk::Strike& strike) {
        return referee::ReplayShot(m_engine, position, group, strike);
    }

    // Seat 0 breaks and reports the cue ball in a pocket: a foul that gives
    // seat 1 the ball in hand. Returns the verdict.
    protocol::CCrash_End_InStart_Server FoulBreak() {
        const protocol::COneHand_Start_Server rack = AgreeBoth();
        Strike(0, kBreak, true);
        desk::ShotOutcome out =
            Replay(referee::CTablePosition::Rack(rack.m_Sphere), desk::kOpenTable, kBreak);
        const desk::CTableLayout layout;
        const desk::Rect& pocket = layout.PocketZone(0);
        SphereRecord& cue = out.balls[desk::kCueBall];
        cue.m_nStatus = desk::kPocketedThisShot;
        cue.m_nX = desk::toInterface((pocket.left + pocket.right) / 2);
        cue.m_nY = desk::toInterface((pocket.bottom + pocket.top) / 2);
        Send(*a, protocol::CCrash_End_InStart::FromDesk(0, 16, out.balls.data(), out.judge));
        return b->Last<protocol::CCrash_End_InStart_Server>().value_or(
            protocol::CCrash_End_InStart_Server{});
    }

    // The player with the ball in hand places it on the first legal spot.
    void PlaceCueBall(int s, const desk::SphereRecords& balls) {
        const desk::Rect& r = desk::CTableLayout::PlayingRect();
        for (int i = 1; i < 40; ++i) {
            for (int j = 1; j < 20; ++j) {
                protocol::CBall_Moved m;
                m.m_nSeatNo = static_cast<uint16_t>(s);
                m.x = desk::toInterface(r.left + (r.right - r.left) * i / 40);
                m.y = desk::toInterface(r.bottom + (r.top - r.bottom) * j / 20);
                if (referee::CheckCuePlacement(balls, m.x, m.y).Ok()) {
                    Send(Seat(s), m);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no legal spot for the cue ball";
    }

    // With `withWatcher`, one watches seat 0 from before the first game.
    void PlayTo(Reach r, bool withWatcher = false) {
        SeatBoth();
        if (withWatcher)
            watcher = &Login(kIdW, 0, 0);
        if (r == Reach::Agreeing)
            return;
        if (r == Reach::BreakAim || r == Reach::BreakFlight) {
            AgreeBoth();
            if (r == Reach::BreakFlight)
                Strike(0, kBreak, true);
            return;
        }
        const protocol::CCrash_End_InStart_Server verdict = FoulBreak();
        ASSERT_EQ(verdict.m_nStatus, desk::DeskStatus::BallInHand);
        ASSERT_EQ(verdict.m_nSeatNo, 1);
        if (r == Reach::BallInHand)
            return;
        PlaceCueBall(1, verdict.m_Sphere);
        ASSERT_EQ(Table().CurrentStage(), CTable::Stage::Aim);
        if (r == Reach::Flight)
            Strike(1, kPlay, false);
    }

    void ClearAll() {
        for (auto& link : links)
            link->Clear();
    }

    bool Logged(const char* part) const {
        for (const QString& line : logLines)
            if (line.contains(QLatin1String(part)))
                return true;
        return false;
    }

    // ITableHost
    uint32_t Random() override { return static_cast<uint32_t>(m_rng()); }
    // Replays run at once, as on a server judging inline; with
    // `deferReplays` they wait for RunReplays(), as on a pool whose worker
    // is still busy.
    uint64_t Replay(referee::ReplayJob job, ReplayDone done) override {
        if (!deferReplays) {
            done(referee::RunReplay(m_engine, job));
            return 0;
        }
        const uint64_t ticket = m_nNextTicket++;
        m_replays.push_back({ticket, std::move(job), std::move(done)});
        return ticket;
    }
    void CancelReplay(uint64_t ticket) override {
        std::erase_if(m_replays, [&](const PendingReplay& r) { return r.ticket == ticket; });
        ++replaysCancelled;
    }
    // The replays handed out so far, in order.
    void RunReplays() {
        std::vector<PendingReplay> due;
        due.swap(m_replays);
        for (PendingReplay& r : due)
            r.done(referee::RunReplay(m_engine, r.job));
    }
    std::size_t ReplaysPending() const { return m_replays.size(); }
    CAccounts& Accounts() override { return accounts; }
    CServerStats& Counters() override { return stats; }
    void TableEnded(uint16_t) override { ++tablesEnded; }

    platform::CManualTimerDriver clock;
    CServerConfig config;
    CAccounts accounts;
    CServerStats stats;
    int tablesEnded = 0;
    // While set, closing links do not report to the table (the server is
    // going down).
    bool serverDown = false;
    bool deferReplays = false;
    int replaysCancelled = 0;
    std::vector<QString> logLines;
    std::vector<std::unique_ptr<CFakeTableLink>> links;
    CFakeTableLink* a = nullptr;
    CFakeTableLink* b = nullptr;
    CFakeTableLink* watcher = nullptr;

private:
    struct PendingReplay {
        uint64_t ticket = 0;
        referee::ReplayJob job;
        ReplayDone done;
    };
    std::vector<PendingReplay> m_replays;
    uint64_t m_nNextTicket = 1;
    std::mt19937 m_rng{77};
    desk::CShotEngine m_engine;
    std::unique_ptr<CTable> m_table;
};

// The name the table's tests go by.
using TableTest = CTableFixture;

} // namespace server::testing
