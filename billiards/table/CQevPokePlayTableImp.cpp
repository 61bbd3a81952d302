#include "billiards/table/CQevPokePlayTableImp.h"

#include "billiards/avatar/HallFolder.h"
#include "billiards/avatar/MagicNotice.h"
#include "billiards/table/IChatPanel.h"
#include "billiards/table/ITableExtras.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;

namespace {

std::string_view nick(const TablePerson& p) {
    return platform::gbk::fieldText(p.nickname);
}
std::string_view user(const TablePerson& p) {
    return platform::gbk::fieldText(p.username);
}

// The persons the hall and the server describe: a watcher stays one, any
// other state sits at the table.
int16_t tableStatus(int16_t status) {
    return status == PS::Watcher ? PS::Watcher : PS::AtSeat;
}

} // namespace

// Offers the connection's received messages of one group to the table.
class CQevPokePlayTableImp::CHandler final : public IMessageHandler {
public:
    CHandler(CQevPokePlayTableImp& table, bool billiards)
        : m_table(table), m_bBilliards(billiards) {}
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override {
        if (!m_bBilliards)
            return m_table.HandleTableMessage(type, body);
        if (GroupOf(type) != MessageGroup::Billiards)
            return false;
        // Until the recovery message has rebuilt the desk, live moves would
        // be played onto a position the desk does not have.
        const bool recovery = type >= msg::Recover_Idle && type <= msg::Recover_Moving;
        if (m_table.IsInterrupted() && !recovery)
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
    void ShowEndMessage(const std::string& text) override {
        if (m_table.IsEnded())
            m_table.heardEnd();
        m_table.m_ui.ShowEndMessage(text);
    }
    void CloseTable() override {
        if (m_table.IsEnded())
            m_table.heardEnd();
        m_table.m_ui.CloseTable();
    }

private:
    CQevPokePlayTableImp& m_table;
};

CQevPokePlayTableImp::CQevPokePlayTableImp(CTableSettings& settings, ITableUi& ui)
    : m_settings(settings), m_ui(ui), m_pTableHandler(std::make_unique<CHandler>(*this, false)),
      m_pBilliardsHandler(std::make_unique<CHandler>(*this, true)),
      m_pReporter(std::make_unique<CReporter>(*this)) {
    m_offlineState.inGame = settings.m_bPlayer != 0;
}

CQevPokePlayTableImp::~CQevPokePlayTableImp() {
    if (m_pSocket && m_pConnection)
        m_pSocket->Unadvise(m_pConnection.get());
}

// ---- connection -------------------------------------------------------------------

void CQevPokePlayTableImp::SetSocket(platform::IQevSock& socket, IChatPanel* chat) {
    if (m_pSocket && m_pConnection)
        m_pSocket->Unadvise(m_pConnection.get());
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
    login.m_nPersonId = Me() ? Me()->id : 0;
    login.m_nDeskNo = uint16_t(ServerDeskOf(s.m_nDeskNo, MySeatNo()));
    login.m_nSeatNo = MyServerSeat();
    login.m_nWatchNo = Me() ? Me()->watchno : int16_t(0);
    login.m_nServiceType = s.m_nServiceType;
    login.m_nGameType = s.m_nGameType;
    login.m_nSubType = s.m_nSubType;
    m_pConnection->SetLogin(login);
    m_pConnection->SetHandlers(m_pTableHandler.get(), chat, m_pBilliardsHandler.get());
    socket.Advise(m_pConnection.get());
}

void CQevPokePlayTableImp::Connect() {
    if (IsReview() || !m_pConnection)
        return;
    m_pConnection->Connect();
}

// ---- flags --------------------------------------------------------------------------

bool CQevPokePlayTableImp::IsEnded() const {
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
    return s.exitRequestAllowed && s.exitRequests < CTableConnection::kMaxExitRequests;
}
void CQevPokePlayTableImp::SetEnded() {
    (m_pConnection ? m_pConnection->State() : m_offlineState).ended = true;
    heardEnd();
}
void CQevPokePlayTableImp::heardEnd() {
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

int16_t CQevPokePlayTableImp::MySeatNo() const {
    return Me() ? Me()->seatno : int16_t(0);
}

bool CQevPokePlayTableImp::isMe(uint32_t personId) const {
    return Me() && Me()->id == personId;
}

TablePerson* CQevPokePlayTableImp::PersonById(uint32_t id) const {
    return m_settings.m_Persons.FindFirstById(id);
}

TablePerson* CQevPokePlayTableImp::PlayerAtSeat(int16_t seat, int16_t state) const {
    return PersonAt(m_settings.m_nDeskNo, seat, state);
}

TablePerson* CQevPokePlayTableImp::PersonAt(int16_t desk, int16_t seat, int16_t state) const {
    return m_settings.FindPersonAt(desk, seat, state);
}

int16_t CQevPokePlayTableImp::GetLocFromSeatNo(int16_t seat) const {
    const int16_t mine = MySeatNo();
    const int count = SeatCount();
    if (seat == mine || count <= 0)
        return 0;
    const CPersonList& persons = m_settings.m_Persons;
    int16_t loc = 0;
    for (int step = 1; step < count; ++step) {
        const int s = ((mine + step) % count + count) % count;
        for (std::size_t i = 0; i < persons.size(); ++i)
            if (persons[i].seatno == s) {
                ++loc;
                break;
            }
        if (s == seat)
            break;
    }
    return loc;
}

int16_t CQevPokePlayTableImp::GetSeatNoFromLoc(int16_t loc) const {
    const int count = SeatCount();
    if (loc < 0 || loc >= count) {
        m_ui.ShowModalMessage(texts::Fill(texts::InvalidLoc(), {std::to_string(loc)}));
        return -1;
    }
    const int16_t mine = MySeatNo();
    if (loc == 0)
        return mine;
    if (count < 2)
        return -1;
    int found = 0;
    for (int step = 1; step < count; ++step) {
        const auto s = int16_t(((mine + step) % count + count) % count);
        if (PlayerAtSeat(s, PS::AtSeat) && ++found == loc)
            return s;
    }
    return -1;
}

int16_t CQevPokePlayTableImp::ServerDeskOf(int16_t desk, int16_t seat) const {
    if (desk < 0 || seat < 0)
        return -1;
    return IsDoubleDesk() ? int16_t(desk / 2) : desk;
}

int16_t CQevPokePlayTableImp::ServerSeatOf(int16_t desk, int16_t seat) const {
    if (desk < 0 || seat < 0)
        return -1;
    return IsDoubleDesk() && desk % 2 == 1 ? int16_t(seat + SeatCount()) : seat;
}

int16_t CQevPokePlayTableImp::LocalSeatOf(int16_t desk, int16_t seat) const {
    if (desk < 0 || seat < 0)
        return -1;
    return IsDoubleDesk() && seat >= SeatCount() ? int16_t(seat - SeatCount()) : seat;
}

uint16_t CQevPokePlayTableImp::MyServerSeat() const {
    return uint16_t(ServerSeatOf(m_settings.m_nDeskNo, MySeatNo()));
}

void CQevPokePlayTableImp::PersonInfoForEveryLoc() {
    for (int16_t loc = 0; loc < SeatCount(); ++loc)
        PersonInfo(loc);
}

TablePerson* CQevPokePlayTableImp::upsert(const TablePerson& p) {
    if (TablePerson* known = PersonById(p.id)) {
        *known = p;
        return known;
    }
    return m_settings.m_Persons.AddRecord(p);
}

// ---- table messages ---------------------------------------------------------------

bool CQevPokePlayTableImp::HandleTableMessage(uint16_t type, std::span<const uint8_t> body) {
    if (GroupOf(type) != MessageGroup::Table)
        return false;
    const DispatchResult r = DispatchFromServer(
        type, body,
        Overloaded{
            [](const CDetect&) {},
            [this](const CPerson_State_Server& m) { onPersonState(m); },
            [this](const CPerson_Leave_Server& m) { onPersonLeave(m.m_nPersonId); },
            [this](const CPerson_Offline_Server& m) { PersonOffline(m.m_nPersonId); },
            [this](const CGame_Abort_Server& m) { onGameAbort(m); },
            [this](const CExit_Request& m) { ExitRequestReceived(m.m_nPersonId); },
            [](const CExit_Answer&) {},
            [this](const CGame_End_Server& m) { GameEnd(m.m_nPersonId, m.m_nReason); },
            [this](const CExit_Refused_Server& m) {
                if (isMe(m.m_nPersonId))
                    m_ui.ShowTimedDialog(texts::FinishFirst(), kRefusedMs);
            },
            [this](const CNo_Server&) { endWith(protocol::texts::CannotConnect()); },
            // The connection has taken the key already.
            [this](const CConnection_Key_Server&) { onConnectionSetUp(); },
            [this](const CMagic_Action& m) { onMagicAction(m); },
            [this](const CMagic_Action_Failed_Server& m) { onMagicFailed(m); },
            [this](const CReferee_List_Server& m) { onRefereeList(m); },
            [this](const CReferee_Arrive_Server& m) { onRefereeArrive(m); },
            [this](const CReferee_Leave_Server& m) { onRefereeLeave(m.m_nRefereeId); },
            [this](const CPlay_Time_Server& m) { onPlayTime(m); },
            [this](const CPerson_List_Server& m) { onPersonList(m); },
            [this](const CWatcher_Arrive_Server& m) { onWatcherArrive(m); },
            [this](const CAvatar_List_Server& m) { onAvatarList(m); },
            [](const CAvatar_Item_Server&) {},
        });
    // A body too short for its layout is taken and dropped: nobody else
    // could read it either.
    return r == DispatchResult::Taken || r == DispatchResult::Malformed;
}

void CQevPokePlayTableImp::onPersonState(const CPerson_State_Server& m) {
    const bool me = isMe(m.m_nPersonId);
    if (m_pConnection)
        m_pConnection->ApplyPersonState(m, me);
    if (EndsGame(m.m_nEndFlag)) {
        NetworkFailureState(0);
        return;
    }
    const int16_t state = m.m_nState;
    if (state >= PS::Watching && state <= PS::AtSeatToo)
        m_ui.CloseConnectingDialog();
    if (state == PS::Back) {
        if (me) {
            NetworkFailureState(2);
        } else {
            Sound("IDW_ONLINE");
            m_ui.CloseConnectingDialog();
        }
    }
    if (state != PS::Watching && state != PS::Watcher)
        if (const TablePerson* p = PersonById(m.m_nPersonId))
            m_ui.AddSystemLine(texts::Fill(texts::EntersTable(), {nick(*p), user(*p)}));
}

std::string CQevPokePlayTableImp::watcherText(const TablePerson& p, const char* kind) const {
    const bool leaves = std::string_view(kind) == "leaves";
    if (const TablePerson* player = PlayerAtSeat(p.seatno, PS::AtSeat))
        return texts::Fill(leaves ? texts::WatcherOfLeaves() : texts::WatcherOfEnters(),
                           {nick(p), user(p), nick(*player)});
    return texts::Fill(leaves ? texts::WatcherLeaves() : texts::WatcherEnters(),
                       {nick(p), user(p)});
}

void CQevPokePlayTableImp::onPersonLeave(uint32_t personId) {
    if (isMe(personId)) {
        SetEnded();
        LeaveTable();
        return;
    }
    const TablePerson* p = PersonById(personId);
    if (!p)
        return;
    m_ui.RemovePerson(personId);
    m_ui.AddSystemLine(watcherText(*p, "leaves"));
    m_settings.m_Persons.Remove(personId);
}

void CQevPokePlayTableImp::onGameAbort(const CGame_Abort_Server& m) {
    if (m_pConnection)
        m_pConnection->ApplyGameAbort();
    if (IsInterrupted())
        return;
    if (m.m_nMode != AbortMode::StartupFailed) {
        NetworkFailureState(m.m_nMode);
        return;
    }
    const TablePerson* p = PersonById(m.m_nPersonId);
    std::string text;
    if (m.m_nKind == AbortKind::PlayerLeft)
        text = p ? texts::Fill(texts::PlayerQuit(), {nick(*p), user(*p)}) : texts::SomebodyQuit();
    else
        text = p ? texts::Fill(texts::PlayerNotConnected(), {nick(*p), user(*p)})
                 : texts::SomebodyNotConnected();
    endWith(text);
}

void CQevPokePlayTableImp::endWith(const std::string& text) {
    SetEnded();
    m_ui.ShowEndMessage(text);
}

void CQevPokePlayTableImp::NetworkFailureState(int16_t mode) {
    m_ui.CloseConnectingDialog();
    if (mode == 0)
        endWith(texts::NetworkGameOver());
    else if (mode == AbortMode::Interrupted)
        SetInterrupted(true);
}

void CQevPokePlayTableImp::PersonOffline(uint32_t personId) {
    const TablePerson* p = PersonById(personId);
    if (!p)
        return;
    Sound("IDW_OFFLINE");
    m_ui.AddSystemLine(texts::Fill(texts::Offline(), {nick(*p), user(*p)}));
}

std::string CQevPokePlayTableImp::ReasonText(int16_t reason, const std::string& userName,
                                             const std::string& nickname) {
    return texts::Reason(reason, userName, nickname);
}

void CQevPokePlayTableImp::GameEnd(int32_t personId, int16_t reason) {
    const TablePerson* p = personId > 0 ? PersonById(uint32_t(personId)) : nullptr;
    auto closeDown = [this] {
        SetEnded();
        if (m_pSocket)
            m_pSocket->Close();
    };
    if (p && p->status == PS::AtSeat) {
        const std::string text = texts::Reason(reason, user(*p), nick(*p));
        closeDown();
        if (m_pConnection) {
            m_pConnection->Timers().KillTimer(CTableConnection::kKeepAliveTimer);
            m_pConnection->Timers().KillTimer(CTableConnection::kReceiveWatchdogTimer);
        }
        m_ui.ShowEndMessage(text);
    } else if (p && isMe(p->id)) {
        LeaveTable();
    } else if (p) {
        m_ui.AddSystemLine(texts::Fill(texts::Leaves(), {nick(*p), user(*p)}));
        m_ui.RemovePerson(p->id);
        m_settings.m_Persons.Remove(p->id);
    } else {
        closeDown();
        m_ui.ShowEndMessage(personId > 0
                                ? texts::Fill(texts::ForcedQuitId(), {std::to_string(personId)})
                                : texts::ReasonWithoutPerson(reason));
    }
}

void CQevPokePlayTableImp::ExitRequestReceived(uint32_t personId) {
    if (isMe(personId) && IsInGame())
        return;
    const TablePerson* p = PersonById(personId);
    if (!p)
        return;
    m_ui.OpenExitAnswerDialog(
        texts::Fill(texts::AsksToLeave(), {nick(*p), user(*p)}), kExitAnswerMs,
        [this, personId](bool agreed) { answerExitRequest(personId, agreed); });
}

void CQevPokePlayTableImp::answerExitRequest(uint32_t askerId, bool agreed) {
    // The asker may have gone while the dialog was open.
    const TablePerson* asker = PersonById(askerId);
    if (!asker || !Me())
        return;
    CExit_Answer m;
    m.m_nPersonId = Me()->id;
    m.m_nSeatNo = int16_t(MyServerSeat());
    m.m_nAskerId = askerId;
    m.m_nAskerSeatNo = ServerSeatOf(asker->deskno, asker->seatno);
    m.m_nAnswer = agreed ? 0 : 1;
    Send(m);
}

void CQevPokePlayTableImp::onPersonList(const CPerson_List_Server& m) {
    for (const CPersonRecord& r : m.m_Persons) {
        TablePerson* p = PersonById(r.m_Person.id);
        const bool added = !p;
        if (added)
            p = m_settings.m_Persons.AddRecord(r.MakePerson(m_nHeadIconCount));
        else
            r.ApplyTo(*p, m_nHeadIconCount);
        if (!p)
            continue;
        const int16_t desk = p->deskno;
        p->deskno = m_settings.m_nDeskNo;
        p->seatno = LocalSeatOf(desk, p->seatno);
        p->status = tableStatus(p->status);
        if (added)
            m_ui.AddPerson(*p);
    }
    PersonInfoForEveryLoc();
}

void CQevPokePlayTableImp::onWatcherArrive(const CWatcher_Arrive_Server& m) {
    if (PersonById(m.m_Person.m_Person.id))
        return;
    TablePerson* p = m_settings.m_Persons.AddRecord(m.m_Person.MakePerson(m_nHeadIconCount));
    if (!p)
        return;
    p->status = PS::Watcher;
    p->seatno = LocalSeatOf(p->deskno, p->seatno);
    p->deskno = m_settings.m_nDeskNo;
    m_ui.AddPerson(*p);
    m_ui.AddSystemLine(watcherText(*p, "enters"));
}

void CQevPokePlayTableImp::onAvatarList(const CAvatar_List_Server& m) {
    if (m_Avatars.AddFromAvatarList(
            m.m_Avatars, [this](uint32_t id) -> const TablePerson* { return PersonById(id); }))
        DistributeAvatars();
}

void CQevPokePlayTableImp::onRefereeList(const CReferee_List_Server& m) {
    for (const CRefereeRecord& r : m.m_Referees)
        upsert(r.ToTablePerson());
    PersonInfoForEveryLoc();
}

void CQevPokePlayTableImp::onRefereeArrive(const CReferee_Arrive_Server& m) {
    TablePerson* p = upsert(m.m_Referee.ToTablePerson());
    if (p)
        m_ui.AddPerson(*p);
    m_ui.AddSystemLine(texts::RefereeEnters());
}

void CQevPokePlayTableImp::onRefereeLeave(uint32_t refereeId) {
    if (isMe(refereeId)) {
        SetEnded();
        LeaveTable();
        return;
    }
    if (!PersonById(refereeId))
        return;
    m_ui.RemovePerson(refereeId);
    m_settings.m_Persons.Remove(refereeId);
    m_ui.AddSystemLine(texts::RefereeLeaves());
}

void CQevPokePlayTableImp::onPlayTime(const CPlay_Time_Server& m) {
    if (m.m_nKind != 1 && m.m_nKind != 2)
        return;
    const TablePerson* p =
        PlayerAtSeat(LocalSeatOf(m_settings.m_nDeskNo, int16_t(m.m_nSeatNo)), PS::AtSeat);
    if (!p)
        return;
    m_ui.AddNotice(texts::Fill(m.m_nKind == 1 ? texts::ThreeHours() : texts::FiveHours(),
                               {nick(*p), user(*p)}));
}

void CQevPokePlayTableImp::onMagicFailed(const CMagic_Action_Failed_Server& m) {
    if (isMe(m.m_nPersonId))
        m_ui.ShowTimedDialog(texts::MagicFailed(m.m_nKind), kRefusedMs);
}

// ---- leaving ----------------------------------------------------------------------

void CQevPokePlayTableImp::RequestExit() {
    if (!IsInGame()) {
        ExitGame(false);
        return;
    }
    if (!m_pConnection || !Me())
        return;
    CExit_Request m;
    m.m_nPersonId = Me()->id;
    m.m_nSeatNo = MyServerSeat();
    m.m_nValue = 1;
    m_pConnection->RequestExit(m);
}

void CQevPokePlayTableImp::ExitGame(bool force) {
    if (!Me())
        return;
    if (IsInGame()) {
        CExit_Game m;
        m.m_nPersonId = Me()->id;
        m.m_nSeatNo = MyServerSeat();
        m.m_nForce = force ? 1 : 0;
        Send(m);
    } else {
        CExit_Watch m;
        m.m_nPersonId = Me()->id;
        m.m_nSeatNo = MyServerSeat();
        m.m_nWatchNo = Me()->watchno;
        m.m_nValue = 0;
        Send(m);
    }
}

void CQevPokePlayTableImp::LeaveSeat() {
    if (!Me())
        return;
    CLeave_Seat m;
    m.m_nPersonId = Me()->id;
    m.m_nSeatNo = MyServerSeat();
    Send(m);
}

void CQevPokePlayTableImp::LeaveTable() {
    if (m_pConnection) {
        m_pConnection->LeaveTable();
        return;
    }
    if (m_pSocket)
        m_pSocket->Close();
    m_ui.CloseTable();
}

bool CQevPokePlayTableImp::LeaveWithoutAsking() {
    const bool player = m_settings.m_bPlayer != 0;
    if (player && !HasStartedHand())
        LeaveSeat();
    else if (!player || !IsGameRunning())
        ExitGame(false);
    else
        return false;
    m_bLeaving = true;
    return true;
}

bool CQevPokePlayTableImp::DecideExit(bool appClosing) {
    if (appClosing || IsReview() || m_bLeaving || IsEnded())
        return true;
    if (LeaveWithoutAsking())
        return true;
    const ExitChoice choice = m_ui.ShowExitDialog(CanRequestExit());
    if (choice == ExitChoice::Cancel)
        return false;
    // The game may have ended while the dialog was open: then there is
    // nothing to ask the others about and the table simply closes.
    if (IsEnded() || LeaveWithoutAsking())
        return true;
    if (choice == ExitChoice::Force) {
        if (!m_ui.AskConsent(texts::ForceConsent(), kConsentMs))
            return false;
        ExitGame(true);
        m_bLeaving = true;
        return true;
    }
    // The table stays open while the others decide.
    if (m_ui.AskConsent(texts::RequestConsent(), kConsentMs))
        RequestExit();
    return false;
}

void CQevPokePlayTableImp::ExitCommand() {
    if (DecideExit(false))
        m_ui.CloseTable();
}

// ---- avatars and magic actions -------------------------------------------------------

void CQevPokePlayTableImp::SetMagicActions(IMagicActions* actions) {
    if (m_pMagic && m_pMagic != actions)
        m_pMagic->SetTable(nullptr);
    m_pMagic = actions;
    if (m_pMagic)
        m_pMagic->SetTable(this);
}

void CQevPokePlayTableImp::InitCatalogues() {
    const std::string hall = avatar::hallFolderOf(m_settings.m_sDllFileName);
    m_Actions.Init(hall);
    m_Avatars.Init(hall);
}

std::vector<const TablePerson*> CQevPokePlayTableImp::personPointers() const {
    std::vector<const TablePerson*> persons;
    const CPersonList& list = m_settings.m_Persons;
    persons.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        persons.push_back(&list[i]);
    return persons;
}

void CQevPokePlayTableImp::onConnectionSetUp() {
    if (IsReview())
        return;
    m_Avatars.AddForConnection(personPointers());
    DistributeAvatars();
}

void CQevPokePlayTableImp::DistributeAvatars() {
    m_Avatars.Distribute(personPointers(),
                         [this](const TablePerson& p, const board::CAvact_Adv_Item& item) {
                             setAvatar(p.seatno, item);
                         });
}

void CQevPokePlayTableImp::setAvatar(int16_t seat, const board::CAvact_Adv_Item& item) {
    const TablePerson* p = PersonAt(m_settings.m_nDeskNo, seat, PS::AtSeat);
    const int16_t loc = seat == MySeatNo() ? 0 : 1;
    TablePerson& shown = m_BoardPersons[std::size_t(loc)];
    if (p)
        shown = *p;
    if (m_pShowBoard)
        m_pShowBoard->SetAvactItem(loc, p ? &shown : nullptr, &item);
}

void CQevPokePlayTableImp::onMagicAction(const CMagic_Action& m) {
    const avatar::CActionItem* action = m_Actions.Find(m.m_nKind, int32_t(m.m_nItemId));
    // An action this hall does not know is neither played nor announced.
    if (!action)
        return;
    const std::string text(platform::gbk::fieldText(m.m_sText).substr(
        0, std::size_t(std::max<int16_t>(m.m_nTextLength, 0))));
    ShowMagicAction(m.m_nSenderId, m.m_nTargetId, *action, text);
    const TablePerson* sender = m.m_nSenderId > 0 ? PersonById(m.m_nSenderId) : nullptr;
    const TablePerson* target = m.m_nTargetId >= 1 ? PersonById(uint32_t(m.m_nTargetId)) : nullptr;
    if (!sender)
        return;
    m_ui.AddMagicNotice(avatar::magicNotice(*action, *sender, target, text));
}

void CQevPokePlayTableImp::ShowMagicAction(uint32_t senderId, int32_t targetId,
                                           const avatar::CActionItem& action,
                                           const std::string& text) {
    const TablePerson* sender = PersonById(senderId);
    const TablePerson* target = targetId >= 0 ? PersonById(uint32_t(targetId)) : nullptr;
    const int loc = avatar::magicActionLoc(sender, target, targetId,
                                           [this](int16_t seat) { return GetLocFromSeatNo(seat); });
    PlayMagicAt(loc, action, text);
}

void CQevPokePlayTableImp::PreviewMagicAction(int32_t targetId, const avatar::CActionItem& action,
                                              const std::string& text) {
    if (targetId != -1 && (targetId < 0 || !PersonById(uint32_t(targetId))))
        return;
    PlayMagicAt(0, action, text);
}

const TablePerson* CQevPokePlayTableImp::LastPickedPerson() const {
    return m_nPickedPerson ? PersonById(*m_nPickedPerson) : nullptr;
}

void CQevPokePlayTableImp::PlayMagicAt(int loc, const avatar::CActionItem& action,
                                       const std::string& text) {
    if (m_pMagic)
        m_pMagic->PlayAt(loc, action, text);
}

void CQevPokePlayTableImp::SendMagicAction(int32_t targetId, int16_t value,
                                           const avatar::CActionItem& action,
                                           const std::string& text) {
    if (!IsGameStarted() || !Me())
        return;
    if (m_pMagic)
        m_pMagic->HideActionWindow();
    CMagic_Action m;
    m.m_nSeatNo = MyServerSeat();
    m.m_nKind = action.m_nKind;
    m.m_nItemId = uint32_t(action.m_nID);
    m.m_nToAll = targetId == -1 ? 1 : 0;
    m.m_nSenderId = Me()->id;
    m.m_nTargetId = targetId;
    m.m_nValue = value;
    m.SetText(text);
    Send(m);
}

} // namespace billiards
