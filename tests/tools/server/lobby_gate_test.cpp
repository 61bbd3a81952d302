// The table server under a fake lobby on 127.0.0.1: it registers with the
// MAC of the lobby's nonce, admits a table login only with the lobby's
// grant and closes any other at once (its log saying why), tells the lobby
// who was admitted and who left, and keeps each game's result until the
// lobby acknowledges it, sending it again after every reconnection.

#include "CFakeLobby.h"
#include "ScriptedClient.h"
#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/PlayerMessages.h"
#include "game/protocol/Messages.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkBytes.h"
#include "tools/server/CGameServer.h"
#include "tools/server/ServerLog.h"

#include <gtest/gtest.h>
#include <memory>

namespace server {
namespace {

using namespace protocol;
using test_support::waitUntil;
using testing::CFakeLobby;
using testing::ScriptedClient;

// Every grant and login in these tests is for this desk; kIdA and kIdB are the two players, who
// take seats 0 and 1 in SeatBothAndRack.
constexpr uint16_t kDesk = 6;
constexpr uint32_t kIdA = 601;
constexpr uint32_t kIdB = 602;
// The fake clock's starting value in milliseconds. The server reads `now` through
// config.lobby.clock, so a test passes a grant's expiry by adding to `now`.
constexpr int64_t kNow = 1'700'000'000'000;
// Shared with the fake lobby. The registration test checks the MAC against it and checks that no
// log line ever contains it.
const QByteArray kSecret = QByteArrayLiteral("the test's shared secret");

// The lobby's record of a player. Its fixed figures come back in the table's person list, and the
// user name is built from the id: 601 gives "user601".
lobbyproto::Person personOf(uint32_t id, const QString& nick, int32_t score) {
    lobbyproto::Person p;
    p.id = id;
    p.user = QStringLiteral("user%1").arg(id);
    p.nick = nick;
    p.sex = 1;
    p.head = 17;
    p.level = 4;
    p.score = score;
    p.wins = 11;
    p.losses = 9;
    p.draws = 2;
    return p;
}

// Each test starts with the server listening and already registered on the fake lobby's first
// connection. Every log line is captured in `log`.
class LobbyGateTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a subclass can change `config` before the server is built.
    // Port 0 lets the system pick one, and retry delays of 20 to 80 ms keep reconnections after
    // lobby.Drop() quick.
    void Start() {
        SetLogToStderr(false);
        SetLogSink([this](const QString& line) { log.push_back(line); });
        config.port = 0;
        config.seed = 5;
        config.lobby.url = lobby.Url();
        config.lobby.secret = kSecret;
        config.lobby.retryMinMs = 20;
        config.lobby.retryMaxMs = 80;
        config.lobby.clock = [this] { return now; };
        server = std::make_unique<CGameServer>(config);
        QString error;
        ASSERT_TRUE(server->Listen(error)) << error.toStdString();
        ASSERT_TRUE(Register());
    }
    // Clients go before the server, and the log sink is reset before the test object goes, because
    // the sink captures `this`.
    void TearDown() override {
        clients.clear();
        server.reset();
        SetLogSink({});
        SetLogToStderr(true);
    }

    // The server's registration on the lobby's current connection, answered.
    bool Register() {
        // Returns false if no Register message arrives. The copy kept in `registration` is what
        // later checks read, such as the mac, the name and the desks.
        auto reg = lobby.Next<lobbyproto::Register>();
        if (!reg)
            return false;
        registration = *reg;
        lobbyproto::Registered ok;
        ok.server = 3;
        lobby.Send(ok);
        return true;
    }

    // The lobby grants; the grant id once the server holds it.
    QByteArray Grant(uint32_t id, int seat, bool watch = false, int64_t life = 30000,
                     const QString& nick = QStringLiteral("台球手")) {
        // The grant id is random and expires `life` ms after the current `now`. Waiting for
        // Granted with the same id ensures the server holds the grant before any client logs in on
        // it.
        lobbyproto::Grant g;
        g.grant = lobbyproto::RandomToken();
        g.person = personOf(id, nick, 250);
        g.desk = kDesk;
        g.seat = seat;
        g.watch = watch;
        g.expires = now + life;
        lobby.Send(g);
        const auto granted = lobby.Next<lobbyproto::Granted>();
        EXPECT_TRUE(granted && granted->grant == g.grant);
        return g.grant;
    }

    // Each client connects to the server's chosen port and is owned by `clients`. Erasing one from
    // the vector ends its connection, which is how the tests drop a player.
    ScriptedClient& Client() {
        clients.push_back(std::make_unique<ScriptedClient>(server->Port()));
        EXPECT_TRUE(clients.back()->Connected());
        return *clients.back();
    }

    // A log line naming `text` came.
    bool Logged(const QString& text) {
        // Polls, because a log line may be written after the event that the test waited for.
        return waitUntil([&] {
            for (const QString& line : log)
                if (line.contains(text))
                    return true;
            return false;
        });
    }

    // The lobby's connection answers a ping: whatever the server sent
    // before its pong has arrived.
    bool RoundTrip() {
        // Messages on the lobby connection arrive in order, so once the pong is seen, anything the
        // server sent earlier is there. That makes a later lobby.Has() check mean that nothing was
        // sent.
        lobby.Send(lobbyproto::Ping{});
        return lobby.Next<lobbyproto::Pong>().has_value();
    }

    // Both players seated on their grants, the first rack dealt.
    void SeatBothAndRack() {
        // A waits for his own state before B logs in, so A is seated first. Both players must send
        // CAgree_Start before either gets OneHand_Start.
        Grant(kIdA, 0);
        Grant(kIdB, 1);
        a = &Client();
        a->Login(kIdA, kDesk, 0);
        ASSERT_TRUE(a->Next(msg::Person_State_Server));
        b = &Client();
        b->Login(kIdB, kDesk, 1);
        ASSERT_TRUE(a->Next(msg::Game_Start_Server));
        ASSERT_TRUE(b->Next(msg::Game_Start_Server));
        CAgree_Start agree;
        agree.m_nSeatNo = 0;
        a->SendMsg(agree);
        agree.m_nSeatNo = 1;
        b->SendMsg(agree);
        ASSERT_TRUE(a->Next(msg::OneHand_Start_Server));
        ASSERT_TRUE(b->Next(msg::OneHand_Start_Server));
    }

    CFakeLobby lobby;
    CServerConfig config;
    std::unique_ptr<CGameServer> server;
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    std::vector<QString> log;
    lobbyproto::Register registration;
    int64_t now = kNow;
    // These point into `clients` and dangle once the matching entry is erased.
    ScriptedClient* a = nullptr;
    ScriptedClient* b = nullptr;
};

// Besides the MAC, the registration carries this host and the listening port. Its name is
// "host:port" and its table count is config.maxTables.
TEST_F(LobbyGateTest, TheServerRegistersWithTheMacOfTheNonce) {
    EXPECT_EQ(lobby.Path(), QStringLiteral("/control"));
    EXPECT_TRUE(lobbyproto::MacMatches(kSecret, lobby.Nonce(), registration.mac));
    EXPECT_FALSE(lobbyproto::MacMatches("another secret", lobby.Nonce(), registration.mac));
    EXPECT_EQ(registration.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(registration.port, server->Port());
    EXPECT_EQ(registration.name, QStringLiteral("127.0.0.1:%1").arg(server->Port()));
    EXPECT_EQ(registration.tables, config.maxTables);
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QString::fromUtf8(kSecret))) << line.toStdString();
}

// A nickname outside ASCII shows that the lobby's name survives the table's GBK fields, which are
// converted back to UTF-8 for the check.
TEST_F(LobbyGateTest, AGrantAdmitsOneLoginWithTheLobbysRecordOfHim) {
    const QByteArray grant = Grant(kIdA, 0, false, 30000, QStringLiteral("小李飞刀"));
    ScriptedClient& first = Client();
    first.Login(kIdA, kDesk, 0);
    ASSERT_TRUE(first.Next(msg::Connection_Key_Server));
    const auto admitted = lobby.Next<lobbyproto::Admitted>();
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->grant, grant);

    // The person list carries the lobby's names and figures.
    const auto list = first.NextMsg<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_Persons.size(), 1u);
    const TablePerson& p = list->m_Persons[0].m_Person;
    EXPECT_EQ(platform::gbk::toUtf8(platform::gbk::fieldText(p.nickname)), "小李飞刀");
    EXPECT_EQ(platform::gbk::toUtf8(platform::gbk::fieldText(p.username)), "user601");
    EXPECT_EQ(p.gamescore, 250);
    EXPECT_EQ(p.winnum, 11);
    EXPECT_EQ(p.losenum, 9);
    EXPECT_EQ(p.equalnum, 2);
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.headpicid, 17);
    EXPECT_EQ(p.sex, 1);

    // The same grant admits no second login.
    ScriptedClient& second = Client();
    second.Login(kIdA, kDesk, 0);
    EXPECT_TRUE(second.Next(msg::No_Server));
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_TRUE(Logged(QStringLiteral("grant already used")));
    EXPECT_FALSE(first.Has(msg::No_Server)) << "the first connection stays";
    ASSERT_TRUE(RoundTrip());
    EXPECT_FALSE(lobby.Has("admitted"));
}

// watchNo -1 logs in as a player; 0 logs in as a watcher. clockAfterGrantMs is added to `now`
// after the grant is sent.
struct RefusedCase {
    const char* name;
    uint32_t person;
    int seat;
    int16_t watchNo;
    int64_t clockAfterGrantMs; // how far the clock moves after the grant
    const char* reason;
};

std::string refusedName(const ::testing::TestParamInfo<RefusedCase>& info) {
    return info.param.name;
}

class LobbyGateRefusals : public LobbyGateTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

// The grant is for kIdA at seat 0 and lasts 10000 ms. The refusal is logged with the desk, the
// seat and a reason, and no table is created.
TEST_P(LobbyGateRefusals, ALoginWithoutItsGrantIsClosedAtOnce) {
    const RefusedCase& c = GetParam();
    Grant(kIdA, 0, false, 10000);
    now += c.clockAfterGrantMs;
    ScriptedClient& client = Client();
    client.Login(c.person, kDesk, static_cast<uint16_t>(c.seat), c.watchNo);
    EXPECT_TRUE(client.Next(msg::No_Server)) << "refused as in open mode, before the close";
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_FALSE(client.Has(msg::Connection_Key_Server));
    EXPECT_TRUE(Logged(QStringLiteral("refused at desk %1 seat %2").arg(kDesk).arg(c.seat)));
    EXPECT_TRUE(Logged(QString::fromLatin1(c.reason)));
    EXPECT_EQ(server->Table(kDesk), nullptr) << "no table for a refused login";
}

// "Expired" moves the clock by exactly the grant's life, so `now` equals `expires`, and a login at
// that instant is already refused. "WatchingOnAPlayersGrant" uses the right person and seat but
// asks to watch.
INSTANTIATE_TEST_SUITE_P(
    Cases, LobbyGateRefusals,
    ::testing::Values(RefusedCase{"NoGrant", kIdB, 1, -1, 0, ": no grant"},
                      RefusedCase{"Expired", kIdA, 0, -1, 10000, ": grant expired"},
                      RefusedCase{"AnotherSeat", kIdA, 1, -1, 0, ": grant for another seat"},
                      RefusedCase{"WatchingOnAPlayersGrant", kIdA, 0, 0, 0,
                                  ": grant for another seat"}),
    refusedName);

// The second send reuses the first grant id with another seat. The server answers with no Granted,
// logs "replayed grant" and never logs the grant's hex.
TEST_F(LobbyGateTest, AGrantIdSeenBeforeIsRefused) {
    lobbyproto::Grant g;
    g.grant = lobbyproto::RandomToken();
    g.person = personOf(kIdA, QStringLiteral("甲"), 0);
    g.desk = kDesk;
    g.expires = now + 30000;
    lobby.Send(g);
    ASSERT_TRUE(lobby.Next<lobbyproto::Granted>());
    g.seat = 1;
    lobby.Send(g);
    ASSERT_TRUE(RoundTrip());
    EXPECT_FALSE(lobby.Has("granted"));
    EXPECT_TRUE(Logged(QStringLiteral("replayed grant")));
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QString::fromLatin1(g.grant.toHex())))
            << "grants stay out of logs";
}

// There are five bad inputs: text that is not JSON, a grant with missing fields, an unknown type,
// a message with no type and a binary frame. Each one adds to Malformed.
TEST_F(LobbyGateTest, MalformedControlMessagesAreCountedAndDropped) {
    lobby.SendText("not json");
    lobby.SendText(R"({"type": "grant", "grant": "00"})");
    lobby.SendText(R"({"type": "no-such-thing"})");
    lobby.SendText(R"({"seq": 1})");
    lobby.SendBinary("\x01\x02");
    ASSERT_TRUE(RoundTrip());
    EXPECT_EQ(server->Gate()->Link().Malformed(), 5);
    EXPECT_TRUE(Logged(QStringLiteral("malformed control message")));
}

// A's forced exit scores A as Escape -1 and B as Win 1. The result id begins with the first 30
// characters of the registration name followed by '-'.
TEST_F(LobbyGateTest, AResultIsSentUntilTheLobbyAcknowledgesIt) {
    SeatBothAndRack();
    CExit_Game leave;
    leave.m_nPersonId = kIdA;
    leave.m_nForce = 1;
    a->SendMsg(leave);
    const auto result = lobby.Next<lobbyproto::Result>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->desk, kDesk);
    const std::vector<lobbyproto::ResultLine> expected = {{kIdA, lobbyproto::Outcome::Escape, -1},
                                                          {kIdB, lobbyproto::Outcome::Win, 1}};
    EXPECT_EQ(result->players, expected);
    EXPECT_TRUE(result->result.startsWith(registration.name.left(30) + QLatin1Char('-')));

    // Both connections ended with the table: both seats are free.
    std::vector<uint32_t> left;
    // The two SeatLeft messages may come in either order, so they are sorted before the
    // comparison.
    for (int i = 0; i < 2; ++i) {
        const auto l = lobby.Next<lobbyproto::SeatLeft>();
        ASSERT_TRUE(l);
        EXPECT_EQ(l->desk, kDesk);
        left.push_back(l->person);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<uint32_t>{kIdA, kIdB}));

    // Not acknowledged: after the lobby comes back, the result comes again.
    lobby.Drop();
    ASSERT_TRUE(waitUntil([&] { return lobby.Connections() == 2; }));
    ASSERT_TRUE(Register());
    const auto again = lobby.Next<lobbyproto::Result>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, result->result);
    EXPECT_EQ(again->players, expected);

    lobbyproto::Ack ack;
    ack.result = result->result;
    lobby.Send(ack);
    ASSERT_TRUE(waitUntil([&] { return server->Gate()->ResultsWaiting() == 0; }));
    lobby.Drop();
    ASSERT_TRUE(waitUntil([&] { return lobby.Connections() == 3; }));
    ASSERT_TRUE(Register());
    ASSERT_TRUE(RoundTrip());
    EXPECT_FALSE(lobby.Has("result")) << "an acknowledged result is not sent again";
}

// Ten minutes (600000 ms) is far past the grant's 30000 ms life, yet A comes back within the
// table's reconnection grace. The lobby hears of no new admission and no freed seat.
TEST_F(LobbyGateTest, ADroppedPlayerComesBackOnHisGrant) {
    SeatBothAndRack();
    ASSERT_TRUE(lobby.Next<lobbyproto::Admitted>());
    ASSERT_TRUE(lobby.Next<lobbyproto::Admitted>());
    std::erase_if(clients, [&](const auto& c) { return c.get() == a; });
    ASSERT_TRUE(b->Next(msg::Person_Offline_Server));
    // Long after the grant would have expired, within the table's grace.
    now += 10 * 60 * 1000;
    ScriptedClient& back = Client();
    back.Login(kIdA, kDesk, 0);
    const auto state = back.NextMsg<CPerson_State_Server>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->m_nState, PersonState::Back);
    EXPECT_TRUE(Logged(QStringLiteral("is back")));
    ASSERT_TRUE(RoundTrip());
    EXPECT_FALSE(lobby.Has("admitted")) << "the lobby heard of his admission once";
    EXPECT_FALSE(lobby.Has("left")) << "his seat was never free";
}

// A 50 ms grace makes a dropped player's return window run out quickly. It is set before Start, so
// the server is built with it.
class LobbyGateGraceTest : public LobbyGateTest {
protected:
    void SetUp() override {
        config.limits.reconnectGraceMs = 50;
        Start();
    }
};

// The watcher holds a watching grant at seat 0, so three admissions are expected. When B drops and
// the grace runs out, the result gives B an Escape and A a Win, both with 0. Then both players'
// seats are freed once each.
TEST_F(LobbyGateGraceTest, APlayerWhoDoesNotComeBackEscapesAndBothSeatsAreFree) {
    Grant(700, 0, true);
    SeatBothAndRack();
    ScriptedClient& watcher = Client();
    watcher.Login(700, kDesk, 0, 0);
    ASSERT_TRUE(watcher.Next(msg::Connection_Key_Server));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(lobby.Next<lobbyproto::Admitted>());

    // The watcher goes: his place is free at once.
    watcher.SendMsg(CExit_Watch{});
    const auto watcherLeft = lobby.Next<lobbyproto::SeatLeft>();
    ASSERT_TRUE(watcherLeft);
    EXPECT_EQ(watcherLeft->person, 700u);

    // A player drops and the grace runs out: he abandoned the game.
    std::erase_if(clients, [&](const auto& c) { return c.get() == b; });
    const auto result = lobby.Next<lobbyproto::Result>();
    ASSERT_TRUE(result);
    const std::vector<lobbyproto::ResultLine> expected = {{kIdA, lobbyproto::Outcome::Win, 0},
                                                          {kIdB, lobbyproto::Outcome::Escape, 0}};
    EXPECT_EQ(result->players, expected);
    std::vector<uint32_t> left;
    for (int i = 0; i < 2; ++i) {
        const auto l = lobby.Next<lobbyproto::SeatLeft>();
        ASSERT_TRUE(l);
        left.push_back(l->person);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<uint32_t>{kIdA, kIdB}));
    ASSERT_TRUE(RoundTrip());
    EXPECT_FALSE(lobby.Has("left")) << "each leaves once";
}

// The lobby hears which desks have a table running and who is at each: as
// they change, all of them again after every registration (its own list
// naming them first, for a lobby that restarted), and a desk's end.
TEST_F(LobbyGateGraceTest, TheLobbyHearsWhichDesksAreInUseAndWhoIsAtThem) {
    using lobbyproto::DeskPerson;
    using lobbyproto::DeskUse;
    // The desk messages that come, up to one showing `persons` at kDesk.
    const auto deskShowing = [&](bool busy, const std::vector<DeskPerson>& persons) {
        // Consumes DeskUse messages until one shows kDesk with the given busy flag and persons.
        // Returns false when no further message comes.
        while (const auto d = lobby.Next<DeskUse>()) {
            EXPECT_EQ(d->desk, kDesk);
            if (d->busy == busy && d->persons == persons)
                return true;
        }
        return false;
    };
    // The first registration names no desks. The watcher shows up as person 700 at seat 1 with the
    // watch flag set.
    EXPECT_TRUE(registration.desks.empty());
    Grant(700, 1, true);
    SeatBothAndRack();
    ScriptedClient& watcher = Client();
    watcher.Login(700, kDesk, 1, 0);
    ASSERT_TRUE(watcher.Next(msg::Connection_Key_Server));
    const std::vector<DeskPerson> everyone = {{kIdA, 0, false}, {kIdB, 1, false}, {700, 1, true}};
    ASSERT_TRUE(deskShowing(true, everyone));

    // The lobby restarts: the registration names the desk, then who is there.
    lobby.Drop();
    ASSERT_TRUE(waitUntil([&] { return lobby.Connections() == 2; }));
    ASSERT_TRUE(Register());
    EXPECT_EQ(registration.desks, (std::vector<uint16_t>{kDesk}));
    ASSERT_TRUE(deskShowing(true, everyone));

    // The watcher goes; a player drops and his grace runs out: the table
    // ends and its desk is free.
    watcher.SendMsg(CExit_Watch{});
    ASSERT_TRUE(deskShowing(true, {{kIdA, 0, false}, {kIdB, 1, false}}));
    std::erase_if(clients, [&](const auto& c) { return c.get() == b; });
    ASSERT_TRUE(deskShowing(false, {}));
    lobby.Drop();
    ASSERT_TRUE(waitUntil([&] { return lobby.Connections() == 3; }));
    ASSERT_TRUE(Register());
    EXPECT_TRUE(registration.desks.empty());
}

} // namespace
} // namespace server
