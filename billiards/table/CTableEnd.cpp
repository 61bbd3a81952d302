/*
 * Turns the server's end and abort messages into the table's end state and texts. OnPersonState
 * and OnGameAbort first let the connection record the message, then hand failures to
 * NetworkFailureState, which either ends the table through EndWith or marks it interrupted.
 * GameEnd chooses by the person named: a seated player ends the table and stops the connection's
 * timers, the own person leaves, any other listed person is removed, and an unknown or missing
 * person ends the table with a reason text.
 */
#include "billiards/table/CTableEnd.h"

#include "billiards/table/CQevPokePlayTableImp.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/TableCodes.h"

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;

namespace {

std::string_view nick(const TablePerson& p) {
    return CTablePersons::Nick(p);
}
std::string_view user(const TablePerson& p) {
    return CTablePersons::User(p);
}

} // namespace

void CTableEnd::OnPersonState(const CPerson_State_Server& m) {
    const bool me = m_table.TablePersons().IsMe(m.m_nPersonId);
    if (m_table.m_pConnection)
        m_table.m_pConnection->ApplyPersonState(m, me);
    // An ending flag returns before the dialog, sound and system-line steps below, so no
    // enters-table line is shown.
    if (EndsGame(m.m_nEndFlag)) {
        NetworkFailureState(0);
        return;
    }
    const int16_t state = m.m_nState;
    if (state >= PS::Watching && state <= PS::AtSeatToo)
        m_table.Ui().CloseConnectingDialog();
    if (state == PS::Back) {
        if (me) {
            NetworkFailureState(2);
        } else {
            m_table.Sound("IDW_ONLINE");
            m_table.Ui().CloseConnectingDialog();
        }
    }
    // Watchers get no system line, and neither does a person id missing from the list.
    if (state != PS::Watching && state != PS::Watcher)
        if (const TablePerson* p = m_table.TablePersons().PersonById(m.m_nPersonId))
            m_table.Ui().AddSystemLine(texts::Fill(texts::EntersTable(), {nick(*p), user(*p)}));
}

void CTableEnd::OnGameAbort(const CGame_Abort_Server& m) {
    if (m_table.m_pConnection)
        m_table.m_pConnection->ApplyGameAbort();
    // Once interrupted, further aborts are still recorded by the connection but show nothing.
    if (m_table.IsInterrupted())
        return;
    if (m.m_nMode != AbortMode::StartupFailed) {
        NetworkFailureState(m.m_nMode);
        return;
    }
    const TablePerson* p = m_table.TablePersons().PersonById(m.m_nPersonId);
    std::string text;
    // The text depends on the abort kind and on whether the person is known: four texts in all.
    if (m.m_nKind == AbortKind::PlayerLeft)
        text = p ? texts::Fill(texts::PlayerQuit(), {nick(*p), user(*p)}) : texts::SomebodyQuit();
    else
        text = p ? texts::Fill(texts::PlayerNotConnected(), {nick(*p), user(*p)})
                 : texts::SomebodyNotConnected();
    EndWith(text);
}

void CTableEnd::EndWith(const std::string& text) {
    m_table.SetEnded();
    m_table.Ui().ShowEndMessage(text);
}

void CTableEnd::NetworkFailureState(int16_t mode) {
    m_table.Ui().CloseConnectingDialog();
    // Mode 0 ends the table with a text, AbortMode::Interrupted only sets the interrupted flag,
    // and any other mode only closes the connecting dialog.
    if (mode == 0)
        EndWith(texts::NetworkGameOver());
    else if (mode == AbortMode::Interrupted)
        m_table.SetInterrupted(true);
}

std::string CTableEnd::ReasonText(int16_t reason, const std::string& userName,
                                  const std::string& nickname) {
    return texts::Reason(reason, userName, nickname);
}

void CTableEnd::GameEnd(int32_t personId, int16_t reason) {
    // A personId of 0 or less skips the lookup and falls to the last branch, which shows the
    // reason without a person.
    const TablePerson* p =
        personId > 0 ? m_table.TablePersons().PersonById(uint32_t(personId)) : nullptr;
    auto closeDown = [this] {
        m_table.SetEnded();
        if (m_table.m_pSocket)
            m_table.m_pSocket->Close();
    };
    if (p && p->status == PS::AtSeat) {
        const std::string text = texts::Reason(reason, user(*p), nick(*p));
        closeDown();
        if (m_table.m_pConnection) {
            m_table.m_pConnection->Timers().KillTimer(CTableConnection::kKeepAliveTimer);
            m_table.m_pConnection->Timers().KillTimer(CTableConnection::kReceiveWatchdogTimer);
        }
        m_table.Ui().ShowEndMessage(text);
    } else if (p && m_table.TablePersons().IsMe(p->id)) {
        m_table.LeaveTable();
    } else if (p) {
        m_table.Ui().AddSystemLine(texts::Fill(texts::Leaves(), {nick(*p), user(*p)}));
        m_table.Ui().RemovePerson(p->id);
        m_table.Settings().m_Persons.Remove(p->id);
    } else {
        closeDown();
        // A positive id that is not in the list is shown by its number; otherwise only the reason
        // is shown.
        m_table.Ui().ShowEndMessage(
            personId > 0 ? texts::Fill(texts::ForcedQuitId(), {std::to_string(personId)})
                         : texts::ReasonWithoutPerson(reason));
    }
}

} // namespace billiards
