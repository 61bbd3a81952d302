// The whole system on loopback: a billiards-server, two billiards-bot
// players and a watching bot play whole games. Every game must end with a
// winner and a score list, every client's simulation of every shot must
// equal the verdict to the bit, and no client may see a sequence or digest
// failure. One player is killed in the middle of a game and started again:
// it comes back, gets its recovery message and the games go on. And a bot at
// full strength beats one at the weakest setting through the real server.

#include "tests/support/WaitUntil.h"
#include "tests/support/faults/CChildProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr int kTimeoutMs = 60000;

bool waitUntil(const std::function<bool()>& done, int ms = kTimeoutMs) {
    return test_support::waitUntil(done, ms);
}

using Child = faults::CChildProcess;

// The totals the server logs when it shuts down.
struct ServerTotals {
    int games = -1;
    int judged = -1;
    int differed = -1;
    int replaced = -1;
};

// A server on a free loopback port with the given config, and bots for one
// of its tables.
class Loopback : public ::testing::Test {
protected:
    void StartServer(const QByteArray& config) {
        ASSERT_TRUE(m_dir.isValid());
        const QString configPath = m_dir.filePath(QStringLiteral("server.json"));
        {
            QFile file(configPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(config);
        }
        m_server =
            std::make_unique<Child>(QStringLiteral(SERVER_BIN),
                                    QStringList{u"--port"_s, u"0"_s, u"--config"_s, configPath});
        ASSERT_TRUE(m_server->Started());
        ASSERT_TRUE(
            waitUntil([&] { return m_server->Out().contains(u'\n') || m_server->Finished(); }));
        const QRegularExpression listening(QStringLiteral("listening ([\\d.]+:\\d+)"));
        const auto match = listening.match(m_server->Out());
        ASSERT_TRUE(match.hasMatch()) << m_server->Err().toStdString();
        m_address = match.captured(1);
    }

    std::unique_ptr<Child> Bot(const QStringList& extra) const {
        QStringList args{u"--server"_s, m_address, u"--desk"_s, u"12"_s};
        args += extra;
        return std::make_unique<Child>(QStringLiteral(BOT_BIN), args);
    }

    // Stops the server the way an operator does and reads its totals.
    ServerTotals StopServer() {
        m_server->Terminate();
        EXPECT_TRUE(waitUntil([&] { return m_server->Finished(); }));
        EXPECT_EQ(m_server->ExitCode(), 0);
        const QRegularExpression stats(
            QStringLiteral("(\\d+) games, (\\d+) shots judged, (\\d+) reports differed from the "
                           "replay, (\\d+) replaced"));
        const auto s = stats.match(m_server->Err());
        EXPECT_TRUE(s.hasMatch()) << m_server->Err().toStdString();
        if (!s.hasMatch())
            return {};
        return {s.captured(1).toInt(), s.captured(2).toInt(), s.captured(3).toInt(),
                s.captured(4).toInt()};
    }

    const Child& Server() const { return *m_server; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Child> m_server;
    QString m_address;
};

TEST_F(Loopback, TwoBotsAndAWatcherPlayWholeGamesThroughAKillAndARestart) {
    // Short games: the shot limit decides a game the black has not.
    ASSERT_NO_FATAL_FAILURE(StartServer(R"({"maxShotsPerGame": 30, "seed": 2024})"));

    const QStringList seat0{u"--id"_s, u"101"_s, u"--seat"_s, u"0"_s, u"--games"_s, u"2"_s};
    const QStringList seat1{u"--id"_s, u"102"_s, u"--seat"_s, u"1"_s, u"--games"_s, u"2"_s};
    auto watcher = Bot({u"--id"_s, u"103"_s, u"--seat"_s, u"0"_s, u"--watch"_s});
    auto player0 = Bot(seat0);
    auto player1 = Bot(seat1);
    ASSERT_TRUE(watcher->Started() && player0->Started() && player1->Started());

    // A few shots into the game, seat 1's bot dies and comes back, whoever
    // is to play: no table is rebuilt under a strike on its way.
    ASSERT_TRUE(waitUntil([&] { return watcher->Count("shot ") >= 3 || watcher->Finished(); }))
        << watcher->Out().toStdString();
    // However fast the bots played meanwhile, the kill falls before the last
    // game is over.
    ASSERT_LT(watcher->Count("game-over"), 2);
    player1->Kill();
    ASSERT_TRUE(waitUntil([&] { return player1->Finished(); }));
    const int shotsBefore = watcher->Count("shot ");
    auto restarted = Bot(seat1);
    ASSERT_TRUE(restarted->Started());

    ASSERT_TRUE(waitUntil([&] {
        return watcher->Finished() && player0->Finished() && restarted->Finished();
    })) << "watcher:\n"
        << watcher->Out().toStdString() << "\nserver:\n"
        << Server().Err().toStdString();
    EXPECT_GT(watcher->Count("shot "), shotsBefore) << "the game went on after the return";

    // Every game ended with a winner and a score list, seen by everybody.
    EXPECT_EQ(watcher->Count("game-over"), 2);
    const QRegularExpression gameOver(
        QStringLiteral("game-over winner=([01]) scores=(-?\\d+):(-?\\d+)"));
    auto it = gameOver.globalMatch(watcher->Out());
    int games = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        const int winner = m.captured(1).toInt();
        EXPECT_EQ(m.captured(2 + winner).toInt(), 1);
        EXPECT_EQ(m.captured(3 - winner).toInt(), -1);
        ++games;
    }
    EXPECT_EQ(games, 2);

    for (const Child* c : {watcher.get(), player0.get(), restarted.get()}) {
        SCOPED_TRACE(c->Out().toStdString());
        EXPECT_EQ(c->ExitCode(), 0);
        EXPECT_EQ(c->Summary(QStringLiteral("mismatches")), 0) << "a simulation differed";
        EXPECT_EQ(c->Summary(QStringLiteral("faults")), 0) << "a sequence or digest failure";
        EXPECT_GT(c->Summary(QStringLiteral("compared")), 0);
    }
    EXPECT_GE(restarted->Summary(QStringLiteral("recoveries")), 1);
    EXPECT_GE(restarted->Count("game-over"), 1);

    const std::string log = Server().Err().toStdString();
    const ServerTotals t = StopServer();
    EXPECT_EQ(t.games, 2);
    EXPECT_GT(t.judged, 10);
    EXPECT_EQ(t.differed, 0) << "replays must give the shooters' bits\n" << log;
    EXPECT_EQ(t.replaced, 0);
    std::printf("end-to-end: %d games, %d shots judged, %d reports differed, %d replaced\n",
                t.games, t.judged, t.differed, t.replaced);
}

// Full strength against the weakest setting, whole games decided by the
// black through the server, each player breaking in turn.
TEST_F(Loopback, FullStrengthBeatsTheWeakestSettingInMostGames) {
    constexpr int kGames = 6;
    // The shot limit only guards the run against a game that never ends.
    ASSERT_NO_FATAL_FAILURE(StartServer(R"({"maxShotsPerGame": 200, "seed": 77})"));
    const QString games = QString::number(kGames);
    auto strong =
        Bot({u"--id"_s, u"201"_s, u"--seat"_s, u"0"_s, u"--level"_s, u"5"_s, u"--games"_s, games});
    auto weak =
        Bot({u"--id"_s, u"202"_s, u"--seat"_s, u"1"_s, u"--level"_s, u"1"_s, u"--games"_s, games});
    ASSERT_TRUE(strong->Started() && weak->Started());
    ASSERT_TRUE(waitUntil([&] { return strong->Finished() && weak->Finished(); }))
        << strong->Out().toStdString() << "\nserver:\n"
        << Server().Err().toStdString();

    const QRegularExpression gameOver(QStringLiteral("game-over winner=([01])"));
    int played = 0;
    int strongWins = 0;
    for (auto it = gameOver.globalMatch(strong->Out()); it.hasNext(); ++played)
        strongWins += it.next().captured(1) == QLatin1String("0") ? 1 : 0;
    EXPECT_EQ(played, kGames);
    EXPECT_GT(strongWins, kGames / 2) << strong->Out().toStdString();
    for (const Child* c : {strong.get(), weak.get()}) {
        SCOPED_TRACE(c->Out().toStdString());
        EXPECT_EQ(c->Summary(QStringLiteral("mismatches")), 0);
        EXPECT_EQ(c->Summary(QStringLiteral("faults")), 0);
    }
    const ServerTotals t = StopServer();
    EXPECT_EQ(t.games, kGames);
    EXPECT_EQ(t.differed, 0);
    EXPECT_EQ(t.replaced, 0);
    std::printf("match: full strength won %d of %d games, %d shots judged\n", strongWins, played,
                t.judged);
}

} // namespace
