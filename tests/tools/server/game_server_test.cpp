// The server against scripted clients on 127.0.0.1: the connection flow,
// a game from agreeing to the score list, verdicts on reported shots, exit
// negotiation, dropping and coming back, watchers, chat and magic actions,
// and input that must drop a client without harming anybody else.

#include "CRawSocketClient.h"
#include "ScriptedClient.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "desk/records/DeskStatus.h"
#include "game/protocol/Messages.h"
#include "game/protocol/TableCodes.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/ShotReplay.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/server/CGameServer.h"
#include "tools/server/ServerLog.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <random>

namespace server {
namespace {

using namespace protocol;
namespace DeskStatus = desk::DeskStatus;
using testing::ScriptedClient;
using testing::waitUntil;

// Desk and person ids every test logs in with; kIdW is the watcher's.
constexpr uint16_t kDesk = 4;
constexpr uint32_t kIdA = 501;
constexpr uint32_t kIdB = 502;
constexpr uint32_t kIdW = 503;

// Value-initialised first, so any record the wire array does not cover stays zero; lets replays
// and comparisons work on the referee's record type.
desk::SphereRecords records(const SphereArray& a) {
    desk::SphereRecords r{};
    std::copy(a.begin(), a.end(), r.begin());
    return r;
}

// Compares every record byte for byte, so each position, status and flag must match; used to show
// a verdict equals a local replay exactly.
bool same(const desk::SphereRecords& a, const desk::SphereRecords& b) {
    return std::memcmp(a.data(), b.data(), sizeof(SphereRecord) * a.size()) == 0;
}

class GameServerTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, read back through Port(). The fixed seed makes the
    // server's randomness repeat from run to run.
    void SetUp() override {
        SetLogToStderr(false);
        config.port = 0;
        config.seed = 77;
        Start();
    }
    // Clients go first, so their connections close while the server still exists; logging to
    // stderr is restored last.
    void TearDown() override {
        clients.clear();
        server.reset();
        SetLogToStderr(true);
    }

    // The server takes config when it is constructed, so tests that change a limit reset the
    // server and call this again.
    void Start() {
        server = std::make_unique<CGameServer>(config);
        QString error;
        ASSERT_TRUE(server->Listen(error)) << error.toStdString();
    }

    // Each client is owned by `clients`; erasing it from there closes its connection, which is how
    // tests make a player drop.
    ScriptedClient& Client() {
        clients.push_back(std::make_unique<ScriptedClient>(server->Port()));
        EXPECT_TRUE(clients.back()->Connected());
        return *clients.back();
    }

    // Both players seated; everything up to the first 601 consumed.
    void SeatBoth() {
        a = &Client();
        a->Login(kIdA, kDesk, 0);
        // Waiting for seat 0's state before seat 1 logs in keeps the two logins in this order.
        ASSERT_TRUE(a->Next(msg::Person_State_Server));
        b = &Client();
        b->Login(kIdB, kDesk, 1);
        // The start buttons reach both clients only once the second seat is filled.
        ASSERT_TRUE(a->Next(msg::Game_Start_Server));
        ASSERT_TRUE(b->Next(msg::Game_Start_Server));
        // Everything received so far is dropped, so later Next and Has calls see only what
        // follows.
        a->clear();
        b->clear();
    }

    // Both agree; returns the rack.
    COneHand_Start_Server AgreeBoth() {
        // Each seat sends its own agreement. The rack is dealt only after both, and it is checked
        // to arrive on both clients.
        CAgree_Start agree;
        agree.m_nSeatNo = 0;
        a->SendMsg(agree);
        agree.m_nSeatNo = 1;
        b->SendMsg(agree);
        auto rack = a->NextMsg<COneHand_Start_Server>();
        EXPECT_TRUE(rack);
        EXPECT_TRUE(b->Next(msg::OneHand_Start_Server));
        return rack.value_or(COneHand_Start_Server{});
    }

    ScriptedClient& Seat(int s) { return s == 0 ? *a : *b; }

    // The breaker breaks with an honest report; returns the verdict.
    CCrash_End_InStart_Server BreakHonestly(const COneHand_Start_Server& rack,
                                            const desk::Strike& strike) {
        // The rack names the breaker, so the opponent is `1 - s`.
        const int s = rack.m_nSeatNo;
        SendStrike<CCrash_Begin_InStart>(s, strike);
        // Replays the strike locally from the same rack with group -1, giving a report identical
        // to what the server recomputes.
        desk::CShotEngine engine;
        const desk::ShotOutcome out = referee::ReplayShot(
            engine, referee::CTablePosition::Rack(records(rack.m_Sphere)), -1, strike);
        Seat(s).SendMsg(CCrash_End_InStart::FromDesk(static_cast<uint16_t>(s), 16, out.balls.data(),
                                                     out.judge));
        // The verdict goes to both seats: it is parsed from the opponent's copy and only checked
        // to arrive at the breaker.
        auto verdict = Seat(1 - s).NextMsg<CCrash_End_InStart_Server>();
        EXPECT_TRUE(verdict);
        EXPECT_TRUE(Seat(s).Next(msg::Crash_End_InStart_Server));
        return verdict.value_or(CCrash_End_InStart_Server{});
    }

    // The strike of seat `s`, at the break or in play.
    template <class TBegin> void SendStrike(int s, const desk::Strike& strike) {
        // Copies arc, speed and tip into the begin message; the tip travels in the field `z`.
        TBegin begin;
        begin.m_nSeatNo = static_cast<uint16_t>(s);
        begin.arc = strike.arc;
        begin.speed = strike.speed;
        begin.z = strike.tip;
        Seat(s).SendMsg(begin);
    }

    // Seat `s` strikes in play from `position` and reports the replay.
    desk::ShotOutcome ShootHonestly(int s, const referee::CTablePosition& position, int group,
                                    const desk::Strike& shot) {
        // The begin message goes before the report, so the server knows the strike it must replay.
        SendStrike<CCrash_Begin_InPlay>(s, shot);
        desk::CShotEngine engine;
        const desk::ShotOutcome out = referee::ReplayShot(engine, position, group, shot);
        Seat(s).SendMsg(
            CCrash_End_InPlay::FromDesk(static_cast<uint16_t>(s), 16, out.balls.data(), out.judge));
        return out;
    }

    // Recovery messages (641 … 646) among everything `c` received.
    static int Recoveries(const ScriptedClient& c) {
        // Counting by type range relies on the recovery types being numbered in one run from
        // Recover_Idle to Recover_Moving.
        int n = 0;
        for (uint16_t t : c.Received())
            n += t >= msg::Recover_Idle && t <= msg::Recover_Moving;
        return n;
    }

    CServerConfig config;
    std::unique_ptr<CGameServer> server;
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    ScriptedClient* a = nullptr;
    ScriptedClient* b = nullptr;
    // Advancing this driver fires the server's timers that fall due, so tests reach any limit
    // without waiting in real time.
    platform::CManualTimerDriver timers;
};

// Arc, speed and tip, in the order desk::Strike holds them.
const desk::Strike kBreak{-30000, 2000, 0};

TEST_F(GameServerTest, StartUpFlowAsTheClientExpectsIt) {
    ScriptedClient& first = Client();
    first.Login(kIdA, kDesk, 0);
    const auto key = first.Next(msg::Connection_Key_Server);
    ASSERT_TRUE(key);
    // Sequence 0 is what lets the key pass whatever the client saw before it.
    EXPECT_EQ(key->header.seq, 0u) << "a key must pass whatever the client saw before";
    // The person list is read under its own type, Person_List_0. With only seat 0 present, it
    // names one person, seated at 0.
    const auto list = first.NextMsg<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_Persons.size(), 1u);
    EXPECT_EQ(list->m_Persons[0].m_Person.id, kIdA);
    EXPECT_EQ(list->m_Persons[0].m_Person.status, PersonState::AtSeat);
    EXPECT_EQ(list->m_Persons[0].m_Person.seatno, 0);
    EXPECT_TRUE(first.Next(msg::Avatar_List_0));
    const auto waiting = first.NextMsg<CPerson_State_Server>();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->m_nPersonId, kIdA);
    EXPECT_EQ(waiting->m_nState, PersonState::AtSeat);

    ScriptedClient& second = Client();
    second.Login(kIdB, kDesk, 1);
    ASSERT_TRUE(second.Next(msg::Game_Start_Server));
    // Seat 1's whole stream, in order: key, list, avatars, two person states, the start abort,
    // then the start buttons.
    const std::vector<uint16_t> expected = {msg::Connection_Key_Server, msg::Person_List_0,
                                            msg::Avatar_List_0,         msg::Person_State_Server,
                                            msg::Person_State_Server,   msg::Game_Abort_Server,
                                            msg::Game_Start_Server};
    EXPECT_EQ(second.Received(), expected);
    // Both clients then see the two InGame states, A's first, and the Started abort. NextMsg takes
    // each message as it reads it, so the Has check sees only what remains.
    for (ScriptedClient* c : {&first, &second}) {
        const auto s0 = c->NextMsg<CPerson_State_Server>();
        const auto s1 = c->NextMsg<CPerson_State_Server>();
        ASSERT_TRUE(s0 && s1);
        EXPECT_EQ(s0->m_nPersonId, kIdA);
        EXPECT_EQ(s0->m_nState, PersonState::InGame);
        EXPECT_EQ(s1->m_nPersonId, kIdB);
        EXPECT_EQ(s1->m_nState, PersonState::InGame);
        const auto go = c->NextMsg<CGame_Abort_Server>();
        ASSERT_TRUE(go);
        EXPECT_EQ(go->m_nMode, AbortMode::Started);
        EXPECT_FALSE(c->Has(msg::Person_State_Server)) << "no state 4 once both are here";
    }
    // Seat 0 also gets a second person list, now naming both players.
    const auto both = first.NextMsg<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->m_Persons.size(), 2u);
    // Faults counts frames that failed the client-side checks; zero means every frame passed them.
    EXPECT_EQ(first.Faults(), 0);
    EXPECT_EQ(second.Faults(), 0);
}

TEST_F(GameServerTest, DetectsAreAnswered) {
    SeatBoth();
    a->Send(msg::Detect, {});
    EXPECT_TRUE(a->Next(msg::Detect));
    EXPECT_FALSE(b->Has(msg::Detect));
}

TEST_F(GameServerTest, AGameFromAgreeingToTheScoreList) {
    // With two shots as the limit, the game ends after the break and one more shot, so the score
    // list is reached without playing a whole game.
    config.maxShotsPerGame = 2;
    server.reset();
    Start();
    SeatBoth();
    CAgree_Start agree;
    agree.m_nSeatNo = 0;
    a->SendMsg(agree);
    // A single agreement is echoed to both seats with the server's client version filled in, but
    // deals no rack.
    for (ScriptedClient* c : {a, b}) {
        const auto echo = c->NextMsg<CAgree_Start>();
        ASSERT_TRUE(echo);
        EXPECT_EQ(echo->m_nSeatNo, 0);
        EXPECT_EQ(echo->m_nVersion, kClientVersion);
    }
    EXPECT_FALSE(a->Has(msg::OneHand_Start_Server));
    agree.m_nSeatNo = 1;
    b->SendMsg(agree);
    const auto rack = a->NextMsg<COneHand_Start_Server>();
    ASSERT_TRUE(rack);
    EXPECT_EQ(rack->m_nSeatNo, 0);
    // A fresh rack has status 0 on all 16 balls.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rack->m_Sphere[static_cast<std::size_t>(i)].m_nStatus, 0);
    ASSERT_TRUE(b->Next(msg::OneHand_Start_Server));

    // Aiming is relayed to everybody; the strike with the state to set.
    CTurn_InStart turn;
    // An aiming message is relayed to the other seat unchanged.
    turn.arc = -123456;
    a->SendMsg(turn);
    const auto turned = b->NextMsg<CTurn_InStart>();
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->arc, -123456);
    const CCrash_End_InStart_Server verdict = BreakHonestly(*rack, kBreak);
    // The honest report matched the server's replay: one shot judged and no difference counted.
    EXPECT_EQ(server->Stats().shotsJudged, 1u);
    EXPECT_EQ(server->Stats().reportDifferences, 0u);
    // Seat 1 gets the strike relayed with BreakInFlight as its status and the speed that was sent.
    const auto struck = b->NextMsg<CCrash_Begin_InStart>();
    ASSERT_TRUE(struck);
    EXPECT_EQ(struck->m_nStatus, DeskStatus::BreakInFlight);
    EXPECT_EQ(struck->speed, kBreak.speed);

    // The second shot, by whoever the verdict names.
    referee::CTablePosition position =
        referee::CTablePosition::AfterShot(records(verdict.m_Sphere));
    const int next = verdict.m_nSeatNo;
    ASSERT_TRUE(next == 0 || next == 1);
    // After a foul the next player places the cue ball first. The break spot is used, and the
    // local position is moved to match before the replay.
    if (verdict.m_nStatus == DeskStatus::BallInHand) {
        const desk::BallPosition spot = desk::breakSpot();
        CBall_Moved moved;
        moved.m_nSeatNo = static_cast<uint16_t>(next);
        moved.x = desk::toInterface(spot.x);
        moved.y = desk::toInterface(spot.y);
        Seat(next).SendMsg(moved);
        const auto placed = Seat(1 - next).NextMsg<CBall_Moved>();
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->m_nStatus, DeskStatus::Aiming);
        position.PlaceCueBall({moved.x, moved.y});
    } else {
        EXPECT_EQ(verdict.m_nStatus, DeskStatus::Aiming);
    }
    // GroupOfSeat works out the shooter's group from the two seat fields of the verdict, each
    // decoded with SeatFromWire.
    const int group = referee::GroupOfSeat(next, SeatFromWire(verdict.m_nSeatNo_Mono),
                                           SeatFromWire(verdict.m_nSeatNo_Hua));
    const desk::ShotOutcome out = ShootHonestly(next, position, group, {-1500000, 700, 0});
    const auto shotVerdict = Seat(1 - next).NextMsg<CCrash_End_InPlay_Server>();
    ASSERT_TRUE(shotVerdict);
    // The in-play verdict equals the local replay byte for byte, so the honest report stood.
    EXPECT_TRUE(same(records(shotVerdict->m_Sphere), out.balls));
    EXPECT_EQ(server->Stats().reportDifferences, 0u);

    // Two shots is the limit here: the game is decided and the next offered.
    const auto scores = a->NextMsg<CScore_List_Server>();
    ASSERT_TRUE(scores);
    const int winner = scores->m_nWinner;
    ASSERT_TRUE(winner == 0 || winner == 1);
    // The game's winner scores 1 and the loser -1. The totals and win and loss counts each record
    // this single game.
    EXPECT_EQ(scores->m_nScore[winner], 1);
    EXPECT_EQ(scores->m_nScore[1 - winner], -1);
    EXPECT_EQ(scores->m_nTotalScore[winner], 1);
    EXPECT_EQ(scores->m_nWin[winner], 1);
    EXPECT_EQ(scores->m_nLose[1 - winner], 1);
    // Seat 0 is offered the next game, and seat 1 also gets the score list.
    EXPECT_TRUE(a->Next(msg::Game_Start_Server));
    EXPECT_TRUE(b->Next(msg::Score_List_Server));
    EXPECT_EQ(server->Stats().games, 1u);
    EXPECT_EQ(a->Faults(), 0);
    EXPECT_EQ(b->Faults(), 0);
}

TEST_F(GameServerTest, AnImpossibleReportIsReplacedByTheReplay) {
    SeatBoth();
    const COneHand_Start_Server rack = AgreeBoth();
    CCrash_Begin_InStart begin;
    begin.arc = kBreak.arc;
    begin.speed = kBreak.speed;
    a->SendMsg(begin);
    desk::CShotEngine engine;
    const desk::ShotOutcome truth = referee::ReplayShot(
        engine, referee::CTablePosition::Rack(records(rack.m_Sphere)), -1, kBreak);
    // Claims ball 3 went down on an earlier shot, which never happened.
    desk::SphereRecords lie = truth.balls;
    lie[3].m_nStatus = desk::kPocketedEarlier;
    a->SendMsg(CCrash_End_InStart::FromDesk(0, 16, lie.data(), truth.judge));
    const auto verdict = b->NextMsg<CCrash_End_InStart_Server>();
    ASSERT_TRUE(verdict);
    // The verdict holds the replayed balls, not the report. The one report counts both as replaced
    // and as differing.
    EXPECT_TRUE(same(records(verdict->m_Sphere), truth.balls));
    EXPECT_EQ(server->Stats().reportsReplaced, 1u);
    EXPECT_EQ(server->Stats().reportDifferences, 1u);
}

TEST_F(GameServerTest, OutOfTurnMessagesChangeNothing) {
    SeatBoth();
    AgreeBoth();
    CCrash_Begin_InStart begin;
    begin.m_nSeatNo = 1;
    b->SendMsg(begin); // seat 0 breaks, not seat 1
    CTurn_InPlay turn;
    b->SendMsg(turn);
    // Detect is answered only after the earlier messages are handled, so its echo marks the point
    // by which any relay would already have arrived.
    a->Send(msg::Detect, {});
    ASSERT_TRUE(a->Next(msg::Detect));
    EXPECT_FALSE(a->Has(msg::Crash_Begin_InStart));
    EXPECT_FALSE(a->Has(msg::Turn_InPlay));
    // The refused strike left the table still waiting for seat 0's break.
    EXPECT_EQ(server->Table(kDesk)->CurrentStage(), CTable::Stage::Break);
}

TEST_F(GameServerTest, ExitByAgreement) {
    SeatBoth();
    AgreeBoth();
    CExit_Request ask;
    ask.m_nPersonId = kIdA;
    a->SendMsg(ask);
    const auto asked = b->NextMsg<CExit_Request>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->m_nPersonId, kIdA);
    CExit_Answer yes;
    yes.m_nPersonId = kIdB;
    yes.m_nSeatNo = 1;
    yes.m_nAskerId = kIdA;
    // Answer 0 accepts the request; the next test refuses with 1.
    yes.m_nAnswer = 0;
    b->SendMsg(yes);
    // Both seats get the answer and an Agreed game end naming the asker, then both connections
    // close.
    for (ScriptedClient* c : {a, b}) {
        ASSERT_TRUE(c->Next(msg::Exit_Answer));
        const auto end = c->NextMsg<CGame_End_Server>();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdA));
        EXPECT_EQ(end->m_nReason, GameEndReason::Agreed);
        EXPECT_TRUE(c->WaitClosed());
    }
}

TEST_F(GameServerTest, ExitRefusedAndUnanswered) {
    SeatBoth();
    AgreeBoth();
    CExit_Request ask;
    ask.m_nPersonId = kIdA;
    a->SendMsg(ask);
    ASSERT_TRUE(b->Next(msg::Exit_Request));
    CExit_Answer no;
    no.m_nAskerId = kIdA;
    no.m_nAnswer = 1;
    b->SendMsg(no);
    const auto refused = a->NextMsg<CExit_Refused_Server>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->m_nPersonId, kIdA);

    // Asked again and not answered in time: refused as well.
    a->SendMsg(ask);
    ASSERT_TRUE(b->Next(msg::Exit_Request));
    // Advancing exactly exitAnswerMs refuses the unanswered request, and the table keeps running.
    timers.Advance(config.limits.exitAnswerMs);
    EXPECT_TRUE(a->Next(msg::Exit_Refused_Server));
    EXPECT_FALSE(server->Table(kDesk)->Ended());
}

TEST_F(GameServerTest, LeavingByForceLosesTheGame) {
    SeatBoth();
    AgreeBoth();
    CExit_Game leave;
    leave.m_nPersonId = kIdA;
    leave.m_nForce = 1;
    // A forced leave during a game hands it to the other seat and ends the table.
    a->SendMsg(leave);
    const auto scores = b->NextMsg<CScore_List_Server>();
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->m_nWinner, 1);
    const auto end = b->NextMsg<CGame_End_Server>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->m_nReason, GameEndReason::Forced);
    // Checked after the game end has arrived, so a next-game offer sent with it would have been
    // seen.
    EXPECT_FALSE(b->Has(msg::Game_Start_Server)) << "no next game after the table ended";
}

TEST_F(GameServerTest, LeavingBetweenGamesIsANormalExit) {
    SeatBoth();
    CExit_Game leave;
    leave.m_nPersonId = kIdB;
    // Leaving before any game has been agreed ends the table with the Normal reason, and the other
    // player is closed too.
    b->SendMsg(leave);
    const auto end = a->NextMsg<CGame_End_Server>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdB));
    EXPECT_EQ(end->m_nReason, GameEndReason::Normal);
    EXPECT_TRUE(a->WaitClosed());
}

// The table's last message reaches a player who leaves at the same moment
// as the other, whatever his system does with unread data on a reset: the
// server hands over what is queued, shuts only its sending half, reads and
// drops what still comes, and closes after the player (or a short time).
struct CloseCase {
    // Labels the generated test case through the lambda passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    bool playerCloses; // or he never does, and the server lets him go
};

// Each parameter runs the same scenario with the late player either closing or never closing.
class GracefulCloseTest : public GameServerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GracefulCloseTest, BothLeavingAtOnceHearTheTableEndWithoutAReset) {
    a = &Client();
    a->Login(kIdA, kDesk, 0);
    ASSERT_TRUE(a->Next(msg::Person_State_Server));
    // A raw socket client whose reading can be held back and whose TCP state can be inspected,
    // used for the late player.
    testing::CRawSocketClient late(server->Port());
    ASSERT_TRUE(late.Connected());
    late.Login(kIdB, kDesk, 1);
    ASSERT_TRUE(a->Next(msg::Game_Start_Server));
    ASSERT_TRUE(late.Next(msg::Game_Start_Server));

    // Seat 0 leaves first and ends the table; seat 1's own leaving comes
    // after the server has closed its side, and he reads nothing meanwhile.
    late.HoldReads();
    CExit_Game leave;
    leave.m_nPersonId = kIdA;
    a->SendMsg(leave);
    // Seat 0's exit is echoed to him before his connection closes.
    ASSERT_TRUE(a->Next(msg::Exit_Game));
    ASSERT_TRUE(a->WaitClosed());
    leave.m_nPersonId = kIdB;
    leave.m_nSeatNo = 1;
    late.SendMsg(leave);
    // CLOSE_WAIT on the client side means the server's FIN has arrived: the server shut its
    // sending half.
    EXPECT_TRUE(waitUntil([&] { return late.TcpState() == TCP_CLOSE_WAIT; }))
        << "the server shut its sending half";
    // Staying in CLOSE_WAIT for 300 ms shows that the exit that arrived after the shutdown drew no
    // reset.
    EXPECT_FALSE(waitUntil([&] { return late.TcpState() != TCP_CLOSE_WAIT; }, 300))
        << "a reset for what came after";
    // No socket error is pending on the client either.
    EXPECT_EQ(late.PendingError(), 0);

    if (GetParam().playerCloses) {
        EXPECT_EQ(late.ReadToEnd(2000), 0) << "the stream ends cleanly";
        late.CloseNow();
        // LingeringSockets counts server sockets still draining after their close; it reaches 0
        // once the player's own close is seen.
        EXPECT_TRUE(waitUntil([] { return CClientLink::LingeringSockets() == 0; }, 2000))
            << "the server closes once the player has";
    } else {
        // The longer wait covers the server's grace for a peer that never closes.
        EXPECT_TRUE(waitUntil([] { return CClientLink::LingeringSockets() == 0; }, 6000))
            << "the server lets a player who never closes go";
        EXPECT_EQ(late.PendingError(), 0);
        EXPECT_EQ(late.ReadToEnd(2000), 0) << "the stream ends cleanly";
    }
    // The game end must be among the bytes read before the clean end of the stream.
    const auto end = late.NextMsg<CGame_End_Server>(0, 0);
    ASSERT_TRUE(end) << "the table's last message was lost";
    EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdA));
    EXPECT_EQ(end->m_nReason, GameEndReason::Normal);
    EXPECT_EQ(late.Faults(), 0);
}

// Each case is named by its own name field.
INSTANTIATE_TEST_SUITE_P(Peers, GracefulCloseTest,
                         ::testing::Values(CloseCase{"PlayerCloses", true},
                                           CloseCase{"PlayerNeverCloses", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameServerTest, ADroppedPlayerComesBackToTheGame) {
    SeatBoth();
    const COneHand_Start_Server rack = AgreeBoth();
    const CCrash_End_InStart_Server verdict = BreakHonestly(rack, kBreak);
    // The player to move drops: nobody can strike until he is back.
    const int mover = verdict.m_nSeatNo;
    ScriptedClient& other = Seat(1 - mover);
    a->clear();
    b->clear();
    // Erasing the mover's client closes his connection, and the other seat is told he is offline.
    std::erase_if(clients, [&](const auto& c) { return c.get() == &Seat(mover); });
    const auto offline = other.NextMsg<CPerson_Offline_Server>();
    ASSERT_TRUE(offline);
    const uint32_t moverId = mover == 0 ? kIdA : kIdB;
    EXPECT_EQ(offline->m_nPersonId, moverId);

    ScriptedClient& back = Client();
    // A login with the same id and seat makes him Back rather than a new player.
    back.Login(moverId, kDesk, static_cast<uint16_t>(mover));
    const auto state = back.NextMsg<CPerson_State_Server>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->m_nPersonId, moverId);
    EXPECT_EQ(state->m_nState, PersonState::Back);
    ASSERT_TRUE(other.Next(msg::Person_State_Server));
    // Exactly one recovery message: the position of the table after the break.
    const uint16_t expectedType = verdict.m_nStatus == DeskStatus::BallInHand
                                      ? msg::Recover_Moving
                                      : msg::Recover_Turn_OnPlay;
    const auto recovery = back.Next(expectedType);
    ASSERT_TRUE(recovery);
    EXPECT_EQ(Recoveries(back), 1);
    // CRecoverHead is the part both recovery messages share, so the checks after the branch apply
    // to either one.
    CRecoverHead head;
    if (expectedType == msg::Recover_Turn_OnPlay) {
        CRecover_Turn_OnPlay m;
        ASSERT_TRUE(m.Parse(recovery->body));
        head = m;
        // For a turn recovery, the count and seat fields also carry over from the verdict.
        EXPECT_EQ(m.num, verdict.gan_num);
        EXPECT_EQ(m.m_nSeatNo_Mono, verdict.m_nSeatNo_Mono);
    } else {
        CRecover_Moving m;
        ASSERT_TRUE(m.Parse(recovery->body));
        head = m;
    }
    EXPECT_EQ(head.m_nNext, verdict.m_nSeatNo);
    // Each ball's x and status in the recovery match the break's verdict.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(head.m_Sphere[static_cast<std::size_t>(i)].m_nX,
                  verdict.m_Sphere[static_cast<std::size_t>(i)].m_nX);
        EXPECT_EQ(head.m_Sphere[static_cast<std::size_t>(i)].m_nStatus,
                  verdict.m_Sphere[static_cast<std::size_t>(i)].m_nStatus);
    }
    // The other desk is brought to the same rebuilt position.
    EXPECT_TRUE(other.Next(expectedType));
    EXPECT_EQ(back.Faults(), 0);
}

TEST_F(GameServerTest, AShooterBackDuringHisShotGetsItJudgedFromTheReplay) {
    SeatBoth();
    const COneHand_Start_Server rack = AgreeBoth();
    CCrash_Begin_InStart begin;
    begin.arc = kBreak.arc;
    begin.speed = kBreak.speed;
    a->SendMsg(begin);
    // The strike has reached seat 1, so the server is now waiting for seat 0's report.
    ASSERT_TRUE(b->Next(msg::Crash_Begin_InStart));
    // The breaker's new connection arrives before the old one is noticed.
    ScriptedClient& back = Client();
    back.Login(kIdA, kDesk, 0);
    const auto verdict = b->NextMsg<CCrash_End_InStart_Server>();
    ASSERT_TRUE(verdict) << "judged without waiting for a report";
    desk::CShotEngine engine;
    const desk::ShotOutcome truth = referee::ReplayShot(
        engine, referee::CTablePosition::Rack(records(rack.m_Sphere)), -1, kBreak);
    // With no report to judge, the verdict is the server's own replay of the strike.
    EXPECT_TRUE(same(records(verdict->m_Sphere), truth.balls));
    const auto state = back.NextMsg<CPerson_State_Server>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->m_nState, PersonState::Back);
    EXPECT_TRUE(a->WaitClosed()) << "the old connection is dropped";

    // When the other player is to aim, his strike may be on its way: the
    // returning desk gets its table, with everybody, after that shot.
    const int next = verdict->m_nSeatNo;
    // Only when seat 1 is to aim is his shot played first; otherwise the recovery may come at
    // once.
    if (next == 1 && verdict->m_nStatus == DeskStatus::Aiming) {
        EXPECT_EQ(Recoveries(back), 0);
        const int group = referee::GroupOfSeat(1, SeatFromWire(verdict->m_nSeatNo_Mono),
                                               SeatFromWire(verdict->m_nSeatNo_Hua));
        ShootHonestly(1, referee::CTablePosition::AfterShot(records(verdict->m_Sphere)), group,
                      {-1500000, 700, 0});
        const auto shotVerdict = b->NextMsg<CCrash_End_InPlay_Server>();
        ASSERT_TRUE(shotVerdict);
        EXPECT_EQ(shotVerdict->m_nStatus, DeskStatus::NoInput)
            << "the position message hands on the turn";
    }
    // Either way, exactly one recovery reaches the returning client, and it is not
    // Recover_Crash_OnKai.
    EXPECT_TRUE(waitUntil([&] { return Recoveries(back) == 1; }));
    EXPECT_FALSE(back.Has(msg::Recover_Crash_OnKai));
    EXPECT_EQ(server->Stats().reportDifferences, 0u);
}

TEST_F(GameServerTest, APlayerWhoDoesNotComeBackEndsTheGame) {
    SeatBoth();
    AgreeBoth();
    // The first client is seat 0, so erasing it drops A.
    clients.erase(clients.begin());
    ASSERT_TRUE(b->Next(msg::Person_Offline_Server));
    // One ms short of the grace, nothing has ended. The last ms ends the game, naming A, with the
    // reason Dropped.
    timers.Advance(config.limits.reconnectGraceMs - 1);
    EXPECT_FALSE(b->Has(msg::Exit_Game));
    timers.Advance(1);
    const auto end = b->NextMsg<CGame_End_Server>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdA));
    EXPECT_EQ(end->m_nReason, GameEndReason::Dropped);
}

TEST_F(GameServerTest, TheSecondPlayerMustComeWithinTheStartUpLimit) {
    // Below the watchdog: this client sends no keep-alive while it waits.
    config.limits.startupMs = config.limits.watchdogMs / 2;
    server.reset();
    Start();
    ScriptedClient& alone = Client();
    alone.Login(kIdA, kDesk, 0);
    ASSERT_TRUE(alone.Next(msg::Person_State_Server));
    // Advancing by exactly startupMs reaches the start-up limit.
    timers.Advance(config.limits.startupMs);
    const auto abort = alone.NextMsg<CGame_Abort_Server>();
    ASSERT_TRUE(abort);
    EXPECT_EQ(abort->m_nMode, AbortMode::StartupFailed);
    // The abort does not blame a player leaving: seat 0 stayed, and nobody else came.
    EXPECT_NE(abort->m_nKind, AbortKind::PlayerLeft);
    EXPECT_TRUE(alone.WaitClosed());
}

// The lone player's client reconnects by itself while it waits: the server
// keeps the table, and its start-up limit, for him.
TEST_F(GameServerTest, ALonePlayerWhoReconnectsStillHearsTheStartUpLimit) {
    config.limits.startupMs = config.limits.watchdogMs / 2;
    server.reset();
    Start();
    ScriptedClient* alone = &Client();
    alone->Login(kIdA, kDesk, 0);
    ASSERT_TRUE(alone->Next(msg::Person_State_Server));
    // Half the limit passes before his connection goes.
    timers.Advance(config.limits.startupMs / 2);
    clients.clear(); // his connection goes
    // Waiting for zero connections confirms the drop was handled before checking that the table
    // remains.
    ASSERT_TRUE(waitUntil([&] { return server->Connections() == 0; }));
    ASSERT_TRUE(server->Table(kDesk)) << "the table went with his connection";
    alone = &Client();
    alone->Login(kIdA, kDesk, 0);
    ASSERT_TRUE(alone->Next(msg::Person_State_Server));
    // The rest of the limit is taken as a difference, so odd limits still add up (1001 splits into
    // 500 and 501). The abort then shows the limit counts from the table's start, not from his
    // return.
    timers.Advance(config.limits.startupMs - config.limits.startupMs / 2);
    const auto abort = alone->NextMsg<CGame_Abort_Server>();
    ASSERT_TRUE(abort);
    EXPECT_EQ(abort->m_nMode, AbortMode::StartupFailed);
    EXPECT_TRUE(alone->WaitClosed());
}

TEST_F(GameServerTest, AWatcherSeesTheTableAndIsAnnounced) {
    SeatBoth();
    ScriptedClient& w = Client();
    // The extra argument 0 is the watch number, which makes this login a watcher of seat 1.
    w.Login(kIdW, kDesk, 1, 0);
    const auto list = w.NextMsg<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(list);
    // Both players and the watcher are listed.
    EXPECT_EQ(list->m_Persons.size(), 3u);
    const auto state = w.NextMsg<CPerson_State_Server>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->m_nState, PersonState::Watching);
    const auto idle = w.NextMsg<CRecover_Idle>();
    ASSERT_TRUE(idle) << "a running table sends its position";
    // The players hear of the arrival under Watcher_Arrive_0, with the watcher's status and his
    // watch number 0.
    const auto arrive = a->NextMsg<CWatcher_Arrive_Server>(msg::Watcher_Arrive_0);
    ASSERT_TRUE(arrive);
    EXPECT_EQ(arrive->m_Person.m_Person.id, kIdW);
    EXPECT_EQ(arrive->m_Person.m_Person.status, PersonState::Watcher);
    EXPECT_EQ(arrive->m_Person.m_Person.watchno, 0);

    // The watcher leaves: everybody, himself included, hears it.
    CExit_Watch leave;
    leave.m_nPersonId = kIdW;
    w.SendMsg(leave);
    const auto left = b->NextMsg<CPerson_Leave_Server>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->m_nPersonId, kIdW);
    EXPECT_TRUE(w.Next(msg::Exit_Watch));
    EXPECT_TRUE(w.WaitClosed());
}

TEST_F(GameServerTest, ChatAndMagicActions) {
    SeatBoth();
    CChat_Line line;
    line.m_nType = msg::Chat_Line_Plain;
    line.m_nPersonId = 999; // a claim the server does not believe
    line.SetText("hello");
    a->SendMsg(line);
    for (ScriptedClient* c : {a, b}) {
        const auto heard = c->NextMsg<CChat_Line>(msg::Chat_Line_Plain);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->m_sText, "hello");
        // The server puts the sender's own id in its place.
        EXPECT_EQ(heard->m_nPersonId, kIdA);
    }
    CMagic_Action magic;
    magic.m_nKind = 2;
    magic.m_nTargetId = static_cast<int32_t>(kIdB);
    a->SendMsg(magic);
    const auto seen = b->NextMsg<CMagic_Action>();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->m_nSenderId, kIdA);
    // The action had one target, so it is not marked as going to all.
    EXPECT_EQ(seen->m_nToAll, 0);
    a->SendMsg(magic); // too soon after the first
    const auto refused = a->NextMsg<CMagic_Action_Failed_Server>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->m_nKind, 3);
}

TEST_F(GameServerTest, AWrongVersionEndsTheTable) {
    SeatBoth();
    CAgree_Start old;
    old.m_nSeatNo = 0;
    old.m_nVersion = 17;
    a->SendMsg(old);
    const auto failure = b->NextMsg<CAgree_Start>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->m_nSeatNo, 0);
    // Seat 1 is told through an agreement echo carrying kWrongVersion in place of a version, and
    // is then closed with the table.
    EXPECT_EQ(failure->m_nVersion, kWrongVersion);
    EXPECT_TRUE(b->WaitClosed());
}

TEST_F(GameServerTest, PlayTimeNotices) {
    // Short notice times let both notices fire within a few simulated seconds.
    config.limits.playTimeNotice1Ms = 1000;
    config.limits.playTimeNotice2Ms = 3000;
    server.reset();
    Start();
    SeatBoth();
    timers.Advance(1000);
    auto notice = a->NextMsg<CPlay_Time_Server>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->m_nKind, 1);
    ASSERT_TRUE(a->Next(msg::Play_Time_Server)); // the other seat's
    // 1000 + 2000 = 3000 ms in all, the time of the second notice.
    timers.Advance(2000);
    notice = a->NextMsg<CPlay_Time_Server>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->m_nKind, 2);
}

// Players arriving all at once (a restarted server's tables coming back)
// while the server is busy elsewhere wait in the system's queue of
// connections. One that does not fit there is not refused but dropped, and
// its connection waits a second or more for the retry.
TEST_F(GameServerTest, ABurstOfConnectionsWaitsInTheSystemsQueue) {
    constexpr int kBurst = 400;
    int systemCap = 0;
    // somaxconn caps any listen backlog; below 400 the burst could not fit, whatever the server
    // asks for.
    std::ifstream("/proc/sys/net/core/somaxconn") >> systemCap;
    if (systemCap < kBurst)
        GTEST_SKIP() << "the system caps the queue at " << systemCap;

    // Closes each socket when the vector goes, even when an ASSERT returns early.
    struct Fd {
        explicit Fd(int f) : fd(f) {}
        ~Fd() { ::close(fd); }
        Fd(const Fd&) = delete;
        Fd& operator=(const Fd&) = delete;
        int fd;
    };
    std::vector<std::unique_ptr<Fd>> sockets;
    std::vector<pollfd> pending;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kBurst; ++i) {
        // A non-blocking connect usually returns EINPROGRESS; the queued handshake is then awaited
        // through POLLOUT.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(std::make_unique<Fd>(fd));
        const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << std::strerror(errno);
        pending.push_back({fd, POLLOUT, 0});
    }
    // No event is handled meanwhile: the server takes none of them from the
    // queue. Each poll waits for the next connection to complete.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int failed = 0;
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        if (::poll(pending.data(), pending.size(), 200) < 0)
            break;
        // A socket with any event is finished: SO_ERROR is 0 for a connect that completed and
        // nonzero for one that failed. Sockets without events stay to be polled again.
        std::erase_if(pending, [&](const pollfd& p) {
            if (p.revents == 0)
                return false;
            int error = -1;
            socklen_t size = sizeof error;
            if (::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                ++failed;
            return true;
        });
    }
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(pending.empty()) << pending.size() << " of " << kBurst
                                 << " connections still waiting";
    // Once waitUntil runs events again, the server takes every queued connection.
    EXPECT_TRUE(waitUntil([&] { return server->Connections() == std::size_t(kBurst); }));
}

TEST_F(GameServerTest, ASilentClientIsDropped) {
    ScriptedClient& silent = Client();
    silent.Login(kIdA, kDesk, 0);
    ASSERT_TRUE(silent.Next(msg::Person_State_Server));
    // Advancing a full watchdog period with nothing sent drops the connection.
    timers.Advance(config.limits.watchdogMs);
    EXPECT_TRUE(silent.WaitClosed());
}

// The watchdog counts from each connection's last message: one that keeps
// talking outlives many watchdog periods, and one that falls silent is
// dropped exactly a watchdog period after its last message, not earlier.
TEST_F(GameServerTest, TheWatchdogCountsFromTheLastMessage) {
    // Below every game timer, so only the watchdog acts in this time.
    config.limits.watchdogMs = 4000;
    server.reset();
    Start();
    SeatBoth();
    AgreeBoth();
    const int watchdog = config.limits.watchdogMs;
    // Returns whether the Detect echo arrived, so the message both counted as activity and was
    // handled.
    const auto detect = [](ScriptedClient* c) {
        c->Send(msg::Detect, {});
        return c->Next(msg::Detect).has_value();
    };
    // Each round is 2000 + 100 = 2100 ms. Seven rounds make 14700 ms, several watchdog periods,
    // yet regular messages keep both connections.
    for (int i = 0; i < 7; ++i) {
        timers.Advance(watchdog / 2 + 100);
        ASSERT_TRUE(detect(a)) << "round " << i;
        ASSERT_TRUE(detect(b)) << "round " << i;
    }
    ASSERT_FALSE(b->Has(msg::Person_Offline_Server));

    // a falls silent; b goes on talking.
    timers.Advance(watchdog / 2);
    ASSERT_TRUE(detect(b));
    // A last spoke in the loop's final round: 2000 + 1999 = 3999 ms have passed since, one short
    // of the 4000 ms watchdog.
    timers.Advance(watchdog / 2 - 1);
    ASSERT_TRUE(detect(b)); // answered after anything a's drop would have sent b
    EXPECT_FALSE(b->Has(msg::Person_Offline_Server)) << "dropped before its time";
    // The last ms completes the 4000 ms, and b is told A is offline.
    timers.Advance(1);
    EXPECT_TRUE(b->Next(msg::Person_Offline_Server));
    EXPECT_TRUE(a->WaitClosed());
}

// Each case is one connection that misbehaves; the server drops it and
// goes on serving the table that is playing meanwhile.
TEST_F(GameServerTest, BadInputDropsTheClientOnly) {
    SeatBoth();
    struct Case {
        const char* name;
        std::function<void(ScriptedClient&)> act;
        // Whether the dropped client is expected to get No_Server before the close.
        bool answeredWithNoServer;
    };
    // A Detect header with sequence 1 and the given length field, sent with no body after it.
    const auto headerWithLength = [](uint32_t length) {
        auto h = MessageHeader::Make(msg::Detect, length, 1).Encode();
        return std::vector<uint8_t>(h.begin(), h.end());
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](ScriptedClient& c) { c.SendRaw(std::vector<uint8_t>(64, 0xAB)); },
         false},
        {"a length no message has", [&](ScriptedClient& c) { c.SendRaw(headerWithLength(5)); },
         false},
        {"a huge length", [&](ScriptedClient& c) { c.SendRaw(headerWithLength(0x7FFFFFFF)); },
         false},
        {"a message before the login", [](ScriptedClient& c) { c.Send(msg::Detect, {}); }, false},
        {"a login with a broken trailer",
         [](ScriptedClient& c) {
             CTable_Login login;
             login.m_nPersonId = 9;
             auto frame = BuildFrame(msg::Table_Login, 1, login.Build(), TrailerKind::Keyed, 5);
             c.SendRaw(frame);
         },
         false},
        {"a wrong digest after the login",
         [](ScriptedClient& c) {
             // Person ids 601 to 606 and desk 9 keep these logins apart from the players seated at
             // kDesk.
             c.Login(601, 9, 0);
             c.Next(msg::Connection_Key_Server);
             // Changing the key by one makes the next frame's digest wrong.
             c.Sender().SetKey(c.Key() + 1);
             c.Send(msg::Detect, {});
         },
         false},
        {"an old sequence number",
         [](ScriptedClient& c) {
             c.Login(602, 9, 0);
             c.Next(msg::Connection_Key_Server);
             c.Send(msg::Detect, {});
             // Rewinding the counter by one repeats the sequence number already used.
             c.Sender().SetCounter(c.Sender().Counter() - 1);
             c.Send(msg::Detect, {});
         },
         false},
        {"a body too short for its message",
         [](ScriptedClient& c) {
             c.Login(603, 9, 0);
             c.Next(msg::Connection_Key_Server);
             c.Send(msg::Crash_End_InPlay, std::vector<uint8_t>(10, 0));
         },
         false},
        {"a second login",
         [](ScriptedClient& c) {
             c.Login(604, 9, 0);
             c.Next(msg::Connection_Key_Server);
             c.Login(604, 9, 0);
         },
         false},
        {"a seat that does not exist", [](ScriptedClient& c) { c.Login(605, 9, 7); }, true},
        {"a seat somebody else holds", [](ScriptedClient& c) { c.Login(606, kDesk, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClient& bad = Client();
        c.act(bad);
        EXPECT_TRUE(bad.WaitClosed());
        // Only the two seat cases get No_Server; every other case is closed without it.
        EXPECT_EQ(bad.Has(msg::No_Server), c.answeredWithNoServer);
        // The table playing meanwhile is untouched.
        a->Send(msg::Detect, {});
        EXPECT_TRUE(a->Next(msg::Detect));
    }
    EXPECT_EQ(a->Faults(), 0);
    // The table never left its agreeing stage while the bad clients came and went.
    EXPECT_EQ(server->Table(kDesk)->CurrentStage(), CTable::Stage::Agreeing);
}

// Well-framed messages with random bodies, in and out of turn, from both
// players and a watcher, through every stage a game reaches: the server
// judges or ignores them and never falls over.
TEST_F(GameServerTest, RandomBodiesNeverHurtTheServer) {
    SeatBoth();
    ScriptedClient& w = Client();
    w.Login(kIdW, kDesk, 0, 0);
    // A watcher joining between games still gets the idle recovery.
    ASSERT_TRUE(w.Next(msg::Recover_Idle));
    std::mt19937 rng(5);
    std::size_t rows = 0;
    // Every message type the client side can send is a candidate, except the login.
    const MessageInfo* table = MessageRows(rows);
    std::vector<uint16_t> types;
    for (std::size_t i = 0; i < rows; ++i)
        if (table[i].clientName[0] != '\0' && table[i].type != msg::Table_Login)
            types.push_back(table[i].type);
    const auto randomBody = [&](uint16_t type) {
        // Long enough to parse (a shorter body drops its sender, which the
        // bad-input test covers), sometimes longer than the message.
        std::size_t size = ClientMinBody(type);
        // One time in four, the body gets up to 299 extra bytes.
        if (rng() % 4 == 0)
            size += rng() % 300;
        std::vector<uint8_t> body(size);
        for (auto& byte : body)
            byte = static_cast<uint8_t>(rng());
        // Seat fields that name a real seat reach deeper into the game.
        if (size >= 2 && rng() % 2 == 0) {
            body[0] = 0;
            body[1] = static_cast<uint8_t>(rng() % 2);
        }
        return body;
    };
    for (int round = 0; round < 300; ++round) {
        // Every seventh round the watcher sends; otherwise one of the players, chosen at random.
        ScriptedClient* c = round % 7 == 0 ? &w : (rng() % 2 ? a : b);
        const uint16_t type = types[rng() % types.size()];
        if (type == msg::Exit_Game || type == msg::Exit_Watch || type == msg::Leave_Seat ||
            type == msg::Exit_Answer || type == msg::Exit_Request || type == msg::Agree_Start)
            continue; // these end the table or the watcher's stay, by design
        c->Send(type, randomBody(type));
        // One message at a time, so that both players' messages interleave.
        c->Send(msg::Detect, {});
        ASSERT_TRUE(c->Next(msg::Detect)) << "round " << round << " type " << type;
        // Every tenth round both players agree, so a new game starts whenever the last one has
        // ended.
        if (round % 10 == 0) {
            // Keep a game going so that reports and placements are judged.
            CAgree_Start agree;
            agree.m_nSeatNo = 0;
            a->SendMsg(agree);
            agree.m_nSeatNo = 1;
            b->SendMsg(agree);
        }
    }
    for (ScriptedClient* c : {a, b, &w}) {
        c->Send(msg::Detect, {});
        EXPECT_TRUE(c->Next(msg::Detect)) << "the server still answers";
        EXPECT_EQ(c->Faults(), 0);
    }
    // Some random reports were judged, so the messages got as far as the referee.
    EXPECT_GT(server->Stats().shotsJudged, 0u) << "random reports reached the referee";
}

} // namespace
} // namespace server
