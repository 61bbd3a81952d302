// The billiards table: creating and placing the desk, a whole game against a
// scripted server (messages in, desk calls and messages out), the score
// list, the recovery messages and the dropping of live moves until one comes.
#include "TableFixture.h"

#include <functional>

using namespace table_testing;
using namespace protocol;
using Calls = std::vector<std::string>;

namespace {

// Adds a ball-rack helper to the shared fixture; every test here starts from the fixture's fresh,
// unseated settings.
class BilliardTableTest : public TableFixture {
protected:
    // Builds sixteen balls with index i and m_nX = x0 + i, all other fields zero. The recording
    // desk logs a rack by its count and first x, as "16 balls x0=…". The last ball can also be
    // checked: Rack(500)[15].m_nX is 515.
    static SphereArray Rack(int32_t x0) {
        SphereArray a{};
        for (int i = 0; i < 16; ++i) {
            a[std::size_t(i)].index = int16_t(i);
            a[std::size_t(i)].m_nX = x0 + i;
        }
        return a;
    }
};

// ---- creating ----------------------------------------------------------------------

TEST_F(BilliardTableTest, CreateChecksTheTypeLibraryAndMakesTheDeskByClassId) {
    // Only seats the persons, without Open, so the calls made by Create are the first ones in the
    // logs.
    Seat();
    settings.m_nSubType = 2;
    CBilliardImp t(settings, ui, desks);
    ASSERT_TRUE(t.Create());
    // Create asks for the type library before it makes the desk, and shows the setup button only
    // after both have happened.
    EXPECT_EQ(desks.calls, (Calls{"HasTypeLibrary {b101b190-bef8-4b30-861e-e7efa8c1e658} 1.6",
                                  "CreateDesk {3b8d03d5-d47c-493c-bfcd-cce1a3310d0a} Bexlo.Desk",
                                  "ShowSetupButton"}));
    // Only the two seated players get SetPersonInfo, at seats 0 and 1; the watcher record gets
    // none. SetSubtype carries settings.m_nSubType, which is 2 here.
    EXPECT_EQ(Desk().calls,
              (Calls{"SetResourceDir /opt/billiards", "InitTable 0 624 468 0", "SetSubtype 2",
                     "SetPersonInfo 0 我 0 0", "SetPersonInfo 1 鲍勃 0 0"}));
    // The connecting message is up as soon as Create returns, before Connect has been called.
    EXPECT_EQ(ui.shown, Calls{"connecting:连接服务器，请稍候..@90000"});
    // The desk reports to the table's own event sink, so raising events on Desk().sink drives the
    // table like the real desk does.
    EXPECT_EQ(Desk().sink, &t.DeskEvents());
}

TEST_F(BilliardTableTest, AWatchersDeskIsSetToWatch) {
    Seat();
    // With m_bPlayer 0 and the Watcher status, the own person is a watcher, so Create ends by
    // switching the desk to watch style.
    settings.m_bPlayer = 0;
    settings.m_Me->status = PS::Watcher;
    CBilliardImp t(settings, ui, desks);
    ASSERT_TRUE(t.Create());
    EXPECT_EQ(Desk().calls.back(), "SetWatchStyle 1");
    // A watcher's desk events never reach the server.
    t.SetSocket(socket, nullptr);
    Desk().sink->AgreeStart();
    Desk().sink->BeginOnPlay(1, 2, 3, 4, 5);
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(BilliardTableTest, CreateFailures) {
    Seat();
    {
        // Without the type library no desk is made, and the failure is reported in a modal
        // message.
        desks.typeLibrary = false;
        CBilliardImp t(settings, ui, desks);
        EXPECT_FALSE(t.Create());
        EXPECT_EQ(ui.shown.back(), "modal:组件版本不符,请重新下载游戏");
        EXPECT_EQ(t.Desk(), nullptr);
    }
    {
        desks.typeLibrary = true;
        // The library is present but no desk can be created; Create still fails and leaves Desk()
        // null.
        desks.deskAvailable = false;
        ui.Clear();
        CBilliardImp t(settings, ui, desks);
        EXPECT_FALSE(t.Create());
        EXPECT_EQ(t.Desk(), nullptr);
        t.Resize(0, 0, 800, 600); // nothing to place but the host and button
        // The setup button is placed by the full width passed to Resize, here 800.
        EXPECT_EQ(desks.calls.back(), "PlaceSetupButton 800");
    }
}

// The desk is 624 by 468. It is centred at ((w-624)/2, (h-468)/2) when it fits, otherwise put at
// (0, 32). For example, 824 by 668 gives (100, 100) to (724, 568). A width of 622 falls back to
// (0, 32), while 623 is centred with x 0. A height of 400 also falls back. MoveDesk is relative to
// the host, so the host's (5, 6) is not added.
TEST_F(BilliardTableTest, ResizeCentresTheDeskOrPutsItAt0_32) {
    Open();
    const struct {
        int w, h;
        const char* move;
    } cases[] = {
        {824, 668, "MoveDesk 100 100 724 568"}, {625, 469, "MoveDesk 0 0 624 468"},
        {622, 600, "MoveDesk 0 32 624 500"}, // too narrow: (0, 32), not centred
        {623, 600, "MoveDesk 0 66 624 534"}, // a pixel short: half of it rounds to 0
        {800, 400, "MoveDesk 0 32 624 500"},
    };
    // Each case clears the provider log, so exactly the three calls of that one Resize are
    // compared.
    for (const auto& c : cases) {
        desks.calls.clear();
        table->Resize(5, 6, c.w, c.h);
        EXPECT_EQ(desks.calls,
                  (Calls{"MoveHost 5 6 " + std::to_string(c.w) + " " + std::to_string(c.h), c.move,
                         "PlaceSetupButton " + std::to_string(c.w)}));
    }
}

TEST_F(BilliardTableTest, ChatBan) {
    Open();
    // The ban is set on the shared person record after the table exists, so it is read when the
    // line is sent, not at Create.
    settings.m_Me->forbidtype = 0x8000;
    table->ChatLine(0, 0, "hi");
    EXPECT_EQ(ui.shown, Calls{"timed:对不起，这段时间你被剥夺聊天的权利@4000"});
    EXPECT_EQ(ui.sounds, Calls{"IDW_FAIL"});
    // With sound off a second refused line adds no sound; the list still holds only the first
    // IDW_FAIL.
    table->SetSoundOn(false);
    table->ChatLine(0, 0, "hi");
    EXPECT_EQ(ui.sounds, Calls{"IDW_FAIL"});
}

// ---- a whole game ---------------------------------------------------------------------

TEST_F(BilliardTableTest, AWholeGameAsTheBreaker) {
    Open();
    auto& events = *Desk().sink;

    // Start: the own 602 and the server's echoes of both seats.
    events.AgreeStart();
    CAgree_Start agreed;
    agreed.m_nSeatNo = 0;
    Receive(agreed);
    agreed.m_nSeatNo = 1;
    Receive(agreed);
    Receive(CGame_Start_Server{});
    COneHand_Start_Server hand;
    hand.m_Sphere = Rack(100);
    hand.m_nSeatNo = 0;
    // A hand starting at seat 0 with the rack at 100 becomes StartOneHand 0 and StartChoice 0 on
    // the desk.
    Receive(hand);
    EXPECT_TRUE(table->GameStarted());
    EXPECT_TRUE(table->HandInProgress());

    // The break: aim, strike, the own echo (no replay), the outcome.
    events.TurnOnStart(77);
    CTurn_InStart turn;
    turn.m_nSeatNo = 0;
    turn.arc = 77;
    Receive(turn); // own echo: no TurnCue
    // The own strike sends Crash_Begin_InStart. In the expected calls, the echoes of the own aim
    // and strike show up only as SetStatus 1 and SetStatus 2, with no TurnCue or StartCrash.
    events.BeginOnStart(1, 2, 3, 4, 5);
    CCrash_Begin_InStart begin;
    begin.m_nSeatNo = 0;
    begin.arc = 1;
    begin.m_nStatus = 2;
    Receive(begin);
    const SphereArray after = Rack(500);
    JudgeRecord jg{};
    events.EndOnStart(16, after, jg);
    CCrash_End_InStart_Server end;
    end.m_Sphere = after;
    end.m_nSeatNo = 0;
    end.gan_num = 1;
    end.m_nSeatNo_Mono = 1;
    end.m_nSeatNo_Hua = 0;
    end.m_nStatus = 3;
    // The server's outcome becomes EndCrashWithStatus with the seat, gan_num, the balls and status
    // 3. The expected calls then show SetMyColor 1.
    Receive(end);

    // The other player aims and shoots; his shot is replayed here.
    CTurn_InPlay turn2;
    turn2.m_nSeatNo = 1;
    turn2.arc = 9;
    Receive(turn2);
    // Clears the read requests, so only those made while the other player's shot is replayed are
    // checked.
    socket.requests.clear();
    CCrash_Begin_InPlay begin2;
    begin2.m_nSeatNo = 1;
    begin2.arc = 10;
    begin2.speed = 20;
    begin2.x = 30;
    begin2.m_nStatus = 4;
    // A strike from seat 1 is replayed as StartCrash with its arc, speed and x, after SetStatus 4.
    Receive(begin2);
    // Delivery was held back for the replay, then the next header asked for.
    ASSERT_GE(socket.requests.size(), 2u);
    EXPECT_EQ(std::vector<long>(socket.requests.end() - 2, socket.requests.end()),
              (std::vector<long>{0, 32}));
    CCrash_End_InPlay_Server end2;
    end2.m_Sphere = after;
    end2.m_nSeatNo = 1;
    end2.m_nStatus = 5;
    // The other player's end is only shown on the desk. The client sends no Crash_End of its own
    // for it, as the sent types below confirm.
    Receive(end2);

    // Ball in hand, placing, passing.
    CBall_Moving moving;
    moving.m_nSeatNo = 1;
    moving.x = 7;
    Receive(moving);
    moving.m_nSeatNo = 0;
    // The own ball-moving echo adds no desk call; only seat 1's move appears, as BallMoving 1 7.
    Receive(moving); // own echo
    CBall_Moved moved;
    moved.m_nSeatNo = 0;
    moved.x = 8;
    moved.m_nStatus = 3;
    Receive(moved); // also for an own echo
    CGuo_InMoving_Server guoM;
    guoM.m_nSeatNo = 0;
    guoM.m_nSeatNo_Next = 1;
    guoM.num = 2;
    // Both pass messages reach the desk unchanged: the seat, the next seat and num.
    Receive(guoM);
    CGuo_InPlay_Server guoP;
    guoP.m_nSeatNo = 1;
    guoP.m_nSeatNo_Next = 0;
    guoP.num = 1;
    Receive(guoP);

    // The end.
    CScore_List_Server score;
    score.m_nWinner = 1;
    score.m_nScore[0] = -10;
    score.m_nScore[1] = 10;
    score.m_nTotalScore[0] = 90;
    score.m_nTotalScore[1] = 110;
    score.m_nWin[1] = 4;
    score.m_nLose[0] = 3;
    score.m_nEqual[0] = 2;
    // The score list fills the desk's score items, updates the person records and ends the hand
    // with ExitChoice. The UI refreshes once.
    Receive(score);

    EXPECT_EQ(Desk().calls, (Calls{"StartDeal 0",
                                   "StartDeal 1",
                                   "StartGame",
                                   "SetStatus 1",
                                   "StartOneHand 0 16 balls x0=100",
                                   "StartChoice 0",
                                   "SetStatus 1",
                                   "SetStatus 2",
                                   "EndCrashWithStatus 0 1 16 balls x0=500 0 3",
                                   "SetMyColor 1",
                                   "SetStatus 3",
                                   "TurnCue 1 9",
                                   "SetStatus 4",
                                   "StartCrash 1 10 20 30 0 0",
                                   "EndCrashWithStatus 1 0 16 balls x0=500 0 5",
                                   "BallMoving 1 7 0 0",
                                   "SetStatus 3",
                                   "BallMoved 0 8 0 0",
                                   "Guo_InMoving 0 1 2",
                                   "Guo_InPlay 1 0 1",
                                   "SetScoreItem 1 2",
                                   "ExitChoice"}));
    // Only the four own desk events produced frames. No echo, replay or score message made the
    // client send anything.
    EXPECT_EQ(SentTypes(),
              (std::vector<uint16_t>{msg::Agree_Start, msg::Turn_InStart, msg::Crash_Begin_InStart,
                                     msg::Crash_End_InStart}));
    CCrash_End_InStart sentEnd;
    ASSERT_TRUE(sentEnd.Parse(socket.sent[3].body));
    EXPECT_EQ(sentEnd.m_Sphere[15].m_nX, 515);

    // The score list and the person records.
    ASSERT_EQ(Desk().scoreItems.size(), 2u);
    // Score item 0 is the own person at seat 0. Its GBK nickname is decoded back to UTF-8 for the
    // comparison.
    EXPECT_STREQ(platform::gbk::toUtf8(Desk().scoreItems[0].m_szNickname).c_str(), "我");
    EXPECT_EQ(Desk().scoreItems[0].m_nGameScore, -10);
    EXPECT_EQ(Desk().scoreItems[1].m_nTotalScore, 110);
    EXPECT_EQ(Desk().scoreItems[1].m_nWins, 4);
    // Totals and counts go into the person records: the own record takes index 0 of each array,
    // and kOther, looked up by id, takes index 1.
    EXPECT_EQ(settings.m_Me->gamescore, 90);
    EXPECT_EQ(settings.m_Me->losenum, 3);
    EXPECT_EQ(settings.m_Me->equalnum, 2);
    EXPECT_EQ(table->TablePersons().PersonById(kOther)->winnum, 4);
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_FALSE(table->HandInProgress());
}

TEST_F(BilliardTableTest, DeskEventsBecomeMessages) {
    Open();
    auto& e = *Desk().sink;
    const SphereArray balls = Rack(0);
    JudgeRecord jg{};
    e.TurnOnPlay(5);
    e.BeginOnPlay(1, 2, 3, 4, 5);
    e.EndOnPlay(16, balls, jg);
    // The event claims 40 balls but gives three. The sent message carries only indices 0 to 2 and
    // leaves the rest zero, as checked at 398.
    e.EndOnPlay(40, std::span(balls).first(3), jg); // never reads past what it was given
    e.Moving(1, 2, 3);
    e.Moved(1, 2, 3);
    e.GuoMoving();
    e.Guo();
    // Of these last five events, exactly two produce frames, both of type Detect; the others send
    // nothing.
    e.SendDetect();
    e.StartCrash();
    e.EnableAdv(1);
    e.EndCrash();
    e.EndOnStartNoSendJg();
    EXPECT_EQ(SentTypes(), (std::vector<uint16_t>{
                               msg::Turn_InPlay, msg::Crash_Begin_InPlay, msg::Crash_End_InPlay,
                               msg::Crash_End_InPlay, msg::Ball_Moving, msg::Ball_Moved,
                               msg::Guo_InMoving, msg::Guo_InPlay, msg::Detect, msg::Detect}));
    CCrash_Begin_InPlay b;
    ASSERT_TRUE(b.Parse(socket.sent[1].body));
    // The message built from BeginOnPlay carries status -1 whatever the desk passed. z comes from
    // the fifth argument, 5.
    EXPECT_EQ(b.m_nStatus, -1);
    EXPECT_EQ(b.z, 5);
    CCrash_End_InPlay partial;
    ASSERT_TRUE(partial.Parse(socket.sent[3].body));
    EXPECT_EQ(partial.m_Sphere[2].index, 2);
    EXPECT_EQ(partial.m_Sphere[3].index, 0);
}

TEST_F(BilliardTableTest, ScoreListLeavesASeatWithoutAPlayerUnchanged) {
    // Seats the own player alone; Open then sees m_Me set and does not seat again.
    Seat(0, false);
    Open();
    CScore_List_Server score;
    score.m_nScore[1] = 99;
    Receive(score);
    ASSERT_EQ(Desk().scoreItems.size(), 2u);
    // Seat 1 has no person, so its score item stays zeroed even though the message gives it 99.
    EXPECT_EQ(Desk().scoreItems[1].m_nGameScore, 0);
    EXPECT_EQ(Desk().scoreItems[1].m_szNickname[0], '\0');
}

TEST_F(BilliardTableTest, VersionFailureEndsTheTable) {
    Open();
    CAgree_Start m;
    m.m_nSeatNo = 1;
    // A wrong version from seat 1 ends the table. The message names that seat's person as
    // nickname(username), the socket is closed, and only Exit_Game goes out.
    m.m_nVersion = kWrongVersion;
    Receive(m);
    EXPECT_TRUE(table->IsEnded());
    EXPECT_EQ(ui.shown, Calls{"end:鲍勃(bob)版本不对，游戏结束"});
    EXPECT_EQ(socket.calls.back(), "Close");
    EXPECT_EQ(SentTypes(), std::vector<uint16_t>{msg::Exit_Game});
}

// However the table ends, its desk's turn clock stops and it takes no more
// input; no game message goes to the server for it.
TEST_F(BilliardTableTest, AnEndedTableStopsItsDesk) {
    CGame_End_Server left;
    left.m_nPersonId = int32_t(kOther);
    left.m_nReason = 1;
    CAgree_Start wrongVersion;
    wrongVersion.m_nSeatNo = 1;
    wrongVersion.m_nVersion = kWrongVersion;
    CGame_Abort_Server abort;
    abort.m_nMode = AbortMode::StartupFailed;
    abort.m_nPersonId = kOther;
    // Each case ends a freshly opened table in its own way. The same desk calls and the same
    // absence of billiards frames are required for all four.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"the other left", [&] { Receive(left); }},
        {"wrong version", [&] { Receive(wrongVersion); }},
        {"start-up failed", [&] { Receive(abort); }},
        // Nothing arrives: the connection tries again and gives up.
        {"connection gave up",
         [&] {
             // Nothing is pushed, so each watchdog period triggers a reconnect until the
             // connection gives up after kMaxReconnects periods.
             clock.Advance(protocol::CTableConnection::kWatchdogMs *
                           protocol::CTableConnection::kMaxReconnects);
         }},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        // Resetting the settings clears m_Me, so Open seats the persons again. The old table is
        // destroyed before a new one is made.
        settings = {};
        table.reset();
        Open();
        end();
        ASSERT_TRUE(table->IsEnded());
        // Exactly these two calls: the choice is left and the status set to -1, nothing else.
        EXPECT_EQ(Desk().calls, (Calls{"ExitChoice", "SetStatus -1"}));
        // A frame may still go out, such as Exit_Game, but never one in the billiards group.
        for (uint16_t type : SentTypes())
            EXPECT_NE(GroupOf(type), MessageGroup::Billiards) << type;
    }
}

// ---- recovery -----------------------------------------------------------------------

TEST_F(BilliardTableTest, RecoveryCallsInOrder) {
    CRecover_Idle idle;
    idle.m_nScore[0] = 3;
    idle.m_nScore[1] = 4;
    // Only seat 1 has agreed, so exactly one StartDeal follows. Its desk seat depends on the own
    // seat, as the next case shows.
    idle.m_nAgreed[1] = 1;
    CRecover_Turn_OnKai k2;
    k2.m_nScore[0] = 3;
    k2.m_nScore[1] = 4;
    k2.m_Sphere = Rack(10);
    k2.m_nNext = 1;
    k2.num = 2;
    CRecover_Crash_OnKai k3;
    k3.m_nScore[0] = 3;
    k3.m_nScore[1] = 4;
    k3.m_Sphere = Rack(10);
    k3.m_nNext = 0;
    k3.arc = 11;
    k3.speed = 12;
    k3.x = 13;
    k3.y = 14;
    k3.z = 15;
    CRecover_Turn_OnPlay k4;
    k4.m_nScore[1] = 4;
    k4.m_Sphere = Rack(10);
    k4.m_nNext = 1;
    k4.num = 1;
    k4.m_nSeatNo_Mono = 1;
    k4.m_nSeatNo_Hua = 0;
    CRecover_Crash_OnPlay k5;
    k5.m_Sphere = Rack(10);
    k5.m_nNext = 1;
    k5.arc = 21;
    k5.m_nSeatNo_Mono = 0;
    k5.m_nSeatNo_Hua = 1;
    CRecover_Moving k6;
    k6.m_nScore[0] = 8;
    k6.m_Sphere = Rack(10);
    k6.m_nNext = 0;
    // With neither colour seat set, the 646 case has no SetMyColor call.
    k6.m_nSeatNo_Mono = kNoSeatWire;
    k6.m_nSeatNo_Hua = kNoSeatWire;

    // Each case gives the recovery message, the own seat, the expected desk calls and whether a
    // hand is in progress afterwards.
    const struct {
        const char* name;
        int16_t mySeat;
        std::function<void(BilliardTableTest&)> send;
        Calls calls;
        bool hand;
    } cases[] = {
        {"641",
         0,
         [&](BilliardTableTest& t) { t.Receive(idle); },
         {"StartGame", "StartDeal 1", "SetScore 0 3 1 4", "SetStatus 0"},
         false},
        {"641 from seat 1",
         1,
         [&](BilliardTableTest& t) { t.Receive(idle); },
         {"StartGame", "StartDeal 0", "SetScore 0 4 1 3", "SetStatus 0"},
         false},
        {"642",
         0,
         [&](BilliardTableTest& t) { t.Receive(k2); },
         {"SetStatus 1", "StartOneHandInRecover 1 16 balls x0=10", "SetChance 1 2",
          "SetScore 0 3 1 4", "StartChoice 1"},
         true},
        {"643",
         0,
         [&](BilliardTableTest& t) { t.Receive(k3); },
         {"ExitChoice", "SetStatus 2", "StartOneHandInRecover 0 16 balls x0=10", "SetScore 0 3 1 4",
          "StartCrash 0 11 12 13 14 15"},
         true},
        {"644",
         0,
         [&](BilliardTableTest& t) { t.Receive(k4); },
         {"SetStatus 3", "StartOneHandInRecover 1 16 balls x0=10", "SetChance 1 1", "SetStatus 3",
          "SetMyColor 1", "SetScore 0 0 1 4", "StartChoice 1"},
         true},
        {"645",
         0,
         [&](BilliardTableTest& t) { t.Receive(k5); },
         {"StartOneHandInRecover 1 16 balls x0=10", "SetStatus 4", "ExitChoice", "SetMyColor 0",
          "SetScore 0 0 1 0", "StartCrash 1 21 0 0 0 0"},
         true},
        {"646 open table",
         1,
         [&](BilliardTableTest& t) { t.Receive(k6); },
         {"SetStatus 5", "StartOneHandInRecover 1 16 balls x0=10", "SetScore 0 0 1 8",
          "SetStatus 5", "StartChoice 1"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        table.reset();
        // Every case gets its own table, so no state from an earlier recovery carries over.
        Open(c.mySeat);
        PersonState(kMe, PS::Back); // back in the running game: interrupted
        ASSERT_TRUE(table->IsInterrupted());
        // The logs from opening and from the Back state are cleared, so only the recovery
        // message's effects are compared.
        Desk().calls.clear();
        ui.Clear();
        socket.requests.clear();
        c.send(*this);
        EXPECT_EQ(Desk().calls, c.calls);
        EXPECT_FALSE(table->IsInterrupted());
        EXPECT_TRUE(table->GameStarted());
        EXPECT_EQ(table->HandInProgress(), c.hand);
        // Only the idle recovery, with no hand, repaints the UI once.
        EXPECT_EQ(ui.repaints, c.hand ? 0 : 1);
        // A replayed shot does not hold the socket back.
        EXPECT_EQ(std::count(socket.requests.begin(), socket.requests.end(), 0), 0);
    }
}

TEST_F(BilliardTableTest, AWatcherIsRecoveredFromTheWatchedSeat) {
    // No watcher record is added here. The own person becomes a watcher of seat 1 below, and amy
    // is added as a player at seat 1.
    Seat(0, true, false);
    settings.m_bPlayer = 0;
    settings.m_Me->status = PS::Watcher;
    settings.m_Me->seatno = 1; // watches seat 1
    settings.m_Persons.AddRecord(makePerson(1004, "amy", "艾米", 1, PS::AtSeat));
    Open();
    CRecover_Turn_OnPlay m;
    m.m_nScore[0] = 5;
    m.m_nScore[1] = 6;
    m.m_Sphere = Rack(0);
    m.m_nNext = 1;
    m.m_nSeatNo_Mono = 0;
    m.m_nSeatNo_Hua = 1;
    PersonState(kMe, PS::Back);
    Desk().calls.clear();
    Receive(m);
    // The desk is turned as if the watcher sat at seat 1. Next seat 1 becomes desk seat 0, and the
    // scores [5, 6] become SetScore 0 6 1 5.
    EXPECT_EQ(Desk().calls,
              (Calls{"SetStatus 3", "StartOneHandInRecover 0 16 balls x0=0", "SetChance 0 0",
                     "SetStatus 3", "SetMyColor 1", "SetScore 0 6 1 5", "StartChoice 0"}));
}

TEST_F(BilliardTableTest, LiveMovesAreDroppedWhileInterrupted) {
    Open();
    CGame_Abort_Server abort;
    abort.m_nMode = 2; // 3003 with mode 2 interrupts too
    Receive(abort);
    ASSERT_TRUE(table->IsInterrupted());
    COneHand_Start_Server hand;
    hand.m_Sphere = Rack(0);
    // While interrupted, the hand start, the strike, its end and the game start all reach no desk
    // call. GameStarted stays false.
    Receive(hand);
    CCrash_Begin_InStart begin;
    begin.m_nSeatNo = 1;
    Receive(begin);
    CCrash_End_InStart_Server end;
    Receive(end);
    Receive(CGame_Start_Server{});
    EXPECT_TRUE(Desk().calls.empty());
    EXPECT_FALSE(table->GameStarted());
    // The position comes from the recovery message; live moves follow it.
    CRecover_Turn_OnKai k2;
    k2.m_Sphere = Rack(0);
    // The recovery message ends the interruption. Only after it is a live turn from seat 1
    // replayed.
    Receive(k2);
    EXPECT_FALSE(table->IsInterrupted());
    Desk().calls.clear();
    CTurn_InStart turn;
    turn.m_nSeatNo = 1;
    turn.arc = 3;
    Receive(turn);
    EXPECT_EQ(Desk().calls, (Calls{"SetStatus 1", "TurnCue 1 3"}));
}

TEST_F(BilliardTableTest, WithoutRecoveryTheTableStaysInterrupted) {
    Open();
    PersonState(kMe, PS::Back);
    // Five times, 30000 on the virtual clock pass and a live message arrives. None of them ends
    // the interruption.
    for (int i = 0; i < 5; ++i) {
        clock.Advance(30000);
        Receive(CGame_Start_Server{});
    }
    EXPECT_TRUE(table->IsInterrupted());
    EXPECT_TRUE(Desk().calls.empty());
    // The receive watchdog is still running after all of this.
    EXPECT_TRUE(table->Connection()->Timers().IsActive(CTableConnection::kReceiveWatchdogTimer));
}

} // namespace
