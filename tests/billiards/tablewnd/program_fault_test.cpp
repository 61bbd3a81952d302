// The programs through a bad network, one short game per fault: a
// billiards-server, a fault proxy, two Billiards programs whose seats play
// themselves (each brought up by its hall on a bus of its own) and a
// watching bot. Whatever the network does, the game ends, no program
// crashes, every desk comes to every verdict it is sent, every report equals
// the server's replay, and a program that ends the game because the other
// was lost says who.

#include "tests/support/billiards/CPrivateDisplay.h"
#include "tests/support/faults/CFaultRun.h"
#include "tests/support/faults/StandardFaults.h"

#include <gtest/gtest.h>

namespace {

using faults::CFaultPlan;

class ProgramFaultTest : public ::testing::TestWithParam<CFaultPlan> {};

TEST_P(ProgramFaultTest, AShortGameOfTwoProgramsThroughTheFault) {
    if (!test_support::CPrivateDisplay::Installed())
        GTEST_SKIP() << "needs Xvfb for a display of its own";
    // The programs' maximised windows go to a display of their own, where
    // they cover no other test's window.
    const test_support::CPrivateDisplay display;
    ASSERT_TRUE(display.IsRunning()) << display.Failure().toStdString();
    faults::CFaultRunSetup setup;
    setup.serverBin = QStringLiteral(SERVER_BIN);
    setup.botBin = QStringLiteral(BOT_BIN);
    setup.programs = faults::CProgramSeats{QStringLiteral(BILLIARDS_PROGRAM),
                                           QStringLiteral(HALL_BIN), QStringLiteral(RESOURCE_DIR)};
    setup.plan = GetParam();
    // As in the bots' fault test: the client's side of a flipped byte only,
    // on a player's connection.
    setup.plan.flipAtUp = 0;
    setup.plan.targetSeat = 1;
    setup.maxShotsPerGame = 2;
    setup.seed = 12;
    // A program hears the lists of persons and avatars before the rack:
    // early enough that a game of two shots meets the one-off fault.
    setup.firstDown = 12;
    setup.lastDown = 30;
    setup.firstUp = 4;
    setup.lastUp = 8;
    setup.gameDeadlineMs = 150000 + faults::FaultWaitMs(setup.plan);
    const faults::CFaultRunFigures f = faults::RunFaultGames(setup);

    SCOPED_TRACE(f.trouble.toStdString());
    // The autopilots may agree to a second game before they are stopped.
    EXPECT_GE(f.finished, 1);
    EXPECT_EQ(f.stalls, 0);
    EXPECT_EQ(f.crashes, 0);
    EXPECT_EQ(f.desyncs, 0) << "a desk did not come to a verdict";
    EXPECT_EQ(f.reportsDiffering, 0) << "a report differs from the server's replay";
    EXPECT_EQ(f.replayMismatches, 0) << "the watcher stepped a shot other than the verdict";
    EXPECT_EQ(f.giveUpTextsWrong, 0);
    EXPECT_GT(f.shotsCompared, 0);
    const CFaultPlan& p = setup.plan;
    if (p.resetAtDown > 0 || p.flipAtDown > 0 || p.blackHoleAtDown > 0) {
        EXPECT_GE(f.injected, 1) << "the game ended before its fault";
    }
    if (p.resetAtDown > 0 || p.flipAtDown > 0) {
        EXPECT_GE(f.reconnects, 1);
    }
    std::printf("%s: %d shots judged, %d desk runs equal to the verdict, %d reconnects, %d "
                "give-ups, %d faults injected\n",
                qPrintable(p.name), f.shotsJudged, f.shotsCompared, f.reconnects, f.giveUps,
                f.injected);
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramFaultTest, ::testing::ValuesIn(faults::StandardFaults()),
                         [](const auto& test) { return test.param.name.toStdString(); });

} // namespace
