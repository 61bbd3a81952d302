// A short lobby run: a lobby and two table servers started for it, every
// player signed in and seated through the lobby, the tables shared between
// the servers and judged as the pilot was.

#include "bench/load/CLobbyRun.h"
#include "tests/support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace load {
namespace {

CLoadOptions SmallLobbyRun(const QString& db) {
    CLoadOptions o;
    o.spawnServer = QStringLiteral(SERVER_BIN);
    o.lobby = true;
    o.lobbyProgram = QStringLiteral(LOBBY_BIN);
    o.lobbyDb = db;
    o.servers = 2;
    o.tables = 2;
    o.watchers = 1;
    o.paceS = 0.1;
    o.durationS = 1.5;
    o.signInRate = 50;
    o.roomTables = 1; // one table per room: the tables fill the rooms in turn
    o.hardBoundS = 40;
    return o;
}

std::optional<CLobbyReport> RunLobby(const CLoadOptions& o) {
    std::optional<CLobbyReport> report;
    CLobbyRun run(o, [&](const CLobbyReport& r) { report = r; });
    run.Start();
    EXPECT_TRUE(test_support::waitUntil([&] { return report.has_value(); }, 45000));
    return report;
}

TEST(LobbySmoke, PlayersSeatedByTheLobbyPlayOnBothServers) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("lobby.db"));
    const auto first = RunLobby(SmallLobbyRun(db));
    ASSERT_TRUE(first);
    const CLobbyReport& r = *first;
    SCOPED_TRACE(r.Text().toStdString());
    EXPECT_EQ(r.load.verdictOfRun, QStringLiteral("ok"));
    EXPECT_EQ(r.accountsCreated, 6);
    EXPECT_EQ(r.signIns, 6);
    EXPECT_EQ(r.failedPlayers, 0);
    EXPECT_EQ(r.sit.count, 6);
    EXPECT_EQ(r.seatToLogin.count, 6);
    EXPECT_LE(r.sit.p50Ms, r.sitToLogin.p50Ms);
    EXPECT_EQ(r.load.counters.loginsDone, 6);
    EXPECT_EQ(r.load.counters.disagreements, 0);
    EXPECT_EQ(r.load.counters.outOfStep, 0);
    EXPECT_GT(r.load.counters.shotsJudged, 0);
    // The lobby gives a new table to the server with the fewest in use.
    ASSERT_EQ(r.perServer.size(), 2U);
    for (const CServerFigures& s : r.perServer) {
        EXPECT_EQ(s.tablesPeak, 1) << s.name.toStdString();
        EXPECT_GT(s.shotsPerS, 0) << s.name.toStdString();
        EXPECT_GT(s.rssEmptyKb, 0);
    }
    EXPECT_GT(r.lobbyRssEndKb, 0);
}

TEST(LobbySmoke, ALobbyThatIsNotThereFailsTheRunAtOnce) {
    CLoadOptions o;
    o.spawnServer = QStringLiteral(SERVER_BIN);
    o.lobbyUrl = QStringLiteral("ws://127.0.0.1:1");
    o.tables = 1;
    o.hardBoundS = 30;
    const auto report = RunLobby(o);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->load.verdictOfRun.startsWith(QStringLiteral("failed: no player signed in")))
        << report->load.verdictOfRun.toStdString();
    EXPECT_EQ(report->failedPlayers, 3);
}

} // namespace
} // namespace load
