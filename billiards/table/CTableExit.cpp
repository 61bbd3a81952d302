/*
 * Decides and carries out the player's leaving of the table, and handles other persons' requests
 * to leave. DecideExit is the central decision. It returns true at once when the application is
 * closing, in review, when already leaving or after the end. Otherwise LeaveWithoutAsking leaves
 * directly unless a running game holds the player, and only then does the exit dialog offer a
 * forced exit or a request to the others. Messages go out through the table's Send or its
 * connection, and m_bLeaving records a departure so that a later run of the decision returns true
 * immediately.
 */
#include "billiards/table/CTableExit.h"

#include "billiards/table/CQevPokePlayTableImp.h"
#include "billiards/table/TableTexts.h"

namespace billiards {

using namespace protocol;

void CTableExit::ExitRequestReceived(uint32_t personId) {
    // Only the own person's id during a game is ignored; outside a game even the own id goes on to
    // the lookup and the dialog.
    if (m_table.TablePersons().IsMe(personId) && m_table.IsInGame())
        return;
    const TablePerson* p = m_table.TablePersons().PersonById(personId);
    if (!p)
        return;
    // The callback captures the id rather than the person pointer, because the person may leave
    // before the player answers; it also captures this, so the dialog must not outlive this
    // object.
    m_table.Ui().OpenExitAnswerDialog(
        texts::Fill(texts::AsksToLeave(), {CTablePersons::Nick(*p), CTablePersons::User(*p)}),
        CQevPokePlayTableImp::kExitAnswerMs,
        [this, personId](bool agreed) { AnswerExitRequest(personId, agreed); });
}

void CTableExit::ExitRefused(uint32_t personId) {
    if (m_table.TablePersons().IsMe(personId))
        m_table.Ui().ShowTimedDialog(texts::FinishFirst(), CQevPokePlayTableImp::kRefusedMs);
}

void CTableExit::AnswerExitRequest(uint32_t askerId, bool agreed) {
    // The asker may have gone while the dialog was open.
    const TablePerson* asker = m_table.TablePersons().PersonById(askerId);
    // Without an own person there is no id or seat to answer with, so nothing is sent.
    if (!asker || !m_table.TablePersons().Me())
        return;
    CExit_Answer m;
    m.m_nPersonId = m_table.TablePersons().Me()->id;
    m.m_nSeatNo = int16_t(m_table.Seats().MyServerSeat().value);
    m.m_nAskerId = askerId;
    // The asker's seat is converted with his own desk into the server's numbering, the same
    // numbering used for the own seat above.
    m.m_nAskerSeatNo = m_table.Seats().ServerSeatOf(asker->deskno, Seat(asker->seatno)).value;
    // Agreement is sent as 0 and refusal as 1.
    m.m_nAnswer = agreed ? 0 : 1;
    m_table.Send(m);
}

// ---- leaving ----------------------------------------------------------------------

void CTableExit::RequestExit() {
    // Outside a game no one has to agree, so the request becomes a plain exit without force.
    if (!m_table.IsInGame()) {
        ExitGame(false);
        return;
    }
    // A request goes through the connection, not Send; with no connection nothing is sent and
    // nothing is shown.
    if (!m_table.Connection() || !m_table.TablePersons().Me())
        return;
    CExit_Request m;
    m.m_nPersonId = m_table.TablePersons().Me()->id;
    m.m_nSeatNo = FieldOf(m_table.Seats().MyServerSeat());
    m.m_nValue = 1;
    m_table.Connection()->RequestExit(m);
}

void CTableExit::ExitGame(bool force) {
    const TablePerson* me = m_table.TablePersons().Me();
    if (!me)
        return;
    // In a game the exit carries the force flag; otherwise the exit with the watch number is sent,
    // also for a seated person when no game is on.
    if (m_table.IsInGame()) {
        CExit_Game m;
        m.m_nPersonId = me->id;
        m.m_nSeatNo = FieldOf(m_table.Seats().MyServerSeat());
        m.m_nForce = force ? 1 : 0;
        m_table.Send(m);
    } else {
        CExit_Watch m;
        m.m_nPersonId = me->id;
        m.m_nSeatNo = FieldOf(m_table.Seats().MyServerSeat());
        m.m_nWatchNo = me->watchno;
        m.m_nValue = 0;
        m_table.Send(m);
    }
}

void CTableExit::LeaveSeat() {
    if (!m_table.TablePersons().Me())
        return;
    CLeave_Seat m;
    m.m_nPersonId = m_table.TablePersons().Me()->id;
    m.m_nSeatNo = FieldOf(m_table.Seats().MyServerSeat());
    m_table.Send(m);
}

// Three cases. A player before his hand has started only leaves the seat. A watcher, or a player
// when no game runs, exits. A player whose game is running gets false and nothing is sent.
// m_bLeaving is set only on the two leave paths.
bool CTableExit::LeaveWithoutAsking() {
    const bool player = m_table.Settings().m_bPlayer != 0;
    if (player && !m_table.HasStartedHand())
        LeaveSeat();
    else if (!player || !m_table.IsGameRunning())
        ExitGame(false);
    else
        return false;
    m_bLeaving = true;
    return true;
}

bool CTableExit::DecideExit(bool appClosing) {
    if (appClosing || m_table.IsReview() || m_bLeaving || m_table.IsEnded())
        return true;
    if (LeaveWithoutAsking())
        return true;
    ITableUi& ui = m_table.Ui();
    const ExitChoice choice = ui.ShowExitDialog(m_table.CanRequestExit());
    if (choice == ExitChoice::Cancel)
        return false;
    // The game may have ended while the dialog was open: then there is
    // nothing to ask the others about and the table simply closes.
    if (m_table.IsEnded() || LeaveWithoutAsking())
        return true;
    if (choice == ExitChoice::Force) {
        // A forced exit needs a second consent; declining it keeps the table open and sends
        // nothing.
        if (!ui.AskConsent(texts::ForceConsent(), CQevPokePlayTableImp::kConsentMs))
            return false;
        ExitGame(true);
        m_bLeaving = true;
        return true;
    }
    // The table stays open while the others decide.
    if (ui.AskConsent(texts::RequestConsent(), CQevPokePlayTableImp::kConsentMs))
        RequestExit();
    // False whether or not the request was sent, so the table stays open.
    return false;
}

void CTableExit::ExitCommand() {
    if (DecideExit(false))
        m_table.Ui().CloseTable();
}

} // namespace billiards
