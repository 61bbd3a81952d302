// The play-table base: seats and locs, the game-end texts, the exit
// negotiation and the table messages that end a game or change the persons.
#include "TableFixture.h"

using namespace table_testing;
using namespace protocol;
using C = CTableConnection;
// The fixture's Seat() seats the persons; the seat number is protocol's.
using SeatNo = protocol::Seat;

namespace {

// Drives CBilliardImp through the TableFixture: Seat places the own person and optionally the
// other, Open builds the table on the fake socket, UI, desks and clock, and Receive delivers
// server messages. Expectations read what the fake UI recorded in ui.shown, where a prefix such as
// end, line, modal, timed, notice or exit-answer tells which display was used. They also check the
// socket's sent messages and the timer state. Many tests loop over cases and reset the settings
// and the table before each, so no case inherits another's persons, timers or ended flag.
class PlayTableTest : public TableFixture {};

// ---- seats and locs ---------------------------------------------------------------

TEST_F(PlayTableTest, LocsAndSeatsOfATwoSeatTable) {
    const struct {
        int16_t mySeat;
        bool other;
        int16_t seatOfLoc1; // GetSeatNoFromLoc(1)
        int16_t locOfOtherSeat;
    } cases[] = {
        {0, true, 1, 1},
        {1, true, 0, 1},
        {0, false, -1, 0}, // nobody at seat 1: no seat, and no occupied seat walked
        {1, false, -1, 1}, // the watcher of seat 0 still counts for the loc
    };
    for (const auto& c : cases) {
        // The trace reads as seat and other flag, for example 11 for own seat 1 with the other
        // seated.
        SCOPED_TRACE(c.mySeat * 10 + c.other);
        settings = {};
        Seat(c.mySeat, c.other);
        // One table per case, built after Seat so it sees that case's persons.
        CBilliardImp t(settings, ui, desks);
        // The own seat is always loc 0, and loc 0 is always the own seat.
        EXPECT_EQ(t.Seats().GetLocFromSeatNo(SeatNo(c.mySeat)).value, 0);
        EXPECT_EQ(t.GetSeatNoFromLoc(Loc(0)).value, c.mySeat);
        EXPECT_EQ(t.GetSeatNoFromLoc(Loc(1)).value, c.seatOfLoc1);
        // With nobody at the other seat, the expected loc is 0 from own seat 0 and 1 from own seat
        // 1.
        EXPECT_EQ(t.Seats().GetLocFromSeatNo(SeatNo(int16_t(1 - c.mySeat))).value,
                  c.locOfOtherSeat);
    }
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PlayTableTest, AnInvalidLocIsReportedAndGivesNoSeat) {
    Seat();
    CBilliardImp t(settings, ui, desks);
    for (int16_t loc : {int16_t(-1), int16_t(2), int16_t(300)}) {
        // The log is cleared per loc so that each bad loc yields exactly one modal naming it, and
        // IsNone reports no seat.
        ui.shown.clear();
        EXPECT_TRUE(t.GetSeatNoFromLoc(Loc(loc)).IsNone());
        EXPECT_EQ(ui.shown, std::vector<std::string>{"modal:GetSeatNoFromLoc: 无效loc:" +
                                                     std::to_string(loc)});
    }
}

TEST_F(PlayTableTest, ASingleSeatTableHasNoOtherLoc) {
    Seat();
    // The count is set before the table is built; with one seat, even seat 1 maps to loc 0.
    settings.m_nSeatNum = 1;
    CBilliardImp t(settings, ui, desks);
    EXPECT_EQ(t.GetSeatNoFromLoc(Loc(0)), SeatNo(0));
    EXPECT_EQ(t.Seats().GetLocFromSeatNo(SeatNo(1)), Loc(0));
    settings.m_nSeatNum = 0; // never divides by the seat count
    EXPECT_EQ(t.Seats().GetLocFromSeatNo(SeatNo(1)), Loc(0));
}

TEST_F(PlayTableTest, DoubleDeskMapping) {
    Seat();
    CBilliardImp t(settings, ui, desks);
    const struct {
        bool dbl;
        int16_t desk, seat;
        int16_t serverDesk, serverSeat, localSeat;
    } cases[] = {
        {false, 5, 1, 5, 1, 1}, {true, 4, 1, 2, 1, 1},     {true, 5, 1, 2, 3, 1},
        {true, 5, 3, 2, 5, 1},  {true, -1, 1, -1, -1, -1}, {true, 5, -1, -1, -1, -1},
        {false, 5, 3, 5, 3, 3},
    };
    // In double mode hall desk 5 seat 1 is server desk 2 seat 3, and hall desk 4 seat 1 is server
    // desk 2 seat 1. A negative desk or seat gives -1 for all three answers, and single mode
    // passes desk and seat through.
    for (const auto& c : cases) {
        settings.m_bDoubleMode = c.dbl; // the table's seat map follows the hall's settings
        // The seat map is taken after the flag changes, so each case sees its own mode.
        const CSeatMap seats = t.Seats();
        EXPECT_EQ(seats.ServerDeskOf(c.desk, SeatNo(c.seat)), c.serverDesk);
        EXPECT_EQ(seats.ServerSeatOf(c.desk, SeatNo(c.seat)).value, c.serverSeat);
        EXPECT_EQ(seats.LocalSeatOf(c.desk, ServerSeat(c.seat)).value, c.localSeat);
    }
}

TEST_F(PlayTableTest, LoginCarriesTheServerDeskAndSeat) {
    Seat(1);
    settings.m_bDoubleMode = 1; // hall desk 3 is the second half of server desk 1
    Open();
    // OnConnect(1) stands for a successful connect; the login is the last message sent.
    table->Connection()->OnConnect(1);
    ASSERT_FALSE(socket.sent.empty());
    CTable_Login login;
    ASSERT_TRUE(login.Parse(socket.sent.back().body));
    EXPECT_EQ(login.m_nPersonId, kMe);
    EXPECT_EQ(login.m_nDeskNo, 1);
    // Own seat 1 at hall desk 3 goes out as server desk 1, seat 3.
    EXPECT_EQ(login.m_nSeatNo, 3);
}

// ---- reason texts ------------------------------------------------------------------

TEST_F(PlayTableTest, ReasonTexts) {
    const std::pair<int16_t, const char*> cases[] = {
        {0, "u(n)正常退出游戏"},
        {1, "u(n)强行退出游戏"},
        {2, "u(n)断线，游戏结束"},
        {3, "经大家许可，u(n)退出游戏"},
        {4, "u(n)金币值太低,游戏结束"},
        {5, "u(n)关数低于该桌子的关数"},
        {6, "Kavo管理员结束游戏"},
        {7, "其他原因，游戏结束"},
        {8, "打完了所有比赛局数，游戏结束"},
        {9, "裁判员结束该桌游戏，游戏结束"},
        {10, "不在比赛时间，游戏结束"},
        {11, "打完了该轮比赛局数，游戏结束"},
        {12, "其他原因，游戏结束"},
        {-1, "其他原因，游戏结束"},
    };
    // ReasonText returns GBK with the two names set as u(n). Reasons 0 to 11 each map to a text,
    // while 12 and -1 fall back to reason 7's text.
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(platform::gbk::toUtf8(CTableEnd::ReasonText(reason, "u", "n")), text) << reason;
}

// ---- game end ----------------------------------------------------------------------

TEST_F(PlayTableTest, GameEndPaths) {
    const struct {
        const char* name;
        int32_t id;
        int16_t reason;
        std::vector<std::string> shown;
        bool closesSocket;
        bool ended;
        bool leaves;
    } cases[] = {
        {"player", int32_t(kOther), 1, {"end:bob(鲍勃)强行退出游戏"}, true, true, false},
        {"own player", int32_t(kMe), 3, {"end:经大家许可，me(我)退出游戏"}, true, true, false},
        {"watcher", int32_t(kWatcher), 0, {"line:看客(wat)离开了"}, false, false, false},
        {"unknown id", 77, 2, {"end:用户强退，游戏结束,玩家id=77"}, true, true, false},
        {"nobody, referee", 0, 9, {"end:裁判员结束该桌游戏，游戏结束"}, true, true, false},
        {"nobody, reason 7", -1, 7, {"end:其他原因，游戏结束"}, true, true, false},
        {"nobody, reason 3", 0, 3, {"end:其他原因，游戏结束"}, true, true, false},
    };
    // Each case starts from fresh settings and a new table, so an earlier end or a removed watcher
    // carries over into no other case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        table.reset();
        Open();
        CGame_End_Server m;
        m.m_nPersonId = c.id;
        m.m_nReason = c.reason;
        // A seated person's end, own or other, shows an end text, closes the socket and ends the
        // table; a watcher's end only shows a line and removes them. An unknown id puts the id in
        // the end text. With no person (0 or -1), reason 9 has its own text, and any other reason,
        // 3 included, gets the fallback.
        Receive(m);
        EXPECT_EQ(ui.shown, c.shown);
        EXPECT_EQ(std::count(socket.calls.begin(), socket.calls.end(), "Close") > 0,
                  c.closesSocket);
        EXPECT_EQ(table->IsEnded(), c.ended);
        if (c.id == int32_t(kWatcher)) {
            EXPECT_EQ(table->TablePersons().PersonById(kWatcher), nullptr);
            EXPECT_EQ(ui.personsRemoved, std::vector<uint32_t>{kWatcher});
        }
        // When an ended game names a known person, the keep-alive and receive watchdog timers are
        // stopped as well.
        if (c.ended && c.closesSocket && c.id > 0 && c.id != 77) {
            EXPECT_FALSE(table->Connection()->Timers().IsActive(C::kKeepAliveTimer));
            EXPECT_FALSE(table->Connection()->Timers().IsActive(C::kReceiveWatchdogTimer));
        }
    }
}

TEST_F(PlayTableTest, OwnWatcherGameEndLeavesTheTable) {
    Seat();
    settings.m_Me->status = PS::Watcher;
    Open();
    CGame_End_Server m;
    m.m_nPersonId = int32_t(kMe);
    Receive(m);
    // The own watcher's end closes the table once and shows no text.
    EXPECT_EQ(ui.closeTableCalls, 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PlayTableTest, AbortAndNetworkTexts) {
    const struct {
        const char* name;
        std::function<void(PlayTableTest&)> send;
        std::vector<std::string> shown;
        bool ended;
        bool interrupted;
    } cases[] = {
        {"3003 player left",
         [](PlayTableTest& t) {
             CGame_Abort_Server m;
             m.m_nKind = -1;
             m.m_nPersonId = kOther;
             t.Receive(m);
         },
         {"end:鲍勃(bob) 退出,结束游戏"},
         true,
         false},
        {"3003 unknown left",
         [](PlayTableTest& t) {
             CGame_Abort_Server m;
             m.m_nKind = -1;
             m.m_nPersonId = 5;
             t.Receive(m);
         },
         {"end:在启动过程中,某个用户退出,结束游戏"},
         true,
         false},
        {"3003 not connected",
         [](PlayTableTest& t) {
             CGame_Abort_Server m;
             m.m_nKind = 3;
             m.m_nPersonId = kOther;
             t.Receive(m);
         },
         {"end:鲍勃(bob) 没连接上来,结束游戏"},
         true,
         false},
        {"3003 unknown not connected",
         [](PlayTableTest& t) {
             // With m_nKind left at its default, the message takes the not-connected path, here
             // with the generic text for an unknown person.
             CGame_Abort_Server m;
             m.m_nPersonId = 5;
             t.Receive(m);
         },
         {"end:在一定时间内，某个用户没连接上来,结束游戏"},
         true,
         false},
        {"3003 mode 2",
         [](PlayTableTest& t) {
             // Mode 2 marks the table interrupted without ending it or showing anything; mode 1
             // changes neither.
             CGame_Abort_Server m;
             m.m_nMode = 2;
             t.Receive(m);
         },
         {},
         false,
         true},
        {"3003 mode 1",
         [](PlayTableTest& t) {
             CGame_Abort_Server m;
             m.m_nMode = 1;
             t.Receive(m);
         },
         {},
         false,
         false},
        {"3004",
         [](PlayTableTest& t) { t.Receive(CNo_Server{}); },
         {"end:不能连接服务器，游戏结束"},
         true,
         false},
        // An end flag ends the game whoever the message names.
        {"3002 end flag about another",
         [](PlayTableTest& t) { t.PersonState(kOther, PS::InGame, 2); },
         {"end:由于网络故障,游戏结束"},
         true,
         false},
        {"3002 end flag 1",
         [](PlayTableTest& t) { t.PersonState(kMe, PS::Back, 1); },
         {"end:由于网络故障,游戏结束"},
         true,
         false},
        {"3016 offline",
         [](PlayTableTest& t) {
             CPerson_Offline_Server m;
             m.m_nPersonId = kOther;
             t.Receive(m);
         },
         {"line:鲍勃(bob)已经断线，请等待重连"},
         false,
         false},
        {"3016 unknown",
         [](PlayTableTest& t) {
             CPerson_Offline_Server m;
             m.m_nPersonId = 9;
             t.Receive(m);
         },
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        table.reset();
        Open();
        // The connecting dialog is marked open before each message.
        ui.connectingOpen = true;
        c.send(*this);
        EXPECT_EQ(ui.shown, c.shown);
        EXPECT_EQ(table->IsEnded(), c.ended);
        EXPECT_EQ(table->IsInterrupted(), c.interrupted);
        // Whatever the message, the receive watchdog keeps its 45000 ms interval.
        EXPECT_EQ(table->Connection()->Timers().Interval(C::kReceiveWatchdogTimer), 45000);
    }
}

// A table whose server cannot be reached tries four times, then gives up in
// the box whose OK closes the table, and the desk takes no more input.
TEST_F(PlayTableTest, AServerThatCannotBeReachedEndsTheTable) {
    Seat();
    // The table is built by hand instead of through Open, so no connection has been made yet.
    table = std::make_unique<CBilliardImp>(settings, ui, desks);
    ASSERT_TRUE(table->Create());
    table->SetSocket(socket, nullptr);
    ui.Clear();
    table->Connect();
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(table->IsEnded());
        // OnConnect(0) is a failed attempt. The clock moves 45000 ms between attempts, and only
        // the fourth failure ends the table.
        table->Connection()->OnConnect(0);
        if (attempt < 4)
            clock.Advance(45000);
    }
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back(), "end:不能连接服务器，游戏结束");
    EXPECT_TRUE(table->IsEnded());
    EXPECT_EQ(Desk().calls.back(), "SetStatus -1");
}

TEST_F(PlayTableTest, OfflineAndBackPlaySoundsOnlyWithSoundOn) {
    for (bool soundOn : {true, false}) {
        settings = {};
        table.reset();
        Open();
        // Sound is set after Open, in each pass.
        table->SetSoundOn(soundOn);
        CPerson_Offline_Server m;
        m.m_nPersonId = kOther;
        Receive(m);
        PersonState(kOther, PS::Back);
        const std::vector<std::string> expected =
            soundOn ? std::vector<std::string>{"IDW_OFFLINE", "IDW_ONLINE"}
                    : std::vector<std::string>{};
        // Going offline and then back plays the two sounds in that order only with sound on; the
        // line for coming back is shown either way.
        EXPECT_EQ(ui.sounds, expected);
        EXPECT_EQ(ui.shown.back(), "line:鲍勃(bob)进入牌桌");
    }
}

TEST_F(PlayTableTest, PersonStateClosesTheConnectingDialogAndSetsTheFlags) {
    const struct {
        uint32_t id;
        int16_t state;
        bool closesDialog;
        bool line;
        bool interrupted;
        bool inGame;
    } cases[] = {
        {kMe, PS::InGame, false, true, false, true},    {kMe, PS::Back, true, true, true, true},
        {kMe, PS::Watching, true, false, false, false}, {kMe, PS::AtSeat, true, true, false, false},
        {kMe, PS::Watcher, true, false, false, false},  {kOther, PS::Back, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        settings = {};
        table.reset();
        Open();
        ui.connectingOpen = true;
        // Own InGame leaves the dialog open but shows a line, and every other listed state closes
        // the dialog. Only own Back sets interrupted. Back, own or other, and own InGame count as
        // in game, while Watching, AtSeat and Watcher do not.
        PersonState(c.id, c.state);
        EXPECT_EQ(!ui.connectingOpen, c.closesDialog);
        EXPECT_EQ(!ui.shown.empty(), c.line);
        EXPECT_EQ(table->IsInterrupted(), c.interrupted);
        EXPECT_EQ(table->IsInGame(), c.inGame);
    }
}

// ---- exit negotiation ---------------------------------------------------------------

TEST_F(PlayTableTest, ExitRequestsAreSentTwicePerTableAndSpacedBy45Seconds) {
    Open();
    EXPECT_TRUE(table->CanRequestExit());
    // The first request goes out and arms timer 212.
    table->Exit().RequestExit();
    EXPECT_EQ(SentTypes(), std::vector<uint16_t>{msg::Exit_Request});
    EXPECT_EQ(table->Connection()->Timers().Interval(C::kExitRequestTimer), 45000);
    // While timer 212 runs, a second request is refused.
    EXPECT_FALSE(table->CanRequestExit());
    clock.Advance(45000);
    // After 45000 ms the timer has stopped and one more request is allowed.
    EXPECT_FALSE(table->Connection()->Timers().IsActive(C::kExitRequestTimer));
    EXPECT_TRUE(table->CanRequestExit());
    table->Exit().RequestExit();
    auto requests = [&] {
        const auto types = SentTypes();
        return std::count(types.begin(), types.end(), msg::Exit_Request);
    };
    EXPECT_EQ(requests(), 2);
    clock.Advance(45000);
    EXPECT_FALSE(table->CanRequestExit()); // two sent: never again on this table
    table->Exit().RequestExit();
    EXPECT_EQ(requests(), 2);
    CExit_Request sentRequest;
    ASSERT_TRUE(sentRequest.Parse(socket.sent[0].body));
    EXPECT_EQ(sentRequest.m_nPersonId, kMe);
    // The first request carries the own id and value 1.
    EXPECT_EQ(sentRequest.m_nValue, 1);
}

TEST_F(PlayTableTest, RequestingOutOfGameExitsWithoutForce) {
    Open();
    table->Connection()->State().inGame = false;
    table->Exit().RequestExit();
    // Out of game, the request goes out as Exit_Watch instead of Exit_Request.
    EXPECT_EQ(SentTypes(), std::vector<uint16_t>{msg::Exit_Watch});
}

TEST_F(PlayTableTest, ExitsByForceAndWithoutAndLeavingTheSeat) {
    Open();
    table->Exit().ExitGame(true);
    table->Exit().LeaveSeat();
    table->Connection()->State().inGame = false;
    // The same forced exit out of game goes out as Exit_Watch; only the in-game one is Exit_Game
    // with force 1.
    table->Exit().ExitGame(true);
    ASSERT_EQ(SentTypes(),
              (std::vector<uint16_t>{msg::Exit_Game, msg::Leave_Seat, msg::Exit_Watch}));
    CExit_Game force;
    ASSERT_TRUE(force.Parse(socket.sent[0].body));
    EXPECT_EQ(force.m_nForce, 1);
}

TEST_F(PlayTableTest, AnsweringAnotherPlayersExitRequest) {
    for (bool agreed : {true, false}) {
        settings = {};
        table.reset();
        Open();
        CExit_Request m;
        m.m_nPersonId = kOther;
        Receive(m);
        ASSERT_EQ(ui.shown, std::vector<std::string>{"exit-answer:鲍勃(bob)要退出,你同意吗?@4000"});
        ui.AnswerExit(agreed);
        ASSERT_EQ(SentTypes(), std::vector<uint16_t>{msg::Exit_Answer});
        CExit_Answer a;
        ASSERT_TRUE(a.Parse(socket.sent[0].body));
        EXPECT_EQ(a.m_nPersonId, kMe);
        EXPECT_EQ(a.m_nAskerId, kOther);
        EXPECT_EQ(a.m_nAskerSeatNo, 1);
        // The answer is inverted: agreeing sends 0 and declining sends 1. The asker's id and seat
        // 1 are sent back with it.
        EXPECT_EQ(a.m_nAnswer, agreed ? 0 : 1);
    }
}

TEST_F(PlayTableTest, NoAnswerForAnAskerWhoHasGoneOrForTheOwnRequest) {
    Open();
    CExit_Request own;
    own.m_nPersonId = kMe;
    // The own request, coming back from the server, asks nothing of the user.
    Receive(own);
    EXPECT_TRUE(ui.shown.empty());
    CExit_Request m;
    m.m_nPersonId = kWatcher;
    Receive(m);
    CPerson_Leave_Server gone;
    gone.m_nPersonId = kWatcher;
    Receive(gone);
    // The watcher left before the answer, so nothing is sent for that request.
    ui.AnswerExit(true);
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(PlayTableTest, ExitRefusalIsShownToTheAskerOnly) {
    Open();
    CExit_Refused_Server m;
    m.m_nPersonId = kOther;
    Receive(m);
    // Another player's refusal shows nothing; only the own refusal shows the timed text.
    EXPECT_TRUE(ui.shown.empty());
    m.m_nPersonId = kMe;
    Receive(m);
    EXPECT_EQ(ui.shown, std::vector<std::string>{"timed:请你打完这一局再退吧！@4000"});
}

TEST_F(PlayTableTest, ExitDecision) {
    const struct {
        const char* name;
        bool player;
        bool started; // 601 arrived
        ExitChoice choice;
        bool consent;
        bool closes;
        std::vector<uint16_t> sent;
        bool dialog;
    } cases[] = {
        {"player before the first hand",
         true,
         false,
         ExitChoice::Cancel,
         false,
         true,
         {msg::Leave_Seat},
         false},
        {"watcher", false, true, ExitChoice::Cancel, false, true, {msg::Exit_Watch}, false},
        {"force agreed", true, true, ExitChoice::Force, true, true, {msg::Exit_Game}, true},
        {"force declined", true, true, ExitChoice::Force, false, false, {}, true},
        {"request agreed", true, true, ExitChoice::Request, true, false, {msg::Exit_Request}, true},
        {"request timed out", true, true, ExitChoice::Request, false, false, {}, true},
        {"cancel", true, true, ExitChoice::Cancel, false, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        table.reset();
        Seat();
        settings.m_bPlayer = c.player;
        if (!c.player)
            settings.m_Me->status = PS::Watcher;
        Open();
        // Receiving the start message marks the first hand as begun; without it, a player's exit
        // only leaves the seat.
        if (c.started)
            Receive(CGame_Start_Server{});
        // Only the messages of the decision itself are counted.
        socket.ClearLog();
        ui.exitChoice = c.choice;
        ui.consent = c.consent;
        // A forced exit goes out only with consent, and only then does the table close. A request
        // with consent sends Exit_Request but the table stays open, while cancel or no consent
        // sends nothing. A player before the start and a watcher close at once without a dialog.
        EXPECT_EQ(table->Exit().DecideExit(false), c.closes);
        EXPECT_EQ(SentTypes(), c.sent);
        EXPECT_EQ(!ui.shown.empty(), c.dialog);
    }
}

TEST_F(PlayTableTest, ExitDecisionClosesAtOnceWhenEndedOrClosing) {
    Open();
    Receive(CGame_Start_Server{});
    // DecideExit(true) closes at once, even in a started game.
    EXPECT_TRUE(table->Exit().DecideExit(true));
    Receive(CNo_Server{});
    ui.Clear();
    // Once CNo_Server has ended the table, closing needs no dialog.
    EXPECT_TRUE(table->Exit().DecideExit(false));
    EXPECT_TRUE(ui.shown.empty());
}

// ---- persons -------------------------------------------------------------------------

TEST_F(PlayTableTest, WatcherArrivesAndLeaves) {
    Open();
    CWatcher_Arrive_Server arrive;
    arrive.m_nType = msg::Watcher_Arrive_0;
    arrive.m_Person.m_Person = makePerson(2001, "eve", "伊芙", 1, PS::Watcher);
    Receive(arrive);
    Receive(arrive); // known: ignored
    CPerson_Leave_Server leave;
    leave.m_nPersonId = 2001;
    Receive(leave);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"line:伊芙(eve[旁观<鲍勃>])进入牌桌",
                                                  "line:伊芙(eve[旁观<鲍勃>])离开了"}));
    // The watcher is added and removed once each, despite arriving twice.
    EXPECT_EQ(ui.personsAdded, std::vector<uint32_t>{2001});
    EXPECT_EQ(ui.personsRemoved, std::vector<uint32_t>{2001});
    EXPECT_EQ(table->TablePersons().PersonById(2001), nullptr);
}

TEST_F(PlayTableTest, OwnDepartureEndsAndLeaves) {
    Open();
    CPerson_Leave_Server leave;
    leave.m_nPersonId = kMe;
    Receive(leave);
    EXPECT_TRUE(table->IsEnded());
    // Leaving as oneself ends the table and closes it once.
    EXPECT_EQ(ui.closeTableCalls, 1);
}

TEST_F(PlayTableTest, RefereesComeAndGo) {
    Open();
    CReferee_Arrive_Server arrive;
    arrive.m_Referee.m_nRefereeId = 3001;
    arrive.m_Referee.m_nKind = 1;
    Receive(arrive);
    CReferee_Leave_Server leave;
    leave.m_nRefereeId = 3001;
    Receive(leave);
    leave.m_nRefereeId = 3999; // unknown: nothing
    Receive(leave);
    // Only two lines are shown, because the unknown referee's leave shows nothing.
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"line:裁判进入牌桌", "line:裁判离开了"}));
    EXPECT_EQ(table->TablePersons().PersonById(3001), nullptr);
    CReferee_List_Server list;
    list.m_Referees.resize(2);
    list.m_Referees[0].m_nRefereeId = 3001;
    list.m_Referees[1].m_nRefereeId = 3002;
    // A referee list adds its referees as table persons.
    Receive(list);
    EXPECT_NE(table->TablePersons().PersonById(3002), nullptr);
}

TEST_F(PlayTableTest, PersonListMapsToTheOwnDeskAndLocalSeat) {
    Seat();
    settings.m_bDoubleMode = 1;
    Open();
    CPerson_List_Server list;
    list.m_nType = msg::Person_List_0;
    CPersonRecord r;
    r.m_Person = makePerson(4001, "new", "新人", 3, PS::InGame, 1);
    list.m_Persons.push_back(r);
    // In double mode the record is stored with deskno 3 and seatno 1, and its InGame status is
    // stored as AtSeat.
    Receive(list);
    const TablePerson* p = table->TablePersons().PersonById(4001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->deskno, 3);
    EXPECT_EQ(p->seatno, 1);
    EXPECT_EQ(p->status, PS::AtSeat);
}

TEST_F(PlayTableTest, HeadPictureNumbersNameALoadedHeadIcon) {
    struct Case {
        int icons;
        int16_t sent, kept;
    };
    // With 20 icons, the kept number matches the sent one taken modulo 20 into 0 to 19: 1000 gives
    // 0, 1013 gives 13 and -3 gives 17. With no icons loaded, the number is kept as sent.
    const Case cases[] = {
        {20, 1000, 0}, {20, 1013, 13}, {20, -3, 17}, {20, 7, 7}, {0, 1000, 1000},
    };
    Open();
    uint32_t fresh = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        table->TablePersons().SetHeadIconCount(c.icons);
        // Fresh ids per case keep the newcomer and the watcher new each time, while kOther is
        // always known.
        const uint32_t newcomer = ++fresh, watcher = ++fresh;
        CPerson_List_Server list;
        list.m_nType = msg::Person_List_0;
        CPersonRecord r;
        r.m_Person = makePerson(newcomer, "new", "新人", 1, PS::InGame);
        r.m_Person.headpicid = c.sent;
        list.m_Persons.push_back(r);
        r.m_Person = makePerson(kOther, "bob", "鲍勃", 1, PS::InGame);
        r.m_Person.headpicid = c.sent; // a known person is updated the same way
        list.m_Persons.push_back(r);
        Receive(list);
        CWatcher_Arrive_Server arrive;
        arrive.m_nType = msg::Watcher_Arrive_0;
        arrive.m_Person.m_Person = makePerson(watcher, "eve", "伊芙", 1, PS::Watcher);
        arrive.m_Person.m_Person.headpicid = c.sent;
        Receive(arrive);
        for (uint32_t id : {newcomer, uint32_t(kOther), watcher}) {
            ASSERT_NE(table->TablePersons().PersonById(id), nullptr) << id;
            EXPECT_EQ(table->TablePersons().PersonById(id)->headpicid, c.kept) << id;
        }
    }
}

TEST_F(PlayTableTest, PlayTimeNoticesAndMagicFailures) {
    Open();
    const struct {
        uint16_t seat;
        int16_t kind;
        std::vector<std::string> shown;
    } cases[] = {
        {1, 1, {"notice:鲍勃(bob)游戏时间累计超过3小时,本局赢分将减半"}},
        {0, 2, {"notice:我(me)游戏时间累计超过5小时,本局赢分为0"}},
        {1, 3, {}},
    };
    // Kinds 1 and 2 name the person at the given seat; kind 3 shows nothing.
    for (const auto& c : cases) {
        ui.Clear();
        CPlay_Time_Server m;
        m.m_nSeatNo = c.seat;
        m.m_nKind = c.kind;
        Receive(m);
        EXPECT_EQ(ui.shown, c.shown);
    }
    const std::pair<int16_t, const char*> failures[] = {
        {1, "动作失败-没有资格"}, {2, "动作失败-财富不足"}, {3, "动作失败-频率太高"},
        {4, "动作失败-超出上限"}, {9, "动作失败"},
    };
    // Kinds 1 to 4 each have a text of their own, and any other kind, here 9, gets the plain
    // failure text.
    for (const auto& [kind, text] : failures) {
        ui.Clear();
        CMagic_Action_Failed_Server m;
        m.m_nPersonId = kMe;
        m.m_nKind = kind;
        Receive(m);
        EXPECT_EQ(ui.shown, std::vector<std::string>{std::string("timed:") + text + "@4000"});
    }
}

TEST_F(PlayTableTest, MagicActionsGoOutOnlyOnceTheGameHasStarted) {
    Open();
    avatar::CActionItem action;
    action.m_nKind = 1;
    action.m_nID = 77;
    table->Magic().SendMagicAction(-1, 2, action, "hi");
    // Before the start message, nothing goes out.
    EXPECT_TRUE(socket.sent.empty());
    Receive(CGame_Start_Server{});
    table->Magic().SendMagicAction(-1, 2, action, "hi");
    ASSERT_EQ(SentTypes(), std::vector<uint16_t>{msg::Magic_Action});
    CMagic_Action m;
    ASSERT_TRUE(m.Parse(socket.sent[0].body));
    // A target of -1 is sent as m_nToAll 1, and the item id is the action's m_nID.
    EXPECT_EQ(m.m_nToAll, 1);
    EXPECT_EQ(m.m_nItemId, 77u);
    EXPECT_EQ(m.m_nKind, 1);
    EXPECT_EQ(m.m_nSenderId, kMe);
}

} // namespace
