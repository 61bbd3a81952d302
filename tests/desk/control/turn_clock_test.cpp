/*
 * Checks CTurnClock, a turn counter started for seat 0 or 1 and advanced by one NextTick call per
 * second. Seat 0 gets a Hurry tick at 15 and expires at 30, while seat 1 counts on and stops at
 * 80. Start restarts the count from zero. Stop zeroes the count but keeps the seat. An
 * out-of-range seat leaves no turn at all.
 */
#include "desk/control/CTurnClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace desk::control {
namespace {

using Tick = CTurnClock::Tick;

// Calls NextTick exactly ticks times and records the seconds count just after each tick of the
// wanted kind.
std::vector<int> secondsWhere(CTurnClock& clock, int ticks, Tick what) {
    std::vector<int> at;
    for (int i = 0; i < ticks; ++i)
        if (clock.NextTick() == what)
            at.push_back(clock.Seconds());
    return at;
}

TEST(TurnClock, LocalTurnHurriesAtFifteenAndExpiresAtThirty) {
    CTurnClock clock;
    ASSERT_TRUE(clock.Start(0));
    // Fourteen ticks reach second 14 with no hurry, and the fifteenth tick is the hurry.
    EXPECT_EQ(secondsWhere(clock, 14, Tick::Hurry), std::vector<int>{});
    EXPECT_EQ(clock.NextTick(), Tick::Hurry);
    for (int s = 16; s < 30; ++s)
        ASSERT_EQ(clock.NextTick(), Tick::Counted);
    EXPECT_EQ(clock.NextTick(), Tick::Expired);
    EXPECT_FALSE(clock.Running());
    EXPECT_EQ(clock.Seconds(), 30);
    // After expiry, further ticks report Counted yet leave the count at 30.
    EXPECT_EQ(clock.NextTick(), Tick::Counted); // a stopped clock does not count
    EXPECT_EQ(clock.Seconds(), 30);
}

TEST(TurnClock, OtherPlayersClockRunsPastThirtyAndStopsAtEighty) {
    CTurnClock clock;
    ASSERT_TRUE(clock.Start(1));
    EXPECT_EQ(secondsWhere(clock, 79, Tick::Expired), std::vector<int>{});
    EXPECT_EQ(clock.Seconds(), 79);
    EXPECT_EQ(clock.NextTick(), Tick::Stopped);
    EXPECT_EQ(clock.Seconds(), 80);
    EXPECT_FALSE(clock.Running());
}

TEST(TurnClock, StartRestartsAndStopResets) {
    CTurnClock clock;
    clock.Start(0);
    clock.NextTick();
    clock.Start(1);
    EXPECT_EQ(clock.Seconds(), 0);
    EXPECT_EQ(clock.TurnLoc(), 1);
    clock.NextTick();
    clock.Stop();
    EXPECT_EQ(clock.Seconds(), 0);
    EXPECT_EQ(clock.TurnLoc(), 1);
    EXPECT_FALSE(clock.Running());
}

TEST(TurnClock, NoTurnForALocOutsideTheTwoSeats) {
    CTurnClock clock;
    clock.Start(0);
    // A refused seat also cancels the turn already running.
    EXPECT_FALSE(clock.Start(2));
    EXPECT_EQ(clock.TurnLoc(), -1);
    EXPECT_FALSE(clock.Running());
    EXPECT_FALSE(clock.Start(-1));
}

} // namespace
} // namespace desk::control
