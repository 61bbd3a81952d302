// The hall window's director against the lobby in process (the store in
// memory, a table server that holds every grant at once, the bots
// recorded), with a launcher that records what would go to the program.
#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/ControlMessages.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/tools/lobby/CFakeLobbyStore.h"
#include "tests/support/tools/lobby/CLobbyClient.h"
#include "tests/support/tools/lobby/CRecordingBots.h"
#include "tests/tools/hallwindow/core/CFakeSecretStore.h"
#include "tests/tools/hallwindow/core/CRecordingLauncher.h"
#include "tools/hallwindow/core/CHallDirector.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CLobbyServer.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hallwindow {
namespace {

using namespace Qt::StringLiterals;
using lobby::test::CLobbyClient;
using test_support::waitUntil;

// The same secret goes into the lobby's config and into the table server's Register MAC, so the
// registration is accepted.
const QByteArray kSecret = "table servers' secret";

// Port 0 lets the lobby choose a free port, which the tests read back through server.Port().
// answerMs is set to 2000.
lobby::CLobbyConfig TestConfig() {
    lobby::CLobbyConfig c;
    c.port = 0;
    c.secret = kSecret;
    c.rooms = {{1, u"新手球房"_s, 4}, {2, u"高手球房"_s, 4}};
    c.answerMs = 2000;
    return c;
}

// A table server that holds every grant the lobby gives as soon as it comes.
class CGrantingServer {
public:
    // Registration needs the lobby's Challenge first. If none arrives, the server stays
    // unregistered and the fixture's assertion fails.
    explicit CGrantingServer(const QString& url) : m_client(url) {
        const auto challenge = m_client.NextAs<lobbyproto::Challenge>();
        if (!challenge)
            return;
        m_client.Send(lobbyproto::Register{u"table-1"_s, u"127.0.0.1"_s, 7100, 10,
                                           lobbyproto::ControlMac(kSecret, challenge->nonce)},
                      1);
        m_bRegistered = m_client.NextAs<lobbyproto::Registered>().has_value();
        // After registration, every incoming text is parsed; only grants are kept, and each one is
        // answered with Granted immediately so the lobby's seat requests finish without delay.
        QObject::connect(&m_client.Socket(), &QWebSocket::textMessageReceived,
                         [this](const QString& text) {
                             QString error;
                             const auto e = lobbyproto::ParseEnvelope(text.toUtf8(), error);
                             if (!e || e->type != u"grant"_s)
                                 return;
                             const auto g = lobbyproto::Decode<lobbyproto::Grant>(*e, error);
                             if (!g)
                                 return;
                             grants.push_back(*g);
                             m_client.Send(lobbyproto::Granted{g->grant});
                         });
    }
    bool Registered() const { return m_bRegistered; }
    // A game at `desk` ended with `id` winning by `score`.
    void Won(std::uint16_t desk, std::uint32_t id, int score) {
        // Each result gets its own game id (game-1, game-2, and so on) and holds a single win
        // outcome for id at desk.
        m_client.Send(lobbyproto::Result{
            u"game-%1"_s.arg(++m_nGames), desk, {{id, lobbyproto::Outcome::Win, score}}});
    }

    std::vector<lobbyproto::Grant> grants;

private:
    CLobbyClient m_client;
    bool m_bRegistered = false;
    int m_nGames = 0;
};

// The members are built in the order they are declared, so config, store and bots exist before
// hub, and hub exists before server, which take them.
struct HallDirector : ::testing::Test {
    lobby::CLobbyConfig config = TestConfig();
    lobby::test::CFakeLobbyStore store;
    lobby::test::CRecordingBots bots;
    lobby::CLobbyHub hub{config, store, bots};
    lobby::CLobbyServer server{config, hub};
    QTemporaryDir settingsDir;
    test::CFakeSecretStore secrets;
    test::CRecordingLauncher launcher;
    CLobbyState state;
    QStringList log;
    QStringList lobbyLog;
    std::unique_ptr<CHallDirector> director;
    std::unique_ptr<CGrantingServer> tableServer;

    void SetUp() override {
        // Lobby log lines are collected in lobbyLog instead of going to stderr, so a test can look
        // for them.
        lobby::SetLogToStderr(false);
        lobby::SetLogSink([this](const QString& line) { lobbyLog << line; });
        QString error;
        ASSERT_TRUE(server.Listen(error)) << error.toStdString();
        ASSERT_TRUE(settingsDir.isValid());
        director = MakeDirector();
        tableServer = std::make_unique<CGrantingServer>(Url(u"/control"_s));
        ASSERT_TRUE(tableServer->Registered());
    }
    void TearDown() override {
        // The director goes first, so its sign-out happens while the lobby and the log sink are
        // still in place.
        director.reset();
        store.gate->Open();
        lobby::SetLogSink({});
        lobby::SetLogToStderr(true);
    }

    std::unique_ptr<CHallDirector> MakeDirector() {
        auto d = std::make_unique<CHallDirector>(state, launcher, secrets, SettingsFile(),
                                                 [this](const QString& l) { log << l; });
        // Deadline of 3000 ms.
        d->SetDeadlineMs(3000);
        return d;
    }
    QString SettingsFile() const { return settingsDir.filePath(u"hall.conf"_s); }
    QString Server() const { return u"127.0.0.1:%1"_s.arg(server.Port()); }
    QString Url(const QString& path = u"/"_s) const {
        return u"ws://127.0.0.1:%1%2"_s.arg(server.Port()).arg(path);
    }
    Account Lee(bool remember = false) const {
        return Account{Server(), false, u"lee"_s, u"correct horse"_s, remember};
    }

    // Signed up, signed in and in the first room.
    void SignUp(const Account& account = {}) {
        // An account with no user name means the default account from Lee().
        const Account a = account.user.isEmpty() ? Lee() : account;
        director->SignUp(a, NewPerson{u"小李"_s, 1, 12});
        // The phase is SigningIn as soon as SignUp returns. The wait then ends either in a room or
        // on a sign-out, so a refusal fails the test at once with its notice.
        ASSERT_EQ(state.CurrentPhase(), Phase::SigningIn);
        ASSERT_TRUE(waitUntil([&] {
            return state.Room() != 0 || state.CurrentPhase() == Phase::SignedOut;
        })) << state.Notice().toStdString();
        ASSERT_EQ(state.CurrentPhase(), Phase::InLobby) << state.Notice().toStdString();
    }

    // Another person, signed up, signed in and in room 1.
    std::unique_ptr<CLobbyClient> Player(const QString& user) {
        auto c = std::make_unique<CLobbyClient>(Url());
        c->Send(lobbyproto::SignUp{user, u"password1"_s, user, 0, 0}, 1);
        EXPECT_TRUE(c->Next(u"signedup"_s));
        c->Send(lobbyproto::SignIn{user, u"password1"_s}, 2);
        EXPECT_TRUE(c->Next(u"welcome"_s));
        c->Send(lobbyproto::Enter{1}, 3);
        EXPECT_TRUE(c->Next(u"room"_s));
        return c;
    }

    bool AtTable() {
        return waitUntil([&] { return state.CurrentPhase() == Phase::AtTable; });
    }
    // The lobby's own entry for the hall's person, which is null once the lobby no longer has him.
    // The tests treat an empty where as being stood up.
    const lobby::CPresent* InLobby() { return hub.Model().Find(state.Me().id); }
};

TEST_F(HallDirector, SignsUpSignsInAndEntersTheFirstRoom) {
    std::vector<Phase> phases;
    // The local QObject is the context of the connection, so the connection ends when the test
    // returns.
    const QObject watching; // the connection ends with the test's locals
    QObject::connect(&state, &CLobbyState::PhaseChanged, &watching,
                     [&] { phases.push_back(state.CurrentPhase()); });
    SignUp(Lee(true));
    // Exactly two phase changes: SigningIn, then InLobby.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::SigningIn, Phase::InLobby}));
    EXPECT_EQ(state.Me().user, u"lee"_s);
    EXPECT_EQ(state.Me().nick, u"小李"_s);
    EXPECT_EQ(state.Rooms().size(), 2u);
    EXPECT_EQ(state.Room(), 1);
    EXPECT_EQ(state.RoomName(), u"新手球房"_s);
    EXPECT_EQ(state.Tables().size(), 4u);
    EXPECT_TRUE(state.Notice().isEmpty());

    // Remembered for the next time: the password in the secret store alone.
    EXPECT_EQ(secrets.Lookup(Server(), u"lee"_s), u"correct horse"_s);
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray kept = settings.readAll();
    EXPECT_TRUE(kept.contains("lee"));
    EXPECT_FALSE(kept.contains("correct horse"));
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(u"correct horse"_s)) << line.toStdString();

    // The room last used is the one entered next time.
    director->EnterRoom(2);
    ASSERT_TRUE(waitUntil([&] { return state.Room() == 2; }));
    director->SignOut();
    EXPECT_EQ(state.CurrentPhase(), Phase::SignedOut);
    ASSERT_TRUE(waitUntil([&] { return InLobby() == nullptr; })) << "the lobby saw him go";
    director->SignIn(Lee());
    ASSERT_TRUE(waitUntil([&] { return state.Room() != 0; }));
    EXPECT_EQ(state.Room(), 2);
    EXPECT_FALSE(secrets.Lookup(Server(), u"lee"_s)) << "un-ticked: the password is forgotten";
}

TEST_F(HallDirector, ARefusalSignsOutWithTheLobbysOwnWords) {
    SignUp();
    director->SignOut();
    struct Case {
        const char* what;
        Account account;
        QString notice;
    };
    // A wrong password and an unknown user get the same notice. An address without a port gets the
    // address-format notice, and port 1, where nothing listens, gets the connection notice.
    const Case cases[] = {
        {"wrong password", Account{Server(), false, u"lee"_s, u"not the password"_s, false},
         u"用户名或密码错误"_s},
        {"no such user", Account{Server(), false, u"nobody"_s, u"correct horse"_s, false},
         u"用户名或密码错误"_s},
        {"no port", Account{u"127.0.0.1"_s, false, u"lee"_s, u"correct horse"_s, false},
         u"大厅地址应为 主机:端口，如 127.0.0.1:7300"_s},
        {"nobody there", Account{u"127.0.0.1:1"_s, false, u"lee"_s, u"correct horse"_s, false},
         u"无法连接到大厅服务器"_s},
    };
    for (const Case& c : cases) {
        // The notice is cleared first, so the wait sees this case's notice rather than the last
        // one.
        state.SetNotice({});
        director->SignIn(c.account);
        ASSERT_TRUE(waitUntil([&] { return !state.Notice().isEmpty(); })) << c.what;
        EXPECT_EQ(state.CurrentPhase(), Phase::SignedOut) << c.what;
        EXPECT_EQ(state.Notice(), c.notice) << c.what;
    }
    // A name taken is refused at the sign-up.
    director->SignUp(Lee(), NewPerson{u"又一个"_s, 0, 0});
    ASSERT_TRUE(waitUntil([&] { return state.CurrentPhase() == Phase::SignedOut; }));
    EXPECT_EQ(state.Notice(), u"用户名已被使用"_s);
}

TEST_F(HallDirector, ADroppedConnectionSignsOutWithANotice) {
    SignUp();
    // The same account signs in elsewhere: the lobby says so and closes.
    auto elsewhere = std::make_unique<CLobbyClient>(Url());
    elsewhere->Send(lobbyproto::SignIn{u"lee"_s, u"correct horse"_s}, 1);
    ASSERT_TRUE(elsewhere->Next(u"welcome"_s));
    ASSERT_TRUE(waitUntil([&] { return state.CurrentPhase() == Phase::SignedOut; }));
    EXPECT_EQ(state.Notice(), u"您的账号已在别处登录"_s);
    EXPECT_EQ(state.Room(), 0);
}

TEST_F(HallDirector, SitHandsTheTableOverAndTakesOneTableAtATime) {
    auto ann = Player(u"ann"_s);
    SignUp();
    // Table 2, seat 1. The launched table carries the room, table and seat, the host and port the
    // table server registered with, and the desk from the lobby's latest grant. seats reads {0,
    // own id} because seat 0 is empty.
    director->Sit(2, 1, std::nullopt);
    ASSERT_TRUE(AtTable()) << state.Notice().toStdString();
    ASSERT_EQ(launcher.launched.size(), 1u);
    const hall::CLobbyTable& t = launcher.launched[0];
    EXPECT_EQ(t.seat.room, 1);
    EXPECT_EQ(t.seat.table, 2);
    EXPECT_EQ(t.seat.seat, 1);
    EXPECT_FALSE(t.seat.watch);
    EXPECT_EQ(t.seat.host, u"127.0.0.1"_s);
    EXPECT_EQ(t.seat.port, 7100);
    EXPECT_EQ(t.seat.desk, tableServer->grants.back().desk);
    EXPECT_EQ(t.me, state.Me());
    EXPECT_EQ(t.seats, (std::vector<std::uint32_t>{0, state.Me().id}));
    ASSERT_TRUE(state.Seat());
    EXPECT_EQ(state.Seat()->table, 2);

    // Every seat action is refused while the table is open.
    const std::size_t grants = tableServer->grants.size();
    const std::function<void()> refused[] = {
        [&] { director->Sit(3, 0, std::nullopt); },
        [&] { director->Watch(3, 0, std::nullopt); },
        [&] { director->OpenPrivate(4, 0, std::nullopt, true); },
        [&] { director->PlayBot(3); },
        [&] { director->EnterRoom(2); },
    };
    for (const auto& act : refused) {
        state.SetNotice({});
        act();
        EXPECT_EQ(state.Notice(), u"请先离开当前的桌子"_s);
    }
    // 100 ms of events gives any stray request time to reach the lobby before grants and launches
    // are counted.
    test_support::runEventsFor(100);
    EXPECT_EQ(tableServer->grants.size(), grants) << "nothing asked of the lobby";
    EXPECT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(state.Room(), 1);

    // The program's table closes: the hall stands up and is back in the
    // lobby, and the next table may be taken.
    launcher.CloseTable();
    EXPECT_EQ(state.CurrentPhase(), Phase::InLobby);
    EXPECT_FALSE(state.Seat());
    ASSERT_TRUE(waitUntil([&] { return InLobby() && !InLobby()->where; })) << "stood up";
    const auto freed = ann->NextAs<lobbyproto::TableChanged>(
        [](const auto& m) { return m.table.table == 2 && m.table.seats[1] == 0; });
    EXPECT_TRUE(freed) << "the others see the seat free";
    director->Watch(3, 0, std::nullopt);
    ASSERT_TRUE(AtTable());
    EXPECT_TRUE(launcher.launched.back().seat.watch);
}

TEST_F(HallDirector, ATableTheProgramCannotOpenIsGivenBack) {
    SignUp();
    launcher.fail = "no program";
    // The launcher fails after the seat was granted. The hall returns to the lobby with a notice,
    // stands up, and logs the launcher's own error.
    director->Sit(1, 0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched.empty(); }));
    EXPECT_EQ(state.CurrentPhase(), Phase::InLobby);
    EXPECT_EQ(state.Notice(), u"无法打开球桌"_s);
    ASSERT_TRUE(waitUntil([&] { return InLobby() && !InLobby()->where; })) << "stood up";
    EXPECT_TRUE(log.join(u'\n').contains(u"no program"_s));
}

TEST_F(HallDirector, TheLobbysRefusalOfASeatIsTheNotice) {
    auto ann = Player(u"ann"_s);
    // ann takes seat 0 of table 1 first, so the director's request for that seat gets the lobby's
    // refusal, and then seat 1 of the same table succeeds.
    ann->Send(lobbyproto::Sit{1, 0, {}}, 5);
    ASSERT_TRUE(ann->Next(u"seat"_s));
    SignUp();
    director->Sit(1, 0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !state.Notice().isEmpty(); }));
    EXPECT_EQ(state.Notice(), u"座位已有人"_s);
    EXPECT_EQ(state.CurrentPhase(), Phase::InLobby);
    EXPECT_TRUE(launcher.launched.empty());
    director->Sit(1, 1, std::nullopt);
    EXPECT_TRUE(AtTable()) << "a refusal leaves the next seat free to take";
}

TEST_F(HallDirector, FiguresComeFromThePersonEvent) {
    SignUp();
    director->Sit(1, 0, std::nullopt);
    ASSERT_TRUE(AtTable());
    const std::uint32_t wins = state.Me().wins;
    const int score = state.Me().score;
    // The table server's result makes the lobby send a person event, and the state's wins and
    // score follow it: one more win and 12 more points.
    tableServer->Won(launcher.launched[0].seat.desk, state.Me().id, 12);
    ASSERT_TRUE(waitUntil([&] { return state.Me().wins == wins + 1; }));
    EXPECT_EQ(state.Me().score, score + 12);
    launcher.CloseTable();
    EXPECT_EQ(state.Me().wins, wins + 1) << "the figures stay after the table";
}

TEST_F(HallDirector, ABotGameTakesTheFirstFreePublicTableAndAsksTheBot) {
    auto ann = Player(u"ann"_s);
    // ann sits at table 1, and bob opens table 2 as a private table. The bot game therefore goes
    // to table 3, the first table that is public and has nobody seated.
    ann->Send(lobbyproto::Sit{1, 1, {}}, 5);
    ASSERT_TRUE(ann->Next(u"seat"_s));
    auto bob = Player(u"bob"_s);
    bob->Send(lobbyproto::Open{2, 0, {}, {}, true}, 5);
    ASSERT_TRUE(bob->Next(u"seat"_s));
    SignUp();
    ASSERT_TRUE(state.FindTable(2) && state.FindTable(2)->isPrivate);
    director->PlayBot(4);
    ASSERT_TRUE(AtTable()) << state.Notice().toStdString();
    ASSERT_EQ(bots.started.size(), 1u);
    EXPECT_EQ(bots.started[0].level, 4);
    ASSERT_EQ(launcher.launched.size(), 1u);
    const hall::CLobbyTable& t = launcher.launched[0];
    EXPECT_EQ(t.seat.table, 3) << "table 1 has a player, table 2 is private";
    EXPECT_EQ(t.seat.seat, 0);
    EXPECT_EQ(t.seats[0], state.Me().id);
    EXPECT_EQ(t.seats[1], bots.started[0].id) << "the bot's seat goes to the program";
}

TEST_F(HallDirector, NoFreeTableNoBotGame) {
    std::vector<std::unique_ptr<CLobbyClient>> others;
    // Seat 0 of each of the four tables is taken, so no table is free. The notice is checked
    // without waiting, and no bot is started.
    for (int table = 1; table <= 4; ++table) {
        others.push_back(Player(u"player%1"_s.arg(table)));
        others.back()->Send(lobbyproto::Sit{table, 0, {}}, 5);
        ASSERT_TRUE(others.back()->Next(u"seat"_s));
    }
    SignUp();
    director->PlayBot(2);
    EXPECT_EQ(state.Notice(), u"没有空闲的桌子"_s);
    EXPECT_TRUE(bots.started.empty());
}

TEST_F(HallDirector, ChatAndPresenceReachTheState) {
    SignUp();
    auto ann = Player(u"ann"_s);
    // Two persons: the hall's own and ann.
    ASSERT_TRUE(waitUntil([&] { return state.Persons().size() == 2; })) << "ann came in";
    // The markup is sent and kept as plain text, not turned into formatting.
    director->Say(u"<b>你好</b>"_s);
    ASSERT_TRUE(waitUntil([&] { return !state.Chat().empty(); }));
    EXPECT_EQ(state.Chat().back().text, u"<b>你好</b>"_s) << "kept as the text it is";
    EXPECT_EQ(state.Chat().back().from, state.Me().id);
    // ann's sit at table 3, seat 1 shows up in the state's copy of that table.
    ann->Send(lobbyproto::Sit{3, 1, {}}, 7);
    ASSERT_TRUE(waitUntil([&] {
        const lobbyproto::TableInfo* t = state.FindTable(3);
        return t && t->seats[1] != 0;
    }));
    // Too many lines too fast: the lobby's refusal is the notice.
    for (int k = 0; k < 8; ++k)
        director->Say(u"line %1"_s.arg(k));
    ASSERT_TRUE(waitUntil([&] { return !state.Notice().isEmpty(); }));
    EXPECT_EQ(state.Notice(), u"发言太快"_s);
    EXPECT_EQ(state.CurrentPhase(), Phase::InLobby);
}

// Invitations as the lobby sends them: declined back to the opener, asked
// again, accepted at the private table's free seat without its password.
TEST_F(HallDirector, AnInvitationIsDeclinedThenAcceptedAtThePrivateTable) {
    SignUp();
    auto ann = Player(u"ann"_s);
    // ann opens table 2 as a private table with a password and invites lee while opening it.
    lobbyproto::Open open;
    open.table = 2;
    open.seat = 0;
    open.password = u"secret"_s;
    open.invite = {u"lee"_s};
    ann->Send(open, 5);
    ASSERT_TRUE(ann->Next(u"seat"_s));
    ASSERT_TRUE(waitUntil([&] { return !state.Invitations().empty(); }));
    EXPECT_EQ(state.Invitations()[0].from.user, u"ann"_s);
    EXPECT_EQ(state.Invitations()[0].room, 1);
    EXPECT_EQ(state.Invitations()[0].table, 2);

    director->DeclineInvitation(2);
    EXPECT_TRUE(state.Invitations().empty());
    // Declining reaches the opener as a Declined naming lee.
    const auto declined = ann->NextAs<lobbyproto::Declined>();
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->by.user, u"lee"_s);

    ann->Send(lobbyproto::Invite{{u"lee"_s}}, 6);
    ASSERT_TRUE(waitUntil([&] { return !state.Invitations().empty(); }));
    // Accepting sits at table 2, seat 1 without the director being given the table's password.
    director->AcceptInvitation(2);
    ASSERT_TRUE(AtTable()) << state.Notice().toStdString();
    EXPECT_EQ(launcher.launched[0].seat.table, 2);
    EXPECT_EQ(launcher.launched[0].seat.seat, 1);
    EXPECT_EQ(launcher.launched[0].seats,
              (std::vector<std::uint32_t>{launcher.launched[0].seats[0], state.Me().id}));
    EXPECT_NE(launcher.launched[0].seats[0], 0u) << "ann at her seat";
}

TEST_F(HallDirector, ShuttingDownSignsOut) {
    SignUp();
    director->Sit(1, 0, std::nullopt);
    ASSERT_TRUE(AtTable());
    ASSERT_TRUE(InLobby());
    const std::uint32_t me = state.Me().id;
    // Destroying the director while a table is open signs out. The lobby drops the person and logs
    // a sign-out, not just a lost connection.
    director.reset();
    ASSERT_TRUE(waitUntil([&] { return hub.Model().Find(me) == nullptr; }))
        << "the lobby saw the hall go";
    EXPECT_TRUE(lobbyLog.join(u'\n').contains(u": signed out"_s))
        << "signed out, not merely dropped: " << lobbyLog.join(u'\n').toStdString();
}

} // namespace
} // namespace hallwindow
