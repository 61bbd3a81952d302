/*
 * Makes the billiards desk through the desk provider, sets it up and keeps it placed in the table
 * window, then turns each billiards message from the server into desk calls. Create runs the
 * type-library check and desk creation before InitTable; every later call tests m_pDesk or is
 * reached only after HandleBilliardsMessage has tested it. Incoming messages go to the game
 * recorder first, then to the desk, and the game and hand flags change as they pass. Recovery
 * snapshots go to CBilliardRecovery, and the review player moves the desk by replaying messages
 * through the same handler.
 */
#include "billiards/table/CBilliardImp.h"

#include "billiards/table/CGameRecorder.h"
#include "billiards/table/CReviewPlayer.h"
#include "billiards/table/RecordFeed.h"
#include "billiards/table/IChatPanel.h"
#include "billiards/table/ReviewTexts.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/RecordMessages.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

#include <algorithm>

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;
namespace DS = desk::DeskStatus;

namespace {

// The ball count given to the desk when a hand starts and when a shot ends, the same in every
// hand.
constexpr int16_t kBalls = 16;

} // namespace

CBilliardImp::CBilliardImp(CTableSettings& settings, ITableUi& ui, IDeskProvider& desks)
    : CQevPokePlayTableImp(settings, ui), m_desks(desks) {}

CBilliardImp::~CBilliardImp() {
    // The review player is destroyed while the relay is still advised on the desk; Unadvise comes
    // after it.
    m_pReview.reset();
    // The desk is null when CreateTable failed, and then no relay was advised.
    if (m_pDesk)
        m_pDesk->Unadvise(&m_Relay);
}

// ---- creating the table -----------------------------------------------------------

bool CBilliardImp::Create() {
    if (!IsReview())
        Ui().OpenConnectingDialog(texts::Connecting(), kConnectingMs);
    // On failure InitTable and the catalogues are skipped, so the table keeps no desk.
    if (!CreateTable())
        return false;
    InitTable();
    Magic().InitCatalogues();
    return true;
}

bool CBilliardImp::CreateTable() {
    // Set before the checks, so Resize moves the host even when no desk could be made.
    m_bHostMade = true;
    if (!m_desks.HasTypeLibrary(desk::kDeskTypeLibId, desk::kDeskTypeLibMajor,
                                desk::kDeskTypeLibMinor)) {
        Ui().ShowModalMessage(texts::WrongComponentVersion());
        return false;
    }
    // A failed creation returns false with no message of its own.
    m_pDesk = m_desks.CreateDesk(desk::kDeskClassId, desk::kDeskWindowName);
    if (!m_pDesk)
        return false;
    // From here on the desk's events reach the relay, which sends them as this seat's messages.
    m_pDesk->Advise(&m_Relay);
    return true;
}

void CBilliardImp::InitTable() {
    if (!m_pDesk)
        return;
    const std::string dir = m_desks.ResourceDir();
    m_pDesk->SetResourceDir(dir.c_str());
    // Reads m_Defaults, so SetTableDefaults must come before Create for any size other than 624 by
    // 468.
    m_pDesk->InitTable(nullptr, 0, m_Defaults.width, m_Defaults.height, m_Defaults.bkcolor);
    m_pDesk->SetSubtype(Settings().m_nSubType);
    // Both locs are asked; a loc whose seat has nobody AtSeat is skipped inside PersonInfo.
    PersonInfo(0);
    PersonInfo(1);
    // Settings that mark no player give the desk watch style 1.
    if (Settings().m_bPlayer == 0)
        m_pDesk->SetWatchStyle(1);
    m_desks.ShowSetupButton();
}

void CBilliardImp::PersonInfo(int16_t loc) {
    if (!m_pDesk)
        return;
    // The loc goes through the seat map, so loc 0 names whatever seat the table counts as its own.
    const Seat seat = GetSeatNoFromLoc(Loc(loc));
    const TablePerson* p = TablePersons().PlayerAtSeat(seat, PS::AtSeat);
    if (!p)
        return;
    // The desk copies the name during the call.
    const std::string name(platform::gbk::fieldText(p->nickname));
    const desk::PersonInfo info{name.c_str(), 0, 0};
    m_pDesk->SetPersonInfo(loc, &info);
}

void CBilliardImp::Resize(int x, int y, int width, int height) {
    if (!m_bHostMade)
        return;
    m_desks.MoveHost(x, y, width, height);
    if (m_pDesk) {
        // These start at the defaults, which stand if GetTableSize does not overwrite them.
        int16_t w = m_Defaults.width;
        int16_t h = m_Defaults.height;
        m_pDesk->GetTableSize(&w, &h);
        // In an 800 by 600 window a 624 by 468 desk gets left 88 and top 66, and MoveDesk receives
        // the corners (88, 66, 712, 534). In a 600-wide window left is -12, so the desk goes to
        // the small-window place instead.
        const int left = (width - w) / 2;
        const int top = (height - h) / 2;
        if (left < 0 || top < 0)
            m_desks.MoveDesk(0, kSmallWindowTop, w, h + kSmallWindowTop);
        else
            m_desks.MoveDesk(left, top, left + w, top + h);
    }
    // The desk position comes from width and height alone; x and y go only to the host.
    m_desks.PlaceSetupButton(width);
}

void CBilliardImp::ChatLine(int item, int flag, const std::string& text) {
    // For example, forbidtype 0x8001 has the ban bit and refuses the line; with no own person the
    // line goes on.
    if (TablePersons().Me() && (TablePersons().Me()->forbidtype & kChatBanBit)) {
        Sound("IDW_FAIL");
        Ui().ShowTimedDialog(texts::ChatBanned(), kChatBannedMs);
        return;
    }
    // Without a chat panel the line is dropped with no notice.
    if (Chat())
        Chat()->SendLine(item, flag, text);
}

// ---- the record of the games --------------------------------------------------------

void CBilliardImp::SetRecordsFolder(const QString& folder) {
    // Dropping the recorder makes every later RecordReport and recorder feed do nothing.
    if (IsReview() || folder.isEmpty()) {
        m_pRecorder.reset();
        return;
    }
    // The desk number is cut to 16 bits before widening, so -1 gives 65535.
    m_pRecorder = std::make_unique<CGameRecorder>(folder, uint32_t(uint16_t(Settings().m_nDeskNo)),
                                                  MySeatNo().value);
}

void CBilliardImp::RecordReport(const gamerecord::Report& report) {
    if (m_pRecorder)
        m_pRecorder->Report(report);
}

// ---- hand review -------------------------------------------------------------------

bool CBilliardImp::LoadReview() {
    // Cleared first, so Review() is null after any failed load.
    m_pReview.reset();
    // Without a record named there is nothing to show, nor to complain of.
    if (!m_pDesk || Settings().m_sReviewFileName.empty())
        return false;
    // A path from the hall is in the file system's own bytes, as its other paths.
    gamerecord::ReadResult read =
        gamerecord::ReadFile(std::filesystem::path(Settings().m_sReviewFileName));
    if (!read.Ok()) {
        // Nothing else will come to this table: the notice stays until the
        // player closes it, and closing it closes the table.
        Ui().ShowEndMessage(review::CannotOpen(Settings().m_sReviewFileName, read.error));
        return false;
    }
    // The record moves into the player, and Start shows its first hand.
    m_pReview = std::make_unique<CReviewPlayer>(*this, std::move(*read.record));
    m_pReview->Start();
    return true;
}

// ---- desk events to messages ------------------------------------------------------

uint16_t CBilliardImp::MySeatWire() const {
    // The own seat in wire form; every message the table or relay sends is stamped with it.
    return WireOf(MySeatNo()).value;
}

void CBilliardImp::AgreeStart() {
    // The server answers with CAgree_Start, which OnAgreeStart turns into a dealt mark, or into
    // the version failure.
    CAgree_Start m;
    m.m_nSeatNo = MySeatWire();
    m.m_nVersion = kClientVersion;
    Send(m);
}

// ---- messages to desk calls -------------------------------------------------------

int16_t CBilliardImp::LocOfWire(uint16_t seatWire) const {
    // Wire seat to seat to loc; loc 0 is the one ownEcho treats as the table's own.
    return Seats().GetLocFromSeatNo(SeatOf(WireSeat(seatWire))).value;
}

void CBilliardImp::ColourCall(uint16_t mono, uint16_t hua) {
    // The own seat on solids gives colour 0 and on stripes colour 1; a seat on neither leaves the
    // desk's colour unchanged.
    const uint16_t mine = MySeatWire();
    if (mono == mine)
        m_pDesk->SetMyColor(0);
    else if (hua == mine)
        m_pDesk->SetMyColor(1);
}

// The recorder sees every message, with or without a desk, before the desk is moved.
bool CBilliardImp::HandleBilliardsMessage(uint16_t type, std::span<const uint8_t> body) {
    // Without a desk there is nothing to show a move on; the messages are
    // still taken so that nobody else reads them.
    if (m_pRecorder)
        FeedRecorder(*m_pRecorder, TablePersons().Pointers(), type, body);
    if (!m_pDesk)
        return true;
    desk::IDesk& d = *m_pDesk;
    const bool player = Settings().m_bPlayer != 0;
    // A player's own turns and ball-in-hand moves come back from the server after the desk made
    // them, so they are not shown twice; a watcher's table shows every loc.
    auto ownEcho = [&](int16_t loc) { return loc == 0 && player; };
    DispatchFromServer(
        type, body,
        Overloaded{
            [&](const CGame_Start_Server&) {
                // A new game clears any hand in progress.
                d.StartGame();
                m_bGameStarted = true;
                m_bHandInProgress = false;
            },
            [&](const CAgree_Start& m) { OnAgreeStart(m); },
            [&](const COneHand_Start_Server& m) { OnOneHandStart(m); },
            [&](const CTurn_InStart& m) {
                d.SetStatus(DS::BreakAiming);
                const int16_t loc = LocOfWire(m.m_nSeatNo);
                if (!ownEcho(loc))
                    d.TurnCue(loc, m.arc);
            },
            [&](const CTurn_InPlay& m) {
                d.SetStatus(DS::Aiming);
                const int16_t loc = LocOfWire(m.m_nSeatNo);
                if (!ownEcho(loc))
                    d.TurnCue(loc, m.arc);
            },
            [&](const CCrash_Begin_InStart& m) { OnCrashBegin(m); },
            [&](const CCrash_Begin_InPlay& m) { OnCrashBegin(m); },
            [&](const CCrash_End_InStart_Server& m) {
                // Only the break's end carries the seats of solids and stripes, so only here is
                // the own colour set.
                d.EndCrashWithStatus(LocOfWire(m.m_nSeatNo), m.gan_num, kBalls, m.m_Sphere,
                                     m.iserror, m.m_nStatus);
                ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
            },
            [&](const CCrash_End_InPlay_Server& m) {
                d.EndCrashWithStatus(LocOfWire(m.m_nSeatNo), m.gan_num, kBalls, m.m_Sphere,
                                     m.iserror, m.m_nStatus);
            },
            [&](const CBall_Moving& m) {
                if (!ownEcho(LocOfWire(m.m_nSeatNo)))
                    d.BallMoving(1, m.x, m.y, m.z);
            },
            [&](const CBall_Moved& m) {
                // Unlike CBall_Moving, the final position is applied for every loc, the own one
                // included.
                d.SetStatus(m.m_nStatus);
                d.BallMoved(LocOfWire(m.m_nSeatNo), m.x, m.y, m.z);
            },
            [&](const CGuo_InMoving_Server& m) {
                d.GuoInMoving(LocOfWire(m.m_nSeatNo), LocOfWire(m.m_nSeatNo_Next), m.num);
            },
            [&](const CGuo_InPlay_Server& m) {
                d.GuoInPlay(LocOfWire(m.m_nSeatNo), LocOfWire(m.m_nSeatNo_Next), m.num);
            },
            [&](const CScore_List_Server& m) { OnScoreList(m); },
            [&](const CRecover_Idle& m) { m_Recovery.OnRecover(m); },
            [&](const CRecover_Turn_OnKai& m) { m_Recovery.OnRecover(m); },
            [&](const CRecover_Crash_OnKai& m) { m_Recovery.OnRecover(m); },
            [&](const CRecover_Turn_OnPlay& m) { m_Recovery.OnRecover(m); },
            [&](const CRecover_Crash_OnPlay& m) { m_Recovery.OnRecover(m); },
            [&](const CRecover_Moving& m) { m_Recovery.OnRecover(m); },
        });
    // Every billiards message counts as taken, whether or not a handler matched it.
    return true;
}

void CBilliardImp::OnAgreeStart(const CAgree_Start& m) {
    // Instead of a dealt mark, a version failure ends the table.
    if (m.m_nVersion == kWrongVersion) {
        OnVersionFailure(m.m_nSeatNo);
        return;
    }
    m_pDesk->StartDeal(LocOfWire(m.m_nSeatNo));
}

void CBilliardImp::OnVersionFailure(uint16_t seat) {
    // The table is marked ended before the notices, the exit and the socket close.
    SetEnded();
    const TablePerson* p = TablePersons().PlayerAtSeat(SeatOf(WireSeat(seat)), PS::AtSeat);
    if (p) {
        const auto nick = platform::gbk::fieldText(p->nickname);
        const auto user = platform::gbk::fieldText(p->username);
        // Sent through ChatLine, so a chat-banned player gets the fail sound instead of this line.
        ChatLine(0, 0, texts::Fill(texts::WrongVersionLine(), {nick, user}));
        Ui().ShowEndMessage(texts::Fill(texts::WrongVersionEnd(), {nick, user}));
    } else {
        ChatLine(0, 0, texts::WrongVersionNobody());
        Ui().ShowEndMessage(texts::WrongVersionNobody());
    }
    // The socket is closed only when a connection exists.
    Exit().ExitGame(false);
    if (Connection())
        Connection()->Socket().Close();
}

void CBilliardImp::OnOneHandStart(const COneHand_Start_Server& m) {
    const int16_t loc = LocOfWire(m.m_nSeatNo);
    // Status is set before the hand starts, and the hand flag is raised only after the desk calls.
    m_pDesk->SetStatus(DS::BreakAiming);
    m_pDesk->StartOneHand(loc, kBalls, m.m_Sphere);
    m_pDesk->StartChoice(loc);
    m_bHandInProgress = true;
}

template <class M> void CBilliardImp::OnCrashBegin(const M& m) {
    // The desk may pump events while it runs the shot: hold the socket's
    // delivery back until the connection asks for the next header.
    if (Connection())
        Connection()->Socket().ReceiveBytes(0);
    m_pDesk->SetStatus(m.m_nStatus);
    const int16_t loc = LocOfWire(m.m_nSeatNo);
    if (!(loc == 0 && Settings().m_bPlayer != 0))
        m_pDesk->StartCrash(loc, m.arc, m.speed, m.x, m.y, m.z);
}

void CBilliardImp::OnScoreList(const CScore_List_Server& m) {
    // At most two seats; with SeatCount() of 1 only seat 0 is read. The seat number indexes both
    // m_ScoreList and the message's arrays.
    for (int16_t seat = 0; seat < std::min<int16_t>(SeatCount(), 2); ++seat) {
        TablePerson* p = TablePersons().PlayerAtSeat(Seat(seat), PS::AtSeat);
        // An empty seat keeps its score-list entry from the last game.
        if (!p)
            continue;
        const auto i = std::size_t(seat);
        CScoreListItem& item = m_ScoreList[i];
        platform::gbk::copyToField(item.m_szNickname, platform::gbk::fieldText(p->nickname));
        item.m_nGameScore = m.m_nScore[i];
        item.m_nTotalScore = m.m_nTotalScore[i];
        item.m_nWins = m.m_nWin[i];
        item.m_nLosses = m.m_nLose[i];
        item.m_nDraws = m.m_nEqual[i];
        // The person's totals are overwritten so that RefreshPersons shows the server's numbers.
        p->gamescore = m.m_nTotalScore[i];
        p->winnum = m.m_nWin[i];
        p->losenum = m.m_nLose[i];
        p->equalnum = m.m_nEqual[i];
    }
    Ui().RefreshPersons();
    m_bHandInProgress = false;
    // The desk receives both entries and the winner's loc.
    m_pDesk->SetScoreItem(LocOfWire(m.m_nWinner), 2, m_ScoreList);
    // The last shot's result gave somebody a turn: its clock must not count
    // on (nor time out) in a game that is over.
    m_pDesk->ExitChoice();
}

void CBilliardImp::OnEnded() {
    // The desk takes no more input and its turn clock stands still.
    if (!m_pDesk)
        return;
    m_pDesk->ExitChoice();
    m_pDesk->SetStatus(DS::NoInput);
}

} // namespace billiards
