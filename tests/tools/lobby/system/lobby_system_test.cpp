// The lobby as its players and operators meet it, all in processes on
// loopback: billiards-lobby on a SQLite file, two billiards-server processes
// registered with it, and players whose halls sign them up, take their seats
// from the lobby and bring up their programs. Two programs on autopilot play
// a game while a third watches; the lobby is killed in the middle of it and
// started again, and the game's result still reaches the players' accounts.
// Around it, what must be refused is refused, and the logs say why.

#include "game/lobbyproto/ErrorCodes.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CHallProgram.h"
#include "tests/support/billiards/CPrivateDisplay.h"
#include "tests/support/faults/CChildProcess.h"
#include "tests/support/tools/lobby/CLobbyClient.h"
#include "tests/support/tools/lobby/CLobbyHost.h"
#include "tests/tools/server/CRawSocketClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using faults::CChildProcess;
using lobby::test::CLobbyClient;
using lobby::test::CLobbyHost;
using test_support::waitUntil;

constexpr int kStartMs = 60000;
// A short game, whatever the autopilots play: the server decides it on the
// balls left after this many shots.
constexpr int kShotsPerGame = 6;
constexpr int kGameMs = 300000;

class LobbySystem : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs play on autopilot on a display of their own.
        if (!test_support::CPrivateDisplay::Installed())
            GTEST_SKIP() << "needs Xvfb for a display of its own";
        m_display.emplace();
        ASSERT_TRUE(m_display->IsRunning()) << m_display->Failure().toStdString();
        m_host = std::make_unique<CLobbyHost>(CLobbyHost::Setup{QStringLiteral(LOBBY_BIN),
                                                                QStringLiteral(SERVER_BIN),
                                                                {u"east"_s, u"west"_s},
                                                                kShotsPerGame});
        ASSERT_TRUE(m_host->Ready()) << m_host->Logs().toStdString();
        m_lobbyAddress = m_host->Address();
    }

    void TearDown() override {
        if (HasFailure() && m_host) {
            std::cerr << m_host->Logs().toStdString();
            for (std::size_t i = 0; i < m_players.size(); ++i)
                std::cerr << "--- hall " << i << '\n'
                          << HallOutput(i).toStdString() << "--- its program\n"
                          << m_players[i]->Output().toStdString() << '\n';
        }
        for (auto& p : m_players)
            p->Stop();
    }

    QString Path(const QString& name) const { return m_host->Path(name); }
    void Write(const QString& name, const QByteArray& bytes) { m_host->Write(name, bytes); }
    CChildProcess& Lobby() { return m_host->Lobby(); }
    void KillAndRestartLobby() {
        ASSERT_TRUE(m_host->KillAndRestartLobby()) << m_host->Logs().toStdString();
        ASSERT_EQ(m_host->Address(), m_lobbyAddress);
    }
    bool LobbyRegistered(int servers) { return m_host->Registered(servers); }

    QString PasswordFile(const QString& user) {
        Write(user + u".pw"_s, (user + u"'s password"_s).toUtf8() + "\n");
        return Path(user + u".pw"_s);
    }
    QString Password(const QString& user) const { return user + u"'s password"_s; }

    // A player whose hall signs him up and takes `where` from the lobby.
    test_support::CHallProgram& StartHall(const QString& user, const QString& nick,
                                          const QStringList& where, bool autopilot) {
        test_support::CHallProgramSetup setup;
        setup.program = QStringLiteral(BILLIARDS_PROGRAM);
        setup.hall = QStringLiteral(HALL_BIN);
        setup.resourceDir = QStringLiteral(RESOURCE_DIR);
        setup.autopilot = autopilot;
        setup.hallArgs =
            QStringList{u"--lobby"_s,       m_lobbyAddress, u"--user"_s, user, u"--password-file"_s,
                        PasswordFile(user), u"--signup"_s,  u"--nick"_s, nick} +
            where;
        m_players.push_back(std::make_unique<test_support::CHallProgram>(setup));
        m_hallOutput.emplace_back();
        return *m_players.back();
    }
    QString HallOutput(std::size_t i) {
        m_hallOutput[i] += QString::fromUtf8(m_players[i]->Hall().readAll());
        return m_hallOutput[i];
    }
    // The table server the hall was sent to: "HOST:PORT" from its log.
    QString HallServer(std::size_t i) {
        QString server;
        waitUntil(
            [&] {
                const auto m = QRegularExpression(u"the lobby gave table .* on ([\\d.]+:\\d+)"_s)
                                   .match(HallOutput(i));
                server = m.hasMatch() ? m.captured(1) : QString();
                return !server.isEmpty() || m_players[i]->Hall().state() == QProcess::NotRunning;
            },
            kStartMs);
        return server;
    }
    CChildProcess* ServerAt(const QString& address) { return m_host->ServerAt(address); }

    // A player without a hall: signs in on a WebSocket of his own.
    std::unique_ptr<CLobbyClient> SignIn(const QString& user) {
        auto client = std::make_unique<CLobbyClient>(u"ws://"_s + m_lobbyAddress + u"/"_s);
        client->Send(lobbyproto::SignIn{user, Password(user)});
        return client;
    }

    // Declared first, gone last: every program has ended before its display.
    std::optional<test_support::CPrivateDisplay> m_display;
    std::unique_ptr<CLobbyHost> m_host;
    QString m_lobbyAddress;
    std::vector<std::unique_ptr<test_support::CHallProgram>> m_players;
    std::vector<QString> m_hallOutput;
};

TEST_F(LobbySystem, AGameThroughTheLobbyReachesTheAccountsThroughALobbyRestart) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display (the tests run under Xvfb)";
    const QStringList seat0{u"--table"_s, u"1"_s, u"--seat"_s, u"0"_s};
    const QStringList seat1{u"--table"_s, u"1"_s, u"--seat"_s, u"1"_s};
    StartHall(u"amy"_s, u"艾米"_s, seat0, true);
    ASSERT_FALSE(HallServer(0).isEmpty()) << "amy got no seat";
    StartHall(u"bob"_s, u"鲍勃"_s, seat1, true);
    StartHall(u"cat"_s, u"凯特"_s, {u"--table"_s, u"1"_s, u"--watch"_s, u"--seat"_s, u"0"_s},
              false);
    const QString table1 = HallServer(0);
    ASSERT_EQ(HallServer(1), table1);
    ASSERT_EQ(HallServer(2), table1);
    CChildProcess* server = ServerAt(table1);
    ASSERT_NE(server, nullptr);
    // All three came in on their grants.
    ASSERT_TRUE(
        waitUntil([&] { return server->Err().count(u" logs in to desk "_s) >= 3; }, kStartMs));

    // The next table goes to the other table server.
    {
        auto dave = std::make_unique<CLobbyClient>(u"ws://"_s + m_lobbyAddress + u"/"_s);
        dave->Send(lobbyproto::SignUp{u"dave"_s, Password(u"dave"_s), u"戴夫"_s, 0, 1}, 1);
        ASSERT_TRUE(dave->NextAs<lobbyproto::SignedUp>());
        dave = SignIn(u"dave"_s);
        ASSERT_TRUE(dave->NextAs<lobbyproto::Welcome>());
        dave->Send(lobbyproto::Enter{1});
        ASSERT_TRUE(dave->NextAs<lobbyproto::RoomState>());
        dave->Send(lobbyproto::Sit{2, 0, std::nullopt});
        const auto seat = dave->NextAs<lobbyproto::SeatGiven>();
        ASSERT_TRUE(seat);
        EXPECT_NE(seat->seat.host + u':' + QString::number(seat->seat.port), table1);
    }

    // Mid-game the lobby dies; the table plays on, the servers come back to
    // the new lobby and the result is stored there.
    ASSERT_TRUE(waitUntil([&] { return server->Err().contains(u"break"_s); }, kGameMs))
        << "the game never started";
    KillAndRestartLobby();
    ASSERT_TRUE(LobbyRegistered(2)) << Lobby().Err().toStdString();

    // The new lobby knows nothing of table 1's game, but its server named
    // the desk when it came back: new tables, spread over both servers,
    // never get that desk while its players are at it.
    const auto gave =
        QRegularExpression(u"the lobby gave table .* on ([\\d.]+:\\d+), desk (\\d+)"_s)
            .match(HallOutput(0));
    ASSERT_TRUE(gave.hasMatch()) << HallOutput(0).toStdString();
    const int runningDesk = gave.captured(2).toInt();
    // The server names its desks just after it registers: the line may not
    // have been read yet, and no new table may be sat at before it is.
    ASSERT_TRUE(
        waitUntil([&] { return Lobby().Err().contains(u"in use there, reserved"_s); }, 20000));
    {
        std::vector<std::unique_ptr<CLobbyClient>> others;
        int onTable1Server = 0;
        for (const auto& [user, table] : {std::pair{u"eli"_s, 4}, {u"fay"_s, 5}, {u"gus"_s, 6}}) {
            auto c = std::make_unique<CLobbyClient>(u"ws://"_s + m_lobbyAddress + u"/"_s);
            c->Send(lobbyproto::SignUp{user, Password(user), user, 0, 1}, 1);
            ASSERT_TRUE(c->NextAs<lobbyproto::SignedUp>());
            c->Send(lobbyproto::SignIn{user, Password(user)}, 2);
            ASSERT_TRUE(c->NextAs<lobbyproto::Welcome>());
            c->Send(lobbyproto::Enter{1});
            ASSERT_TRUE(c->NextAs<lobbyproto::RoomState>());
            c->Send(lobbyproto::Sit{table, 0, std::nullopt});
            const auto seat = c->NextAs<lobbyproto::SeatGiven>();
            ASSERT_TRUE(seat) << user.toStdString();
            if (seat->seat.host + u':' + QString::number(seat->seat.port) == table1) {
                ++onTable1Server;
                EXPECT_NE(seat->seat.desk, runningDesk) << "the running game's desk was given away";
            }
            others.push_back(std::move(c));
        }
        EXPECT_GE(onTable1Server, 1) << "no new table went to the running game's server";
    }

    ASSERT_TRUE(waitUntil([&] { return server->Err().contains(u"game 1 over"_s); }, kGameMs))
        << "the game did not end";
    ASSERT_TRUE(waitUntil([&] { return Lobby().Err().contains(u"stored"_s); }, 60000))
        << "the result never reached the restarted lobby";

    // The accounts, signed in anew, carry the game; at the next table each
    // sees the other with those figures.
    for (auto& p : m_players)
        p->Stop();
    auto amy = SignIn(u"amy"_s);
    auto bob = SignIn(u"bob"_s);
    const auto amyIn = amy->NextAs<lobbyproto::Welcome>();
    const auto bobIn = bob->NextAs<lobbyproto::Welcome>();
    ASSERT_TRUE(amyIn && bobIn);
    const lobbyproto::Person& a = amyIn->me;
    const lobbyproto::Person& b = bobIn->me;
    EXPECT_EQ(a.wins + a.losses + a.draws, 1u);
    EXPECT_EQ(a.wins, b.losses);
    EXPECT_EQ(a.losses, b.wins);
    EXPECT_EQ(a.draws, b.draws);
    for (auto* c : {amy.get(), bob.get()}) {
        c->Send(lobbyproto::Enter{1});
        ASSERT_TRUE(c->NextAs<lobbyproto::RoomState>());
    }
    amy->Send(lobbyproto::Sit{3, 0, std::nullopt});
    ASSERT_TRUE(amy->NextAs<lobbyproto::SeatGiven>());
    bob->Send(lobbyproto::Sit{3, 1, std::nullopt});
    const auto bobSeat = bob->NextAs<lobbyproto::SeatGiven>();
    ASSERT_TRUE(bobSeat);
    bool sawAmy = false;
    for (const lobbyproto::Person& p : bobSeat->seat.persons)
        if (p.id == a.id) {
            sawAmy = true;
            EXPECT_EQ(p, a);
        }
    EXPECT_TRUE(sawAmy);
    // The watcher's account was kept through the restart as well.
    auto cat = SignIn(u"cat"_s);
    EXPECT_TRUE(cat->NextAs<lobbyproto::Welcome>());
}

TEST_F(LobbySystem, WhatIsNotGrantedIsRefusedAndTheLogsSayWhy) {
    // A wrong password, at the lobby and through the hall.
    {
        auto eve = std::make_unique<CLobbyClient>(u"ws://"_s + m_lobbyAddress + u"/"_s);
        eve->Send(lobbyproto::SignUp{u"eve"_s, Password(u"eve"_s), u"伊芙"_s, 0, 2});
        ASSERT_TRUE(eve->NextAs<lobbyproto::SignedUp>());
        eve->Send(lobbyproto::SignIn{u"eve"_s, u"not her password"_s});
        const auto refused = eve->NextAs<lobbyproto::Error>();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, lobbyproto::CodeName(lobbyproto::ErrorCode::WrongPassword));
    }
    Write(u"wrong.pw"_s, "not her password\n");
    CChildProcess hall(QStringLiteral(HALL_BIN),
                       {u"--lobby"_s, m_lobbyAddress, u"--user"_s, u"eve"_s, u"--password-file"_s,
                        Path(u"wrong.pw"_s), u"--table"_s, u"1"_s, u"--seat"_s, u"0"_s});
    ASSERT_TRUE(hall.Started());
    ASSERT_TRUE(waitUntil([&] { return hall.Finished(); }, 30000));
    EXPECT_EQ(hall.ExitCode(), 1);
    EXPECT_TRUE(hall.Err().contains(u"用户名或密码错误"_s)) << hall.Err().toStdString();
    EXPECT_FALSE(hall.Err().contains(u"not her password"_s));

    // Eve takes a seat; the table server holds her grant.
    auto eve = SignIn(u"eve"_s);
    ASSERT_TRUE(eve->NextAs<lobbyproto::Welcome>());
    eve->Send(lobbyproto::Enter{1});
    ASSERT_TRUE(eve->NextAs<lobbyproto::RoomState>());
    eve->Send(lobbyproto::Sit{5, 1, std::nullopt});
    const auto seat = eve->NextAs<lobbyproto::SeatGiven>();
    ASSERT_TRUE(seat);
    CChildProcess* server = ServerAt(seat->seat.host + u':' + QString::number(seat->seat.port));
    ASSERT_NE(server, nullptr);
    const uint32_t eveId = seat->seat.persons.empty() ? 0 : seat->seat.persons.front().id;
    ASSERT_NE(eveId, 0u);

    // Table logins: each is closed at once, and the server says why.
    const auto refusedFor = [&](uint32_t id, uint16_t desk, uint16_t seatNo, const QString& why) {
        const qsizetype before = server->Err().count(why);
        server::testing::CRawSocketClient login(seat->seat.port);
        EXPECT_TRUE(login.Connected());
        login.Login(id, desk, seatNo);
        EXPECT_TRUE(waitUntil([&] { return server->Err().count(why) > before; }, 20000))
            << "no \"" << why.toStdString() << "\" in\n"
            << server->Err().toStdString();
    };
    // Somebody without a grant on eve's seat; eve on the other seat, and at
    // a desk she was not given.
    refusedFor(eveId + 1000, seat->seat.desk, 1, u"no grant"_s);
    refusedFor(eveId, seat->seat.desk, 0, u"grant for another seat"_s);
    refusedFor(eveId, uint16_t(seat->seat.desk + 7), 1, u"grant for another seat"_s);
    // Eve herself is admitted once; the lobby hears it.
    {
        server::testing::CRawSocketClient login(seat->seat.port);
        login.Login(eveId, seat->seat.desk, 1);
        ASSERT_TRUE(waitUntil(
            [&] { return server->Err().contains(QStringLiteral(" id %1 logs in").arg(eveId)); },
            20000));
        EXPECT_TRUE(waitUntil([&] { return Lobby().Err().contains(u"admitted"_s); }, 20000));
    }
}

} // namespace
