/*
 * Checks that CBotLauncher starts an external program with the table's address, seat and level as
 * arguments, tags its output lines in the lobby log with bot, desk and seat, and stops it by
 * grant. It also checks that a program that does not exist is refused. The fixture writes a shell
 * script into a temporary folder and catches log lines through the sink, so tests can wait on
 * them.
 */
#include "tests/support/WaitUntil.h"
#include "tools/lobby/service/CBotLauncher.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lobby {
namespace {

using namespace Qt::StringLiterals;

// A stand-in bot program that prints its arguments and waits to be stopped.
struct BotLauncher : ::testing::Test {
    QTemporaryDir dir;
    QStringList log;
    QString program = dir.filePath(u"bot.sh"_s);

    void SetUp() override {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"args: $*\"\nexec sleep 60\n");
        f.close();
        // The script is run directly, so it needs the owner's execute bit on top of its current
        // permissions.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        SetLogToStderr(false);
        SetLogSink([this](const QString& line) { log.append(line); });
    }
    void TearDown() override {
        // The sink is cleared before stderr comes back, so no later log line reaches a fixture
        // that is gone.
        SetLogSink({});
        SetLogToStderr(true);
    }
};

TEST_F(BotLauncher, RunsAgainstTheTableAndStopsOnRequest) {
    CBotLauncher bots(program);
    const QByteArray grant(32, 'g');
    ASSERT_TRUE(bots.Start({grant, u"10.0.0.5"_s, 7100, 901, 4, 1, 3}));
    ASSERT_TRUE(test_support::waitUntil([&] { return !log.filter(u"args:"_s).isEmpty(); }));
    EXPECT_EQ(log.filter(u"args:"_s)[0],
              u"bot 901 desk 4 seat 1: args: --server 10.0.0.5:7100 --id 901 --desk 4 --seat 1 "
              "--level 3"_s);
    bots.Stop(grant);
    EXPECT_TRUE(test_support::waitUntil([&] { return bots.Running() == 0; }));
}

TEST_F(BotLauncher, MissingProgramIsReported) {
    CBotLauncher bots(dir.filePath(u"no-such-bot"_s));
    EXPECT_FALSE(bots.Start({QByteArray(32, 'g'), u"h"_s, 1, 1, 1, 0, 1}));
    EXPECT_EQ(bots.Running(), 0u);
}

} // namespace
} // namespace lobby
