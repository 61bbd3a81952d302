// The whole system through a bad network, one short game per fault: a
// billiards-server, a fault proxy, a strong and a weaker billiards-bot and
// a watching one. Whatever the network does, the game ends with its score
// list, nothing stalls or crashes, every report equals the server's replay
// and every client's simulation of every shot equals the verdict.

#include "tests/support/faults/CFaultRun.h"
#include "tests/support/faults/StandardFaults.h"

#include <gtest/gtest.h>

namespace {

using faults::CFaultPlan;

class FaultTest : public ::testing::TestWithParam<CFaultPlan> {};

TEST_P(FaultTest, AShortGameThroughTheFault) {
    faults::CFaultRunSetup setup;
    setup.serverBin = QStringLiteral(SERVER_BIN);
    setup.botBin = QStringLiteral(BOT_BIN);
    setup.plan = GetParam();
    // A client notices a connection the server dropped only by its 45 s
    // watchdog, as after the reset, which the reset's game shows already:
    // here only the client's side of a flipped byte, which it notices at once.
    setup.plan.flipAtUp = 0;
    // A player's connection, which he must come back on to finish the game.
    setup.plan.targetSeat = 1;
    setup.maxShotsPerGame = 16;
    setup.seed = 12;
    // Early enough that even a short game meets the one-off fault.
    setup.firstDown = 20;
    setup.lastDown = 50;
    setup.firstUp = 6;
    setup.lastUp = 14;
    // The game's own play, and the wait its fault costs on any machine.
    setup.gameDeadlineMs = 60000 + faults::FaultWaitMs(setup.plan);
    const faults::CFaultRunFigures f = faults::RunFaultGames(setup);

    SCOPED_TRACE(f.trouble.toStdString());
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.stalls, 0);
    EXPECT_EQ(f.crashes, 0);
    EXPECT_EQ(f.reportsDiffering, 0) << "a report differs from the server's replay";
    EXPECT_EQ(f.replayMismatches, 0) << "a client stepped a shot other than the verdict";
    EXPECT_GT(f.shotsCompared, 0);
    const CFaultPlan& p = setup.plan;
    if (p.resetAtDown > 0 || p.flipAtDown > 0 || p.blackHoleAtDown > 0) {
        EXPECT_GE(f.injected, 1) << "the game ended before its fault";
    }
    // A reset or a flipped byte always costs the connection. A black hole
    // only a little longer than the receive watchdog may end between two
    // watchdog checks on a loaded machine, so there a reconnect is counted,
    // not required: what must hold is that the game finishes identically.
    if (p.resetAtDown > 0 || p.flipAtDown > 0) {
        EXPECT_GE(f.reconnects, 1);
    }
    std::printf("%s: %d shots judged, %d compared, %d reconnects, %d faults injected\n",
                qPrintable(p.name), f.shotsJudged, f.shotsCompared, f.reconnects, f.injected);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(faults::StandardFaults()),
                         [](const auto& test) { return test.param.name.toStdString(); });

} // namespace
