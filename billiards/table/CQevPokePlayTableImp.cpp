/*
 * The base play table routes received messages by group to its parts and holds the connection and
 * its flags. It also passes connection events on to the window side. Two CHandler instances are
 * made: one serves the table group and the other serves the billiards group, and the billiards one
 * drops live moves while the table is interrupted. The flags live in the connection's state when
 * there is a connection, otherwise in m_offlineState. SetSocket copies whichever set is current
 * into the new connection, so replacing the socket keeps them. OnEnded is reached only through
 * HeardEnd, which lets it run once whether SetEnded or the reporter gets there first.
 */
#include "billiards/table/CQevPokePlayTableImp.h"

#include "billiards/table/IChatPanel.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/TableCodes.h"

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;

// Offers the connection's received messages of one group to the table.
class CQevPokePlayTableImp::CHandler final : public IMessageHandler {
public:
    // The flag picks the group this handler serves: false for the table group, true for the
    // billiards group.
    CHandler(CQevPokePlayTableImp& table, bool billiards)
        : m_table(table), m_bBilliards(billiards) {}
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override {
        // The table handler leaves the group check to HandleTableMessage.
        if (!m_bBilliards)
            return m_table.HandleTableMessage(type, body);
        // False reports the message as not taken by this handler.
        if (GroupOf(type) != MessageGroup::Billiards)
            return false;
        // Until the recovery message has rebuilt the desk, live moves would
        // be played onto a position the desk does not have.
        if (m_table.IsInterrupted() && !IsRecovery(type))
            return true;
        return m_table.HandleBilliardsMessage(type, body);
    }

private:
    CQevPokePlayTableImp& m_table;
    bool m_bBilliards;
};

// Passes the connection's reports on to the window side, and lets the table
// hear when the connection itself ends it (it gave up reconnecting).
class CQevPokePlayTableImp::CReporter final : public IConnectionReporter {
public:
    explicit CReporter(CQevPokePlayTableImp& table) : m_table(table) {}
    void ShowTimedDialog(const std::string& text, int ms) override {
        m_table.m_ui.ShowTimedDialog(text, ms);
    }
    void ShowModalMessage(const std::string& text) override { m_table.m_ui.ShowModalMessage(text); }
    // When the connection has already marked the table ended, the table hears the end before the
    // window shows the text.
    void ShowEndMessage(const std::string& text) override {
        if (m_table.IsEnded())
            m_table.HeardEnd();
        m_table.m_ui.ShowEndMessage(text);
    }
    // Same end handling as above, ahead of the window closing the table.
    void CloseTable() override {
        if (m_table.IsEnded())
            m_table.HeardEnd();
        m_table.m_ui.CloseTable();
    }

private:
    CQevPokePlayTableImp& m_table;
};

CQevPokePlayTableImp::CQevPokePlayTableImp(CTableSettings& settings, ITableUi& ui)
    : m_settings(settings), m_ui(ui), m_persons(*this, settings, ui), m_exit(*this), m_magic(*this),
      m_end(*this), m_pTableHandler(std::make_unique<CHandler>(*this, false)),
      m_pBilliardsHandler(std::make_unique<CHandler>(*this, true)),
      m_pReporter(std::make_unique<CReporter>(*this)) {
    // Before any connection exists, the offline in-game flag follows whether the settings make
    // this person a player.
    m_offlineState.inGame = settings.m_bPlayer != 0;
}

// Unadvised so the socket no longer reaches a connection that is about to be destroyed.
CQevPokePlayTableImp::~CQevPokePlayTableImp() {
    if (m_pSocket && m_pConnection)
        m_pSocket->Unadvise(m_pConnection.get());
}

// ---- connection -------------------------------------------------------------------

void CQevPokePlayTableImp::SetSocket(platform::IQevSock& socket, IChatPanel* chat) {
    // The old connection is unadvised before it is replaced, so only one connection listens on a
    // socket.
    if (m_pSocket && m_pConnection)
        m_pSocket->Unadvise(m_pConnection.get());
    // The flags are carried over from the old connection or the offline state. For example, an
    // ended table stays ended after a new socket is handed in.
    const CConnectionState state = m_pConnection ? m_pConnection->State() : m_offlineState;
    m_pSocket = &socket;
    m_pChat = chat;
    m_pConnection = std::make_unique<CTableConnection>(socket, *m_pReporter);
    m_pConnection->State() = state;

    const CTableSettings& s = m_settings;
    CConnectionSettings cs;
    cs.address = s.m_sGameServerIp;
    cs.port = s.m_nGameServerPort;
    cs.useProxy = s.m_bUseProxy != 0;
    cs.proxyKind = s.m_nProxySockType;
    cs.proxyNeedsPassword = s.m_bProxyPassword != 0;
    cs.proxyAddress = s.m_sProxyIp;
    cs.proxyPort = s.m_nProxyPort;
    cs.proxyUser = s.m_sProxyUser;
    cs.proxyPassword = s.m_sProxyPassword;
    cs.review = IsReview();
    m_pConnection->SetSettings(cs);

    CTable_Login login;
    // Without an own person the login carries person id 0 and watch number 0.
    login.m_nPersonId = m_persons.Me() ? m_persons.Me()->id : 0;
    const CSeatMap seats = Seats();
    // The desk and seat sent at login are the server's numbering taken from the current seat map.
    login.m_nDeskNo = uint16_t(seats.MyServerDesk());
    login.m_nSeatNo = FieldOf(seats.MyServerSeat());
    login.m_nWatchNo = m_persons.Me() ? m_persons.Me()->watchno : int16_t(0);
    login.m_nServiceType = s.m_nServiceType;
    login.m_nGameType = s.m_nGameType;
    login.m_nSubType = s.m_nSubType;
    m_pConnection->SetLogin(login);
    // `chat` may be null, and it is passed as the chat handler as it stands.
    m_pConnection->SetHandlers(m_pTableHandler.get(), chat, m_pBilliardsHandler.get());
    // Advised last, so the connection is registered on the socket only once its settings, login
    // and handlers are all set.
    socket.Advise(m_pConnection.get());
}

void CQevPokePlayTableImp::Connect() {
    if (IsReview() || !m_pConnection)
        return;
    m_pConnection->Connect();
}

// ---- flags --------------------------------------------------------------------------

bool CQevPokePlayTableImp::IsEnded() const {
    // Each flag reads from the connection's state when there is a connection, otherwise from
    // m_offlineState.
    return m_pConnection ? m_pConnection->State().ended : m_offlineState.ended;
}
bool CQevPokePlayTableImp::IsInterrupted() const {
    return m_pConnection ? m_pConnection->State().interrupted : m_offlineState.interrupted;
}
bool CQevPokePlayTableImp::IsInGame() const {
    return m_pConnection ? m_pConnection->State().inGame : m_offlineState.inGame;
}
bool CQevPokePlayTableImp::CanRequestExit() const {
    const CConnectionState& s = m_pConnection ? m_pConnection->State() : m_offlineState;
    // Both conditions must hold: requests are allowed and the counter is still below the
    // connection's limit.
    return s.exitRequestAllowed && s.exitRequests < CTableConnection::kMaxExitRequests;
}
// Sets the flag in whichever state currently holds the flags, then runs the once-only end hook.
void CQevPokePlayTableImp::SetEnded() {
    (m_pConnection ? m_pConnection->State() : m_offlineState).ended = true;
    HeardEnd();
}
void CQevPokePlayTableImp::HeardEnd() {
    // The guard makes OnEnded run at most once, whether SetEnded or the reporter triggers it.
    if (m_bEndHeard)
        return;
    m_bEndHeard = true;
    OnEnded();
}
void CQevPokePlayTableImp::SetInterrupted(bool on) {
    (m_pConnection ? m_pConnection->State() : m_offlineState).interrupted = on;
}

void CQevPokePlayTableImp::Sound(const std::string& name) {
    if (m_bSoundOn)
        m_ui.PlayNamedSound(name);
}

// ---- persons, seats and locs --------------------------------------------------------

Seat CQevPokePlayTableImp::MySeatNo() const {
    // Seat 0 is used when there is no own person.
    return Seat(m_persons.Me() ? m_persons.Me()->seatno : int16_t(0));
}

CSeatMap CQevPokePlayTableImp::Seats() const {
    // Built fresh on each call from the current persons, so callers get the seats as they are at
    // that moment.
    return CSeatMap({SeatCount(), IsDoubleDesk()}, m_settings.m_nDeskNo, MySeatNo(),
                    m_persons.OccupiedSeats(), m_persons.PlayerSeats());
}

Seat CQevPokePlayTableImp::GetSeatNoFromLoc(Loc loc) const {
    const CSeatMap seats = Seats();
    // A loc off the table shows a modal message with the loc's value and returns Seat::None.
    if (!seats.IsLocOnTable(loc)) {
        m_ui.ShowModalMessage(texts::Fill(texts::InvalidLoc(), {std::to_string(loc.value)}));
        return Seat::None();
    }
    return seats.GetSeatNoFromLoc(loc);
}

void CQevPokePlayTableImp::PersonInfoForEveryLoc() {
    // Visits locs 0 to SeatCount()-1, so a four-seat table asks for locs 0, 1, 2 and 3.
    for (int16_t loc = 0; loc < SeatCount(); ++loc)
        PersonInfo(loc);
}

// ---- table messages ---------------------------------------------------------------

bool CQevPokePlayTableImp::HandleTableMessage(uint16_t type, std::span<const uint8_t> body) {
    // Messages of other groups return false here, so they are not taken.
    if (GroupOf(type) != MessageGroup::Table)
        return false;
    // Types with empty lambdas are received and deliberately ignored.
    const DispatchResult r = DispatchFromServer(
        type, body,
        Overloaded{
            [](const CDetect&) {},
            [this](const CPerson_State_Server& m) { m_end.OnPersonState(m); },
            [this](const CPerson_Leave_Server& m) { m_persons.OnPersonLeave(m.m_nPersonId); },
            [this](const CPerson_Offline_Server& m) { m_persons.PersonOffline(m.m_nPersonId); },
            [this](const CGame_Abort_Server& m) { m_end.OnGameAbort(m); },
            [this](const CExit_Request& m) { m_exit.ExitRequestReceived(m.m_nPersonId); },
            [](const CExit_Answer&) {},
            [this](const CGame_End_Server& m) { m_end.GameEnd(m.m_nPersonId, m.m_nReason); },
            [this](const CExit_Refused_Server& m) { m_exit.ExitRefused(m.m_nPersonId); },
            [this](const CNo_Server&) { m_end.EndWith(protocol::texts::CannotConnect()); },
            // The connection has taken the key already.
            [this](const CConnection_Key_Server&) { m_magic.OnConnectionSetUp(); },
            [this](const CMagic_Action& m) { m_magic.OnMagicAction(m); },
            [this](const CMagic_Action_Failed_Server& m) { m_magic.OnMagicFailed(m); },
            [this](const CReferee_List_Server& m) { m_persons.OnRefereeList(m); },
            [this](const CReferee_Arrive_Server& m) { m_persons.OnRefereeArrive(m); },
            [this](const CReferee_Leave_Server& m) { m_persons.OnRefereeLeave(m.m_nRefereeId); },
            [this](const CPlay_Time_Server& m) { m_persons.OnPlayTime(m); },
            [this](const CPerson_List_Server& m) { m_persons.OnPersonList(m); },
            [this](const CWatcher_Arrive_Server& m) { m_persons.OnWatcherArrive(m); },
            [this](const CAvatar_List_Server& m) { m_magic.OnAvatarList(m); },
            [](const CAvatar_Item_Server&) {},
        });
    // A body too short for its layout is taken and dropped: nobody else
    // could read it either.
    return r == DispatchResult::Taken || r == DispatchResult::Malformed;
}

// ---- leaving ----------------------------------------------------------------------

void CQevPokePlayTableImp::LeaveTable() {
    // With a connection, leaving is handed to it, and the socket and window are not touched here.
    if (m_pConnection) {
        m_pConnection->LeaveTable();
        return;
    }
    // Without a connection, the socket is closed if there is one and the window is closed
    // directly.
    if (m_pSocket)
        m_pSocket->Close();
    m_ui.CloseTable();
}

} // namespace billiards
