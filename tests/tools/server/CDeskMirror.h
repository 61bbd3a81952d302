#pragma once
// A desk as a client that follows the protocol keeps it, fed one message at
// a time with what a fake link was sent: the table it holds, the turn and
// whether it takes input, the groups, and every shot it stepped against the
// verdict. A test lets a player read only until he may act and act at once:
// whatever was sent to him after that crosses what he sends.

#include "CFakeTableLink.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/Messages.h"
#include "game/protocol/TableCodes.h"
#include "desk/physics/CShotEngine.h"
#include "desk/records/DeskStatus.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/ShotReplay.h"

#include <cstring>
#include <optional>
#include <vector>

namespace server::testing {

class CDeskMirror {
public:
    // A player at `seat`, or a watcher of it.
    CDeskMirror(const CFakeTableLink& link, int seat, bool watcher)
        : m_link(link), m_nSeat(seat), m_bWatcher(watcher) {}

    // Takes the next message; false when everything has been read.
    bool ReadOne() {
        const auto& all = m_link.Messages();
        if (m_nRead >= all.size())
            return false;
        const CFakeTableLink::Sent& m = all[m_nRead++];
        take(m.type, m.body);
        return true;
    }
    void ReadAll() {
        while (ReadOne()) {
        }
    }
    // Reads until this desk may act or nothing is left: whether it may act.
    bool ReadUntilItMayAct() {
        while (!MayAct() && ReadOne()) {
        }
        return MayAct();
    }

    bool MayAct() const { return MayAgree() || MayStrike() || MayPlace(); }
    bool MayAgree() const {
        return !m_bWatcher && !m_bInterrupted && m_bStartOffered &&
               m_nStatus == desk::DeskStatus::BeforeGame;
    }
    bool MayStrike() const { return hasTurn() && desk::IsAiming(m_nStatus); }
    bool MayPlace() const { return hasTurn() && m_nStatus == desk::DeskStatus::BallInHand; }
    bool Breaking() const { return m_nStatus == desk::DeskStatus::BreakAiming; }
    bool Interrupted() const { return m_bInterrupted; }

    const referee::CTablePosition& Position() const { return m_position; }
    int GroupOf(int seat) const { return referee::GroupOfSeat(seat, m_nSolids, m_nStripes); }
    bool GroupsKnown() const { return m_nSolids != referee::kNoSeat; }

    // This desk strikes now from the table it holds: the outcome its report
    // carries, compared with the verdict when it comes.
    desk::ShotOutcome Strike(const desk::Strike& strike) {
        simulate(m_nSeat, strike);
        m_bOwnEcho = true;
        m_nStatus = desk::DeskStatus::NoInput;
        return *m_pending;
    }
    void Placed() { m_nStatus = desk::DeskStatus::NoInput; }
    void Agreed() { m_bStartOffered = false; }

    // The shot this desk stepped and awaits the verdict of, if any.
    const desk::ShotOutcome* Pending() const { return m_pending ? &*m_pending : nullptr; }

    // The shots this desk stepped, in order: whether each equalled its verdict.
    const std::vector<bool>& Shots() const { return m_shots; }
    void ForgetShots() { m_shots.clear(); }
    int Mismatches() const {
        int n = 0;
        for (bool same : m_shots)
            n += same ? 0 : 1;
        return n;
    }

private:
    bool hasTurn() const { return !m_bWatcher && !m_bInterrupted && m_nTurn == m_nSeat; }

    void simulate(int shooter, const desk::Strike& strike) {
        const bool isBreak = m_nStatus == desk::DeskStatus::BreakAiming ||
                             m_nStatus == desk::DeskStatus::BreakInFlight;
        const int group = isBreak ? desk::kOpenTable : GroupOf(shooter);
        m_pending = referee::ReplayShot(m_engine, m_position, group, strike);
    }

    void verdict(const protocol::SphereArray& balls, int seat, int16_t status) {
        if (m_pending)
            m_shots.push_back(std::memcmp(balls.data(), m_pending->balls.data(),
                                          sizeof(SphereRecord) * balls.size()) == 0);
        m_pending.reset();
        m_position = referee::CTablePosition::AfterShot(records(balls));
        m_nTurn = protocol::SeatFromWire(static_cast<uint16_t>(seat));
        m_nStatus = status;
    }

    void rebuilt(const protocol::CRecoverHead& head, int16_t status) {
        m_bInterrupted = false;
        m_pending.reset();
        m_position = referee::CTablePosition::Rack(records(head.m_Sphere));
        m_nTurn = protocol::SeatFromWire(head.m_nNext);
        m_nStatus = status;
    }

    template <class M> void groups(const M& m) {
        m_nSolids = protocol::SeatFromWire(m.m_nSeatNo_Mono);
        m_nStripes = protocol::SeatFromWire(m.m_nSeatNo_Hua);
    }

    static desk::SphereRecords records(const protocol::SphereArray& a) {
        desk::SphereRecords r{};
        std::copy(a.begin(), a.end(), r.begin());
        return r;
    }

    void take(uint16_t type, const std::vector<uint8_t>& body) {
        using namespace protocol;
        namespace Status = desk::DeskStatus;
        const bool recovery = type >= msg::Recover_Idle && type <= msg::Recover_Moving;
        if (m_bInterrupted && protocol::GroupOf(type) == MessageGroup::Billiards && !recovery)
            return;
        DispatchFromServer(
            type, body,
            Overloaded{
                [&](const CPerson_State_Server& m) {
                    if (!m_bWatcher && m.m_nPersonId == m_link.PersonId() &&
                        m.m_nState == PersonState::Back)
                        m_bInterrupted = true;
                },
                [&](const CGame_Abort_Server& m) {
                    if (m.m_nMode == AbortMode::Interrupted)
                        m_bInterrupted = true;
                },
                [&](const CGame_Start_Server&) {
                    m_nStatus = Status::BeforeGame;
                    m_nSolids = m_nStripes = referee::kNoSeat;
                    m_bStartOffered = true;
                    m_pending.reset();
                },
                [&](const COneHand_Start_Server& m) {
                    m_position = referee::CTablePosition::Rack(records(m.m_Sphere));
                    m_nTurn = SeatFromWire(m.m_nSeatNo);
                    m_nStatus = Status::BreakAiming;
                },
                [&](const CCrash_Begin_InStart& m) { echo(m.m_nSeatNo, m.m_nStatus, m); },
                [&](const CCrash_Begin_InPlay& m) { echo(m.m_nSeatNo, m.m_nStatus, m); },
                [&](const CCrash_End_InStart_Server& m) {
                    groups(m);
                    verdict(m.m_Sphere, m.m_nSeatNo, m.m_nStatus);
                },
                [&](const CCrash_End_InPlay_Server& m) {
                    verdict(m.m_Sphere, m.m_nSeatNo, m.m_nStatus);
                },
                [&](const CBall_Moved& m) {
                    m_position.PlaceCueBall({m.x, m.y});
                    m_nTurn = SeatFromWire(m.m_nSeatNo);
                    m_nStatus = m.m_nStatus;
                },
                [&](const CGuo_InMoving_Server& m) { m_nTurn = SeatFromWire(m.m_nSeatNo_Next); },
                [&](const CGuo_InPlay_Server& m) { m_nTurn = SeatFromWire(m.m_nSeatNo_Next); },
                [&](const CScore_List_Server&) { m_nTurn = referee::kNoSeat; },
                [&](const CRecover_Idle& m) {
                    m_bInterrupted = false;
                    m_nStatus = Status::BeforeGame;
                    m_bStartOffered = m.m_nAgreed[m_nSeat] != 1;
                },
                [&](const CRecover_Turn_OnKai& m) { rebuilt(m, Status::BreakAiming); },
                [&](const CRecover_Turn_OnPlay& m) {
                    rebuilt(m, Status::Aiming);
                    groups(m);
                },
                [&](const CRecover_Moving& m) {
                    rebuilt(m, Status::BallInHand);
                    groups(m);
                },
                // A shot replayed from a rebuilt table is one the others
                // stepped from theirs: it counts as shown, like any other.
                [&](const CRecover_Crash_OnKai& m) {
                    rebuilt(m, Status::BreakInFlight);
                    simulate(m_nTurn, {m.arc, m.speed, m.z});
                },
                [&](const CRecover_Crash_OnPlay& m) {
                    rebuilt(m, Status::InFlight);
                    groups(m);
                    simulate(m_nTurn, {m.arc, m.speed, m.z});
                },
            });
    }

    template <class M> void echo(uint16_t seat, int16_t status, const M& m) {
        const bool own = !m_bWatcher && seat == m_nSeat && m_bOwnEcho;
        m_bOwnEcho = false;
        if (own)
            return;
        m_nStatus = status;
        simulate(seat, {m.arc, m.speed, m.z});
    }

    const CFakeTableLink& m_link;
    std::size_t m_nRead = 0;
    int m_nSeat;
    bool m_bWatcher;
    bool m_bInterrupted = false;
    bool m_bStartOffered = false;
    bool m_bOwnEcho = false;
    int16_t m_nStatus = desk::DeskStatus::NoInput;
    int m_nTurn = referee::kNoSeat;
    int m_nSolids = referee::kNoSeat;
    int m_nStripes = referee::kNoSeat;
    referee::CTablePosition m_position;
    std::optional<desk::ShotOutcome> m_pending;
    std::vector<bool> m_shots;
    desk::CShotEngine m_engine;
};

} // namespace server::testing
