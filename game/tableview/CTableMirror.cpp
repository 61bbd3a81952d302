/*
 * Follows one desk's view of a billiards table from the server's messages alone. Take sends table
 * messages to TakeTable, which only notices an interruption, and billiards messages to
 * TakeBilliards, which updates m_view and fills a CTakeResult for the owner. Each shot the desk
 * strikes or sees echoed is stepped by Simulate into m_pending, and the next verdict compares that
 * outcome with the server's balls and clears it. m_bOwnStrike ties Strike to the echo that
 * follows, and recovery messages rebuild the whole view through OnRecovery.
 */
#include "game/tableview/CTableMirror.h"

#include "game/protocol/MessageDispatch.h"
#include "game/protocol/TableCodes.h"
#include "game/referee/ReportJudge.h"

#include <algorithm>

namespace tableview {

using namespace protocol;
namespace DeskStatus = desk::DeskStatus;

namespace {

// r is value-initialised before the copy, so it starts zeroed.
desk::SphereRecords toRecords(const SphereArray& a) {
    desk::SphereRecords r{};
    std::copy(a.begin(), a.end(), r.begin());
    return r;
}

} // namespace

// Until a start or recovery message arrives, the view stays before the game with no turn and no
// group.
CTableMirror::CTableMirror(uint32_t personId, int seat, bool watcher) : m_nPersonId(personId) {
    m_view.mySeat = seat;
    m_view.watcher = watcher;
}

// A default result has every flag false and no check, so table messages reach the owner only
// through the view's interrupted flag.
CTakeResult CTableMirror::Take(uint16_t type, std::span<const uint8_t> body) {
    CTakeResult result;
    if (GroupOf(type) != MessageGroup::Billiards) {
        TakeTable(type, body);
        return result;
    }
    // Recovery messages are the only ones a returning desk takes before it
    // has been brought back.
    if (m_view.interrupted && !IsRecovery(type)) {
        // The message is dropped whole, and neither the view nor the pending shot changes.
        result.skipped = true;
        return result;
    }
    TakeBilliards(type, body, result);
    return result;
}

// The status is set before Simulate because Simulate reads it to choose an open table for a break.
// The reference points into m_pending and stays valid only until the next verdict, start, recovery
// or other echo replaces or resets it.
const desk::ShotOutcome& CTableMirror::Strike(const desk::Strike& strike, bool isBreak) {
    m_view.deskStatus = isBreak ? DeskStatus::BreakInFlight : DeskStatus::InFlight;
    m_bOwnStrike = true;
    Simulate(m_view.mySeat, strike, false);
    return m_pending->outcome;
}

// Only seats 0 and 1 have an agreement slot, so any other seat is ignored.
void CTableMirror::Agreed() {
    if (m_view.mySeat == 0 || m_view.mySeat == 1)
        m_view.agreed[m_view.mySeat] = true;
}

// Nothing here clears interrupted: only CRecover_Idle and OnRecovery do. The person state counts
// only for this desk's own person, and never for a watcher.
void CTableMirror::TakeTable(uint16_t type, std::span<const uint8_t> body) {
    DispatchFromServer(type, body,
                       Overloaded{
                           [&](const CPerson_State_Server& m) {
                               if (!m_view.watcher && m.m_nPersonId == m_nPersonId &&
                                   m.m_nState == PersonState::Back)
                                   m_view.interrupted = true;
                           },
                           [&](const CGame_Abort_Server& m) {
                               if (m.m_nMode == AbortMode::Interrupted)
                                   m_view.interrupted = true;
                           },
                       });
}

void CTableMirror::TakeBilliards(uint16_t type, std::span<const uint8_t> body,
                                 CTakeResult& result) {
    DispatchFromServer(
        type, body,
        Overloaded{
            [&](const CGame_Start_Server&) {
                // Scores are not reset here; only score lists and recovery messages change them.
                m_view.gameStarted = true;
                m_view.handInProgress = false;
                m_view.deskStatus = DeskStatus::BeforeGame;
                m_view.myGroup = desk::kOpenTable;
                m_view.solidsSeat = m_view.stripesSeat = referee::kNoSeat;
                m_view.agreed[0] = m_view.agreed[1] = false;
                m_view.turnSeat = referee::kNoSeat;
                m_pending.reset();
                result.turnMayChange = true;
            },
            [&](const CAgree_Start& m) {
                // An agreement with kWrongVersion or a seat above 1 is ignored.
                if (m.m_nVersion != kWrongVersion && m.m_nSeatNo <= 1)
                    m_view.agreed[m.m_nSeatNo] = true;
            },
            [&](const COneHand_Start_Server& m) {
                m_view.deskStatus = DeskStatus::BreakAiming;
                // A new hand racks the message's balls, gives the turn to the breaker and resets
                // the chances to 1.
                m_view.position = referee::CTablePosition::Rack(toRecords(m.m_Sphere));
                m_view.turnSeat = SeatFromWire(m.m_nSeatNo);
                m_view.chances = 1;
                m_view.handInProgress = true;
                m_pending.reset();
                result.turnMayChange = true;
            },
            // The cue's turns of our own strike, echoed before it, would
            // offer the strike again.
            [&](const CTurn_InStart&) {
                if (!m_bOwnStrike)
                    m_view.deskStatus = DeskStatus::BreakAiming;
            },
            [&](const CTurn_InPlay&) {
                if (!m_bOwnStrike)
                    m_view.deskStatus = DeskStatus::Aiming;
            },
            [&](const CCrash_Begin_InStart& m) {
                // Break and play echoes take the same path, and the status always comes from the
                // echo.
                OnStrikeEcho(m.m_nSeatNo, m.m_nStatus, {m.arc, m.speed, m.z});
            },
            [&](const CCrash_Begin_InPlay& m) {
                OnStrikeEcho(m.m_nSeatNo, m.m_nStatus, {m.arc, m.speed, m.z});
            },
            [&](const CCrash_End_InStart_Server& m) {
                // Only the break verdict carries groups, so play verdicts leave them as they were.
                // gan_num goes in as the chances.
                SetGroups(SeatFromWire(m.m_nSeatNo_Mono), SeatFromWire(m.m_nSeatNo_Hua));
                OnVerdict(m.m_Sphere, m.m_nSeatNo, m.gan_num, m.m_nStatus, result);
            },
            [&](const CCrash_End_InPlay_Server& m) {
                OnVerdict(m.m_Sphere, m.m_nSeatNo, m.gan_num, m.m_nStatus, result);
            },
            [&](const CBall_Moved& m) {
                // The status from the message replaces the NoInput that Placed set while waiting
                // for this echo.
                m_view.deskStatus = m.m_nStatus;
                m_view.position.PlaceCueBall({m.x, m.y});
                m_view.turnSeat = SeatFromWire(m.m_nSeatNo);
                result.turnMayChange = true;
            },
            [&](const CGuo_InMoving_Server& m) {
                // These two change only the next seat and its chances, and leave the position
                // untouched.
                m_view.turnSeat = SeatFromWire(m.m_nSeatNo_Next);
                m_view.chances = m.num;
                result.turnMayChange = true;
            },
            [&](const CGuo_InPlay_Server& m) {
                m_view.turnSeat = SeatFromWire(m.m_nSeatNo_Next);
                m_view.chances = m.num;
                result.turnMayChange = true;
            },
            [&](const CScore_List_Server& m) {
                // A score list ends the hand with no turn. The totals are narrowed to int16_t.
                m_view.handInProgress = false;
                m_view.turnSeat = referee::kNoSeat;
                for (int s = 0; s < 2; ++s)
                    m_view.scores[s] = static_cast<int16_t>(m.m_nTotalScore[s]);
            },
            [&](const CRecover_Idle& m) {
                // A recovery between hands rebuilds no position and steps no shot. An agreement
                // counts only when its value is 1.
                result.rebuilt = true;
                m_view.interrupted = false;
                m_view.gameStarted = true;
                m_view.handInProgress = false;
                m_view.deskStatus = DeskStatus::BeforeGame;
                m_view.turnSeat = referee::kNoSeat;
                for (int s = 0; s < 2; ++s) {
                    m_view.agreed[s] = m.m_nAgreed[s] == 1;
                    m_view.scores[s] = m.m_nScore[s];
                }
                result.turnMayChange = true;
            },
            [&](const CRecover_Turn_OnKai& m) {
                // Turn recoveries carry their own chances, while crash and moving recoveries keep
                // the desk's current count. The OnKai forms pass no groups, so those are left
                // unchanged, and only the crash forms pass a shot to replay.
                OnRecovery(m, DeskStatus::BreakAiming, m.num, std::nullopt, std::nullopt, nullptr,
                           result);
            },
            [&](const CRecover_Crash_OnKai& m) {
                OnRecovery(m, DeskStatus::BreakInFlight, m_view.chances, std::nullopt, std::nullopt,
                           &m, result);
            },
            [&](const CRecover_Turn_OnPlay& m) {
                OnRecovery(m, DeskStatus::Aiming, m.num, SeatFromWire(m.m_nSeatNo_Mono),
                           SeatFromWire(m.m_nSeatNo_Hua), nullptr, result);
            },
            [&](const CRecover_Crash_OnPlay& m) {
                OnRecovery(m, DeskStatus::InFlight, m_view.chances, SeatFromWire(m.m_nSeatNo_Mono),
                           SeatFromWire(m.m_nSeatNo_Hua), &m, result);
            },
            [&](const CRecover_Moving& m) {
                OnRecovery(m, DeskStatus::BallInHand, m_view.chances,
                           SeatFromWire(m.m_nSeatNo_Mono), SeatFromWire(m.m_nSeatNo_Hua), nullptr,
                           result);
            },
        });
}

// Example: Strike arms m_bOwnStrike and steps the shot, and the echo for mySeat is then not
// stepped again, so the pending outcome waits for the verdict. Any echo clears the flag, so a
// later own echo with no Strike before it is stepped.
void CTableMirror::OnStrikeEcho(uint16_t seat, int16_t status, const desk::Strike& strike) {
    m_view.deskStatus = status;
    const bool own = seat == m_view.mySeat && !m_view.watcher;
    if (!(own && m_bOwnStrike))
        Simulate(seat, strike, false);
    m_bOwnStrike = false;
}

void CTableMirror::SetGroups(int solids, int stripes) {
    m_view.solidsSeat = solids;
    m_view.stripesSeat = stripes;
    // The desk's own group: the watched seat's for a watcher.
    m_view.myGroup = m_view.GroupOfSeat(m_view.mySeat);
}

// A check is made only when a shot is pending, so a verdict that follows a recovery with no replay
// yields none. The position is replaced by the server's balls whether or not they match, so the
// desk's own stepped result never outlasts its verdict.
void CTableMirror::OnVerdict(const SphereArray& wire, int seat, int chances, int16_t status,
                             CTakeResult& result) {
    const desk::SphereRecords balls = toRecords(wire);
    if (m_pending) {
        CShotCheck check;
        check.shooter = m_pending->shooter;
        check.own = m_pending->own;
        check.recovered = m_pending->recovered;
        check.steps = m_pending->outcome.steps;
        check.nextSeat = SeatFromWire(static_cast<uint16_t>(seat));
        check.identical = referee::SameOutcome(balls, m_pending->outcome.balls);
        result.checked = check;
        m_pending.reset();
    }
    m_view.position = referee::CTablePosition::AfterShot(balls);
    m_view.turnSeat = SeatFromWire(static_cast<uint16_t>(seat));
    m_view.chances = chances;
    m_view.deskStatus = status;
    result.turnMayChange = true;
}

void CTableMirror::OnRecovery(const CRecoverHead& head, int16_t status, int chances,
                              std::optional<int> solids, std::optional<int> stripes,
                              const CRecoverShot* shot, CTakeResult& result) {
    // The groups hold whatever the message came across: the desks learn a
    // group assigned in play from a position message alone.
    if (solids || stripes)
        SetGroups(solids.value_or(referee::kNoSeat), stripes.value_or(referee::kNoSeat));
    // The check applies only to a live own shot. While interrupted, the message must rebuild the
    // desk instead. A crossed message changes nothing but the groups set above, and m_pending
    // stays for the verdict that follows.
    if (!m_view.interrupted && m_pending && m_pending->own && !m_pending->recovered) {
        // A position message sent before our strike reached the server: the
        // server judges the strike all the same and its verdict follows. The
        // table and the turn this message shows are over.
        result.crossed = true;
        return;
    }
    result.rebuilt = true;
    m_view.interrupted = false;
    m_view.gameStarted = true;
    m_view.handInProgress = true;
    m_view.deskStatus = status;
    // The rebuilt position comes only from the recovery message's balls, and any earlier position
    // is discarded.
    m_view.position = referee::CTablePosition::Rack(toRecords(head.m_Sphere));
    m_view.turnSeat = SeatFromWire(head.m_nNext);
    m_view.chances = chances;
    m_view.scores[0] = head.m_nScore[0];
    m_view.scores[1] = head.m_nScore[1];
    // The reset comes before the replay, so ownShotReplayed describes only the replayed shot and
    // not a stale one.
    m_pending.reset();
    if (shot) {
        // The shot in flight is replayed here; the shooter's desk reports it.
        Simulate(m_view.turnSeat, {shot->arc, shot->speed, shot->z}, true);
        result.ownShotReplayed = m_pending && m_pending->own;
        return;
    }
    // With a shot replayed, the turn is left to that shot's verdict, which sets turnMayChange
    // itself.
    result.turnMayChange = true;
}

// Simulate never moves m_view.position; only verdicts and recoveries replace it. A new shot
// overwrites any earlier pending one.
void CTableMirror::Simulate(int shooter, const desk::Strike& strike, bool recovered) {
    PendingShot p;
    p.shooter = shooter;
    p.own = shooter == m_view.mySeat && !m_view.watcher;
    p.recovered = recovered;
    const bool isBreak = m_view.deskStatus == DeskStatus::BreakInFlight;
    // Example: on a break the group is kOpenTable even if groups are set, and otherwise it is the
    // shooter's group by solidsSeat and stripesSeat.
    const int group = isBreak ? desk::kOpenTable : m_view.GroupOfSeat(shooter);
    p.outcome = referee::ReplayShot(m_engine, m_view.position, group, strike);
    m_pending = p;
}

} // namespace tableview
