/*
 * Handles every way a player can leave one table and ends the table with a reason sent to all
 * clients. OnExitGame and OnLeaveSeat act at once, and their effect depends on the stage. An exit
 * request made during a rack stays open in m_nExitAsker until OnExitAnswer or OnAnswerTimer
 * settles it. Timers call the startup and grace handlers. EndTable closes the open hand, ends the
 * rack and ends the context. AbortStartup breaks off a table before its first game, and Shutdown
 * stops the table without telling the host.
 */
#include "tools/server/CTableExits.h"
#include "game/protocol/TableCodes.h"

#include "tools/server/CTableContext.h"
#include "tools/server/CTableGame.h"
#include "tools/server/CTableMessages.h"
#include "tools/server/CTableShots.h"

namespace server {

using namespace protocol;
using Stage = CTableCodes::Stage;

CTableExits::CTableExits(CTableContext& table, CTableGame& game, CTableShots& shots,
                         CTableMessages& messages)
    : m_table(table), m_game(game), m_shots(shots), m_messages(messages) {}

// ---- a player leaves ---------------------------------------------------------------

void CTableExits::OnExitGame(int seat) {
    // A table that is Waiting or already Ended ignores this, so a second exit after the end does
    // nothing.
    if (!m_table.Running())
        return;
    const uint32_t id = m_table.Roster().PersonId(seat);
    const QString who = m_table.Who(seat);
    // A forced leave during a rack gives the game to the other seat (seat 1 leaving makes seat 0
    // the winner) and marks the leaver as the escaper. With playOn false, no new game is offered
    // before the table ends.
    if (m_table.RackInProgress()) {
        // Leaving by force in the middle of a game loses it.
        m_game.FinishGame(1 - seat, who + QStringLiteral(" left"), false, seat);
        EndTable(id, protocol::GameEndReason::Forced,
                 who + QStringLiteral(" left in the middle of a game"));
    } else {
        EndTable(id, protocol::GameEndReason::Normal, who + QStringLiteral(" left between games"));
    }
}

void CTableExits::OnExitRequest(int seat) {
    if (!m_table.Running())
        return;
    const uint32_t id = m_table.Roster().PersonId(seat);
    // Between games there is nothing to lose, so the request needs no answer and the table ends as
    // agreed.
    if (!m_table.RackInProgress()) {
        EndTable(id, protocol::GameEndReason::Agreed,
                 m_table.Who(seat) + QStringLiteral(" asked to leave between games"));
        return;
    }
    // Only one request can be open at a time. A second one from either seat is dropped until the
    // first is answered or runs out.
    if (m_nExitAsker >= 0)
        return;
    m_nExitAsker = seat;
    CExit_Request m;
    m.m_nPersonId = id;
    m.m_nSeatNo = static_cast<uint16_t>(seat);
    // Only the other side sees the request; the asker gets nothing back here.
    m_table.Send().ToAllBut(m_table.Roster().Link(seat), m);
    // If no answer arrives within exitAnswerMs, OnAnswerTimer treats the silence as a refusal.
    m_table.Timers().SetTimer(CTableCodes::kExitAnswerTimer, m_table.Limits().exitAnswerMs);
    m_table.Log(m_table.Who(seat) + QStringLiteral(" asks to leave"));
}

void CTableExits::OnExitAnswer(const ITableLink& link, const CExit_Answer& m) {
    const int seat = m_table.Roster().SeatOf(link);
    // Ignored when it comes from a watcher, when no request is open, when it comes from the asker
    // himself, or when it names a different asker id than the one waiting.
    if (seat < 0 || m_nExitAsker < 0 || seat == m_nExitAsker ||
        m.m_nAskerId != m_table.Roster().PersonId(m_nExitAsker))
        return;
    CExit_Answer relay = m;
    // The relay takes the answerer's id and seat from the connection, not from what the client
    // sent.
    relay.m_nPersonId = link.PersonId();
    relay.m_nSeatNo = static_cast<int16_t>(seat);
    m_table.Send().ToAll(relay);
    // The asker is copied before the request is cleared and its timer killed, so a timer that
    // fires later finds no asker and refuses nobody.
    const int asker = m_nExitAsker;
    m_nExitAsker = -1;
    m_table.Timers().KillTimer(CTableCodes::kExitAnswerTimer);
    // An answer of 0 lets the asker go. Any other value refuses, and the game goes on.
    if (m.m_nAnswer == 0) {
        EndTable(m_table.Roster().PersonId(asker), protocol::GameEndReason::Agreed,
                 m_table.Who(asker) + QStringLiteral(" leaves with the other's consent"));
    } else {
        Refuse(asker);
        m_table.Log(m_table.Who(seat) + QStringLiteral(" refused to let ") + m_table.Who(asker) +
                    QStringLiteral(" go"));
    }
}

void CTableExits::OnAnswerTimer() {
    if (m_nExitAsker >= 0)
        Refuse(m_nExitAsker);
    // Clearing the asker here also makes a second firing of this timer do nothing.
    m_nExitAsker = -1;
}

void CTableExits::Refuse(int asker) {
    ITableLink* link = m_table.Roster().Link(asker);
    // If the asker's link is already gone, nobody is told of the refusal.
    if (!link)
        return;
    CExit_Refused_Server refused;
    refused.m_nPersonId = m_table.Roster().PersonId(asker);
    link->Send(refused);
}

void CTableExits::OnLeaveSeat(int seat) {
    const Stage stage = m_table.CurrentStage();
    const uint32_t id = m_table.Roster().PersonId(seat);
    // Before any game starts, the seat is simply freed and the table goes on waiting for players.
    if (stage == Stage::Waiting) {
        ITableLink* link = m_table.Roster().Link(seat);
        m_table.Log(m_table.Who(seat) + QStringLiteral(" leaves the seat"));
        CPerson_Leave_Server leave;
        leave.m_nPersonId = id;
        m_table.Send().ToAll(leave);
        m_table.Roster().Free(seat);
        // The seat's play time and magic limit are reset so that the next person in it starts
        // fresh.
        m_messages.ForgetSeat(seat);
        if (link)
            link->Close(QStringLiteral("left the seat"));
        // Once both seats are empty, the startup limit stops: nobody is left waiting for a
        // partner.
        if (!m_table.Roster().AnySeatTaken())
            m_table.Timers().KillTimer(CTableCodes::kStartupTimer);
    } else if (stage == Stage::Agreeing && m_game.GamesPlayed() == 0) {
        // While both players are agreeing to the first game, start-up is broken off with kind -1
        // and the leaver's id.
        AbortStartup(-1, id, m_table.Who(seat) + QStringLiteral(" left before the first game"));
    } else if (m_table.Running() && !m_table.RackInProgress()) {
        EndTable(id, protocol::GameEndReason::Normal,
                 m_table.Who(seat) + QStringLiteral(" left between games"));
    }
}

// ---- the limits --------------------------------------------------------------------

void CTableExits::OnStartupTimer() {
    // Fires only if the table is still Waiting. Kind 0 and id 0 name nobody in particular.
    if (m_table.CurrentStage() == Stage::Waiting)
        AbortStartup(0, 0, QStringLiteral("the second player did not come"));
}

void CTableExits::OnGraceTimer(int seat) {
    // Ignored if the player has a link again or the table has stopped.
    if (!m_table.Running() || m_table.Roster().Link(seat))
        return;
    // A rack in progress is reported as abandoned: the host learns of an escape and a win, but the
    // scoreboard does not change.
    if (m_table.RackInProgress())
        m_game.Abandoned(seat);
    EndTable(m_table.Roster().PersonId(seat), protocol::GameEndReason::Dropped,
             m_table.Who(seat) + QStringLiteral(" did not come back"));
}

// ---- the end -----------------------------------------------------------------------

void CTableExits::EndTable(uint32_t personId, int16_t reason, const QString& why) {
    // Ending twice does nothing, so a leave and a timer landing together send only one game-end
    // message.
    if (m_table.Ended())
        return;
    m_table.Log(QStringLiteral("table ends, reason %1: ").arg(reason) + why);
    CGame_End_Server end;
    end.m_nPersonId = static_cast<int32_t>(personId);
    end.m_nReason = reason;
    m_table.Send().ToAll(end);
    // Any open hand is closed with no winner and no scores.
    m_table.Recorder().EndHand(referee::kNoSeat, why, std::nullopt);
    m_shots.EndRack();
    m_table.End(QStringLiteral("table ended"));
}

void CTableExits::AbortStartup(int16_t kind, uint32_t personId, const QString& why) {
    m_table.Log(QStringLiteral("start-up broken off: ") + why);
    CGame_Abort_Server abort;
    abort.m_nMode = 0;
    abort.m_nKind = kind;
    abort.m_nPersonId = personId;
    m_table.Send().ToAll(abort);
    // Unlike EndTable, this sends no game end and leaves the recorder and the shots untouched.
    m_table.End(QStringLiteral("table ended"));
}

void CTableExits::Shutdown() {
    if (!m_table.Ended())
        m_table.Log(QStringLiteral("server shutting down"));
    m_table.Send().ToAll(CNo_Server{});
    m_shots.CancelJudging();
    // Stop rather than End, so the host is not told the table ended.
    m_table.Stop(QStringLiteral("server shutting down"));
}

} // namespace server
