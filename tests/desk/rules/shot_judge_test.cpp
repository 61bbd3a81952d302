/*
 * Drives CShotJudge the way a shot would: CueTouched for each contact, Pocketed for each ball that
 * drops, then Complete with the player's group, the balls that met a cushion and the ball
 * statuses, and reads the resulting JudgeRecord. Complete writes back into the statuses it is
 * given, so each test passes its own copy.
 */
#include "desk/rules/CShotJudge.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

// Every ball, the cue ball included, starts as kOnTable.
BallStatuses onTable() {
    BallStatuses s{};
    s.fill(kOnTable);
    return s;
}

std::array<bool, kBallCount> noCushions() {
    return {};
}

// A pocket and a contact are recorded first so the check proves that Reset clears them, not just
// that a new judge starts clean.
TEST(ShotJudge, StartValues) {
    CShotJudge j;
    j.Pocketed(3);
    j.CueTouched(5, kSolids, onTable());
    j.Reset();
    const JudgeRecord& r = j.Record();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(r.m_bGone[i], 0);
    EXPECT_EQ(r.m_bWhiteGone, 0);
    EXPECT_EQ(r.m_bOtherGone, 0);
    EXPECT_EQ(r.m_bIsTouch_Nothing, 1);
    EXPECT_EQ(r.m_bIsTouch_Other, 0);
    EXPECT_EQ(r.m_bIsTouch_No_Desk, 0);
    EXPECT_EQ(r.m_nFirst_Gone, -1);
    EXPECT_EQ(r.m_nNum_TouchDesk, 0);
    EXPECT_EQ(r.m_nFirst_Touch, -1);
}

// In these cases ball 7 is a legal first contact for solids only once balls 0 to 6 are all off the
// table, and never for stripes; an open table makes every first contact legal.
TEST(ShotJudge, FirstContactDecidesIllegalTouchByGroup) {
    BallStatuses oneSolidLeft = onTable();
    for (int i = 0; i <= 5; ++i)
        oneSolidLeft[static_cast<std::size_t>(i)] = kPocketedEarlier;
    BallStatuses noSolidLeft = oneSolidLeft;
    noSolidLeft[6] = kPocketedThisShot;

    struct Case {
        int group;
        int first;
        const BallStatuses* statuses;
        int16_t other;
    };
    const BallStatuses all = onTable();
    const Case cases[] = {
        {kOpenTable, 7, &all, 0},       {kOpenTable, 12, &all, 0},
        {kSolids, 3, &all, 0},          {kSolids, 8, &all, 1},
        {kSolids, 7, &oneSolidLeft, 1}, {kSolids, 7, &noSolidLeft, 0},
        {kStripes, 2, &all, 1},         {kStripes, 14, &all, 0},
        {kStripes, 7, &all, 1},         {kStripes, 7, &noSolidLeft, 1},
    };
    for (const auto& c : cases) {
        CShotJudge j;
        j.CueTouched(c.first, c.group, *c.statuses);
        EXPECT_EQ(j.Record().m_nFirst_Touch, c.first);
        EXPECT_EQ(j.Record().m_bIsTouch_Nothing, 0);
        EXPECT_EQ(j.Record().m_bIsTouch_Other, c.other)
            << "group " << c.group << " first " << c.first;
    }
}

TEST(ShotJudge, OnlyTheFirstContactCounts) {
    CShotJudge j;
    j.CueTouched(2, kSolids, onTable());
    j.CueTouched(9, kSolids, onTable());
    EXPECT_EQ(j.Record().m_nFirst_Touch, 2);
    EXPECT_EQ(j.Record().m_bIsTouch_Other, 0);
}

TEST(ShotJudge, ShotThatTouchesNothing) {
    CShotJudge j;
    BallStatuses s = onTable();
    j.Complete(kSolids, noCushions(), s);
    EXPECT_EQ(j.Record().m_bIsTouch_Nothing, 1);
    EXPECT_EQ(j.Record().m_nFirst_Touch, -1);
    EXPECT_EQ(j.Record().m_bIsTouch_Other, 0);
    EXPECT_EQ(j.Record().m_bIsTouch_No_Desk, 1);
}

// The cue ball drops first, yet m_nFirst_Gone is 4, so the first pocketed ball kept is the first
// object ball.
TEST(ShotJudge, PocketedBallsBecomeStatusTwoAndTheFirstOneIsKept) {
    CShotJudge j;
    BallStatuses s = onTable();
    j.Pocketed(kCueBall);
    j.Pocketed(4);
    j.Pocketed(2);
    j.Complete(kOpenTable, noCushions(), s);
    const JudgeRecord& r = j.Record();
    EXPECT_EQ(r.m_bWhiteGone, 1);
    EXPECT_EQ(r.m_bGone[4], 1);
    EXPECT_EQ(r.m_bGone[2], 1);
    EXPECT_EQ(r.m_nFirst_Gone, 4);
    EXPECT_EQ(s[4], kPocketedThisShot);
    EXPECT_EQ(s[2], kPocketedThisShot);
    EXPECT_EQ(s[kCueBall], kPocketedThisShot);
    EXPECT_EQ(s[3], kOnTable);
}

TEST(ShotJudge, OpponentBallsPocketed) {
    struct Case {
        int group;
        int ball;
        int16_t otherGone;
    };
    // For solids, 9 counts as the opponent's ball and 15 does not; for stripes, 0 does; ball 7 and
    // an open table never set m_bOtherGone.
    const Case cases[] = {
        {kSolids, 9, 1},    {kSolids, 3, 0},    {kStripes, 0, 1},
        {kStripes, 13, 0},  {kSolids, 7, 0},    {kStripes, 7, 0},
        {kOpenTable, 9, 0}, {kOpenTable, 1, 0}, {kSolids, 15, 0},
    };
    for (const auto& c : cases) {
        CShotJudge j;
        BallStatuses s = onTable();
        j.Pocketed(c.ball);
        j.Complete(c.group, noCushions(), s);
        EXPECT_EQ(j.Record().m_bOtherGone, c.otherGone)
            << "group " << c.group << " ball " << c.ball;
        EXPECT_EQ(s[static_cast<std::size_t>(c.ball)], kPocketedThisShot);
    }
}

// The same statuses and cushion array are reused, so the second judge sees the cue ball's cushion
// plus three more and counts only the three.
TEST(ShotJudge, CushionCountLeavesTheCueBallOut) {
    CShotJudge onlyCue;
    BallStatuses s = onTable();
    std::array<bool, kBallCount> cushions{};
    cushions[kCueBall] = true;
    onlyCue.Complete(kSolids, cushions, s);
    EXPECT_EQ(onlyCue.Record().m_nNum_TouchDesk, 0);
    EXPECT_EQ(onlyCue.Record().m_bIsTouch_No_Desk, 1);

    CShotJudge three;
    cushions[1] = cushions[7] = cushions[14] = true;
    three.Complete(kSolids, cushions, s);
    EXPECT_EQ(three.Record().m_nNum_TouchDesk, 3);
    EXPECT_EQ(three.Record().m_bIsTouch_No_Desk, 0);
}

// None of these indices changes the record; m_bIsTouch_Nothing stays at its start value of 1.
TEST(ShotJudge, OutOfRangeBallsAreIgnored) {
    CShotJudge j;
    j.Pocketed(-1);
    j.Pocketed(16);
    j.CueTouched(99, kSolids, onTable());
    EXPECT_EQ(j.Record().m_nFirst_Gone, -1);
    EXPECT_EQ(j.Record().m_nFirst_Touch, -1);
    EXPECT_EQ(j.Record().m_bIsTouch_Nothing, 1);
}

} // namespace
} // namespace desk
