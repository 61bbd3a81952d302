/*
 * Routes everything that reaches one table to the part that handles it. Logins and closed links go
 * to the seating, and expired timers go by id to exits, shots or messages. Client frames go
 * through Dispatch to the part that owns the message, and the shots part's callbacks go back into
 * the game and the recovery. Beyond the parts and their shared context the table holds no state.
 * Senders are checked against the roster before anything is dispatched, and an ended table only
 * answers Detect.
 */
#include "tools/server/CTable.h"

#include "game/protocol/MessageDispatch.h"

namespace server {

using namespace protocol;

CTable::CTable(uint16_t desk, const CServerConfig& config, ITableHost& host)
    : m_context(desk, config, host, *this) {}

CTable::~CTable() = default;

void CTable::Admit(ITableLink& link, const CTable_Login& login) {
    m_seating.Admit(link, login);
}

void CTable::OnLinkClosed(const ITableLink& link) {
    m_seating.OnLinkClosed(link);
}

void CTable::Shutdown() {
    m_exits.Shutdown();
}

// A new game or rack needs no rebuilt table: the waiting get theirs alone.
bool CTable::Idle() {
    // A Waiting table with the start-up timer running still holds a seat for a dropped player, so
    // it is not idle even without links.
    const bool waitsForNobody =
        CurrentStage() == Stage::Waiting && !m_context.Timers().IsActive(kStartupTimer);
    return !HasLinks() && (Ended() || waitsForNobody);
}

// An ended table keeps nobody. A watcher's place is his place as watcher or as referee. A player's
// place is either seat, or, while Waiting with the start-up timer running, the person the seating
// awaits back.
bool CTable::Keeps(uint32_t personId, bool watcher) {
    const CTableRoster& roster = m_context.Roster();
    if (Ended())
        return false;
    if (watcher)
        return roster.WatcherNamed(personId) >= 0 || roster.RefereeNamed(personId) >= 0;
    for (int s = 0; s < 2; ++s)
        if (roster.Occupied(s) && roster.PersonId(s) == personId)
            return true;
    return CurrentStage() == Stage::Waiting && m_context.Timers().IsActive(kStartupTimer) &&
           m_seating.AwaitedBack() == personId;
}

// The game is finished before the waiting are brought in, so a newcomer is given the table as it
// stands after the verdict. Rerack and TurnPassed follow the same order.
void CTable::GameDecided(int winner, const QString& why) {
    m_game.FinishGame(winner, why);
    m_recovery.BringInWaiting();
}

void CTable::Rerack(int breaker) {
    m_game.StartRack(breaker);
    m_recovery.BringInWaiting();
}

void CTable::ResyncAll() {
    m_recovery.ResyncAll();
}

bool CTable::NewcomersWaiting() const {
    return m_recovery.AnyWaiting();
}

void CTable::TurnPassed() {
    m_recovery.BringInWaiting();
}

void CTable::OnTimer(int id) {
    // The timer is killed before handling, so each expiry is handled once; a handler that needs it
    // again must start it anew. Per-seat ids are offsets: kGraceTimer + 1 = 3 is seat 1's grace,
    // and kPlayTimeTimer + 1 = 8 is seat 1's play-time notice. Unknown ids are only killed.
    m_context.Timers().KillTimer(id);
    switch (id) {
    case kStartupTimer:
        m_exits.OnStartupTimer();
        break;
    case kGraceTimer:
    case kGraceTimer + 1:
        m_exits.OnGraceTimer(id - kGraceTimer);
        break;
    case kTurnTimer:
        m_shots.OnTurnTimer();
        break;
    case kFlightTimer:
        m_shots.OnFlightTimer();
        break;
    case kExitAnswerTimer:
        m_exits.OnAnswerTimer();
        break;
    case kPlayTimeTimer:
    case kPlayTimeTimer + 1:
        m_messages.OnPlayTimeTimer(id - kPlayTimeTimer);
        break;
    default:
        break;
    }
}

void CTable::OnFrame(ITableLink& link, const CFrame& frame) {
    const uint16_t type = frame.header.type;
    // Detect is answered before any other check, even on an ended table or for a link not in the
    // roster.
    if (type == msg::Detect) {
        link.Send(CDetect{});
        return;
    }
    if (m_context.Ended())
        return;
    const int seat = m_context.Roster().SeatOf(link);
    // A link that is neither seated, watching nor refereeing is ignored, not closed.
    if (seat < 0 && m_context.Roster().WatcherOf(link) < 0 &&
        m_context.Roster().RefereeOf(link) < 0)
        return;
    const DispatchResult r = Dispatch(link, frame, seat);
    // Only a malformed body closes the link. A message the sender may not send is logged with its
    // type and person id and otherwise dropped.
    if (r == DispatchResult::Malformed) {
        link.Close(QStringLiteral("malformed message %1").arg(type));
    } else if (r != DispatchResult::Taken) {
        m_context.Log(
            QStringLiteral("ignored message %1 from id %2").arg(type).arg(link.PersonId()));
    }
}

DispatchResult CTable::Dispatch(ITableLink& link, const CFrame& frame, int seat) {
    using Shot = CTableShots::Shot;
    const uint16_t type = frame.header.type;
    // Game messages come from players only; a watcher's or a referee's are declined after
    // parsing, so a malformed one still drops him.
    const bool player = seat >= 0;
    // In `player && (call, true)` a non-player skips the call and yields false. Exit answers,
    // leaving the watch, chat and magic are taken from anyone on the roster, and their handlers
    // get the link rather than a seat.
    return DispatchFromClient(
        type, frame.body,
        Overloaded{
            [&](const CAgree_Start& m) { return player && (m_game.OnAgree(seat, m), true); },
            [&](const CTurn_InStart& m) {
                return player && (m_shots.OnTurn(seat, type, m.arc), true);
            },
            [&](const CTurn_InPlay& m) {
                return player && (m_shots.OnTurn(seat, type, m.arc), true);
            },
            [&](const CCrash_Begin_InStart& m) {
                // The same strike handler serves the break and a later shot; Shot tells them
                // apart, and the message's arc, speed and x, y, z are passed on unchanged.
                return player &&
                       (m_shots.OnStrike(seat, Shot::Break, {m.arc, m.speed, m.x, m.y, m.z}), true);
            },
            [&](const CCrash_Begin_InPlay& m) {
                return player &&
                       (m_shots.OnStrike(seat, Shot::Play, {m.arc, m.speed, m.x, m.y, m.z}), true);
            },
            [&](const CCrash_End_InStart& m) {
                return player && (m_shots.OnBreakReport(seat, m), true);
            },
            [&](const CCrash_End_InPlay& m) {
                return player && (m_shots.OnShotReport(seat, m), true);
            },
            [&](const CBall_Moving& m) { return player && (m_shots.OnMoving(seat, m), true); },
            [&](const CBall_Moved& m) { return player && (m_shots.OnMoved(seat, m), true); },
            [&](const CGuo_InMoving&) { return player && (m_shots.OnTimeOut(seat, true), true); },
            [&](const CGuo_InPlay&) { return player && (m_shots.OnTimeOut(seat, false), true); },
            [&](const CExit_Game&) { return player && (m_exits.OnExitGame(seat), true); },
            [&](const CExit_Request&) { return player && (m_exits.OnExitRequest(seat), true); },
            [&](const CExit_Answer& m) { return (m_exits.OnExitAnswer(link, m), true); },
            [&](const CLeave_Seat&) { return player && (m_exits.OnLeaveSeat(seat), true); },
            [&](const CExit_Watch&) { return (m_seating.OnExitWatch(link), true); },
            [&](const CChat_Line& m) { return (m_messages.OnChat(link, m), true); },
            [&](const CMagic_Action& m) { return (m_messages.OnMagic(link, m), true); },
        });
}

} // namespace server
