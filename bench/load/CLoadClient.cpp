/*
 * Runs one load connection: a CTableConnection on this client's own CEpollSock, with this object
 * as its reporter and message handler, turning what the connection reports into calls on the
 * owner. The first message of any kind counts as the login. Billiards messages go to the owner
 * untouched; table messages are decoded only for the state the connection keeps and for the end of
 * the game. End and Close both mark the client and the connection's state as ended, but only End
 * tells the owner, and only once.
 */
#include "bench/load/CLoadClient.h"

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/Messages.h"
#include "game/protocol/TableCodes.h"

namespace load {

using namespace protocol;

CLoadClient::CLoadClient(ILoadClientOwner& owner, int role, const bot::CBotSettings& settings)
    : m_owner(owner), m_nRole(role), m_settings(settings) {
    // m_socket is declared before m_connection, so the socket is constructed first and destroyed
    // after the connection that holds it.
    m_connection = std::make_unique<CTableConnection>(
        m_socket, static_cast<protocol::IConnectionReporter&>(*this));
    // Only advised sinks get the socket's OnConnect and OnReceive calls, so the connection sees no
    // traffic without this.
    m_socket.Advise(m_connection.get());
    m_connection->SetHandlers(this, nullptr, this);
    bot::PrepareConnection(*m_connection, settings);
}

CLoadClient::~CLoadClient() {
    // The connection is destroyed before the socket, so it is taken off the socket's sink list
    // first.
    m_socket.Unadvise(m_connection.get());
    m_connection->SetHandlers(nullptr, nullptr, nullptr);
}

void CLoadClient::Connect() {
    m_connection->Connect();
}

bool CLoadClient::Send(uint16_t type, std::span<const uint8_t> body) {
    return m_connection->SendBody(type, body);
}

void CLoadClient::Agree() {
    CAgree_Start m;
    m.m_nSeatNo = m_settings.seat;
    m_connection->Send(m);
}

void CLoadClient::ExitGame() {
    CExit_Game m;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = m_settings.seat;
    m.m_nForce = 1;
    m_connection->Send(m);
}

void CLoadClient::Close() {
    // Unlike End, the owner is not told; a later End returns at once.
    m_bEnded = true;
    m_connection->State().ended = true;
    m_connection->LeaveTable();
}

void CLoadClient::ShowTimedDialog(const std::string&, int) {}

void CLoadClient::ShowModalMessage(const std::string& text) {
    // Only these two texts count as a drop; every other modal text is ignored.
    if (text == texts::NetworkFault() || text == texts::CannotConnect())
        m_owner.OnDropped(m_nRole);
}

void CLoadClient::ShowEndMessage(const std::string&) {
    End(false);
}

void CLoadClient::CloseTable() {
    End(true);
}

void CLoadClient::End(bool normal) {
    // The flag makes the owner hear of the end once, e.g. when a game end and the own leave both
    // arrive; normal is true for a game end, a table close or the own leave.
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_connection->State().ended = true;
    m_owner.OnEnded(m_nRole, normal);
}

bool CLoadClient::HandleMessage(uint16_t type, std::span<const uint8_t> body) {
    // Any first message counts as logged in.
    if (!m_bLoggedIn) {
        m_bLoggedIn = true;
        m_owner.OnLoggedIn(m_nRole);
    }
    if (GroupOf(type) == MessageGroup::Billiards)
        m_owner.OnBilliards(m_nRole, type, body);
    else
        HandleTable(type, body);
    return true;
}

void CLoadClient::HandleTable(uint16_t type, std::span<const uint8_t> body) {
    const uint32_t ownId = m_settings.id;
    DispatchFromServer(type, body,
                       Overloaded{
                           [&](const CPerson_State_Server& m) {
                               // A watcher never treats a state as its own, even with a matching
                               // id.
                               const bool own = m.m_nPersonId == ownId && !m_settings.watcher;
                               m_connection->ApplyPersonState(m, own);
                               // An ending flag wins over a Back state in the same message.
                               if (EndsGame(m.m_nEndFlag))
                                   End(false);
                               else if (own && m.m_nState == PersonState::Back)
                                   m_owner.OnBack(m_nRole);
                           },
                           [&](const CGame_Abort_Server&) { m_connection->ApplyGameAbort(); },
                           [&](const CNo_Server&) { End(false); },
                           [&](const CGame_End_Server&) { End(true); },
                           [&](const CPerson_Leave_Server& m) {
                               // Other persons leaving do not end this client.
                               if (m.m_nPersonId == ownId)
                                   End(true);
                           },
                       });
}

} // namespace load
