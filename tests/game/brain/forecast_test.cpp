/*
 * Checks forecastShot against the eight-ball rules the table's referee applies, by building from
 * hand-made shot descriptions the ShotOutcome a desk would report. Each Shot turns a status list
 * from before the shot into final ball statuses and a judge record. Cases in play then compare the
 * forecast's foul, win, loss, turn, own-pot count, group and chances; break cases compare foul,
 * rerack, turn and group. The cases treat 0 to 6 as solids, 7 as the black and 9, 10 and 12 as
 * stripes.
 */
#include "game/brain/Forecast.h"

#include <gtest/gtest.h>
#include <vector>

namespace brain {
namespace {

using desk::kOpenTable;
using desk::kSolids;
using desk::kStripes;

// A shot as a shooter's desk would report it: the shot record and the final
// statuses (what was down before stays down, `potted` went down now).
struct Shot {
    // Balls pocketed in this shot, in the order they went down; the first one becomes the judge's
    // first-gone ball.
    std::vector<int> potted{};
    // Ball the cue ball hit first, or -1 for a shot that touched nothing.
    int firstTouch = -1;
    // Set when the first contact was a ball the shooter may not hit first, as in WrongBallFirst
    // and BlackBeforeGroupCleared.
    bool touchOther = false;
    // Set when a ball outside the shooter's group went down; potted must still list it so its
    // status changes.
    bool otherGone = false;
    // Cue ball pocketed: sets both the judge flag and the cue ball's status.
    bool whiteGone = false;
    // Cushions touched; zero also raises the judge's no-cushion flag.
    int cushions = 0;

    // Builds on the statuses from before the shot, so one Shot reads differently on a full table
    // and on one with the solids cleared.
    desk::ShotOutcome Outcome(const desk::BallStatuses& before) const {
        desk::ShotOutcome o;
        // Any ball not on the table before becomes pocketed earlier, whatever status it had, so
        // only this shot's pots carry kPocketedThisShot.
        for (std::size_t i = 0; i < before.size(); ++i)
            o.balls[i].m_nStatus =
                before[i] == desk::kOnTable ? desk::kOnTable : desk::kPocketedEarlier;
        // Listed pots override the copied status, even for a ball already down; the cases only
        // list balls that were on the table.
        for (int b : potted)
            o.balls[static_cast<std::size_t>(b)].m_nStatus = desk::kPocketedThisShot;
        if (whiteGone)
            o.balls[desk::kCueBall].m_nStatus = desk::kPocketedThisShot;
        JudgeRecord& j = o.judge;
        // The no-touch flag and the first-touch index agree: firstTouch -1 gives flag 1 and first
        // touch -1.
        j.m_bIsTouch_Nothing = static_cast<int16_t>(firstTouch < 0 ? 1 : 0);
        j.m_nFirst_Touch = static_cast<int16_t>(firstTouch);
        j.m_bIsTouch_Other = touchOther ? 1 : 0;
        j.m_bOtherGone = otherGone ? 1 : 0;
        j.m_bWhiteGone = whiteGone ? 1 : 0;
        j.m_nNum_TouchDesk = static_cast<int16_t>(cushions);
        // TwoOwnPots has cushions 0, so this flag is 1, yet the case expects no foul because balls
        // went down.
        j.m_bIsTouch_No_Desk = cushions == 0 ? 1 : 0;
        // Stays -1 only when potted is empty. For {12, 2} the first gone is 12, not the lower 2,
        // which the break case PotTakesFirstGoneGroup relies on.
        j.m_nFirst_Gone = -1;
        for (int b : potted) {
            j.m_bGone[b] = 1;
            if (j.m_nFirst_Gone < 0)
                j.m_nFirst_Gone = static_cast<int16_t>(b);
        }
        return o;
    }
};

// Every entry, the cue ball included, on the table, as in a fresh rack.
desk::BallStatuses allOnTable() {
    desk::BallStatuses s{};
    s.fill(desk::kOnTable);
    return s;
}

// Balls 0 to 6 down earlier and the rest, the black included, on the table, so a solids shooter
// may legally play the black.
desk::BallStatuses solidsCleared() {
    desk::BallStatuses s = allOnTable();
    for (int i = 0; i <= 6; ++i)
        s[static_cast<std::size_t>(i)] = desk::kPocketedEarlier;
    return s;
}

// One shot in play with the forecast it should get; chances defaults to 1, so only the
// spare-chance cases set it.
struct Case {
    const char* name;
    desk::BallStatuses before;
    int group;
    Shot shot;
    // A foul and a loss can both hold, as when the black goes down with the cue ball.
    bool foul, wins, loses, keepsTurn;
    // Own balls are counted even when the shot fouls, so WrongBallFirst expects 1; the black never
    // counts, so BlackLegally expects 0.
    int ownPotted;
    int groupAfter;
    int chances = 1;
};

class ShotsInPlay : public ::testing::TestWithParam<Case> {};

TEST_P(ShotsInPlay, ReadAsTheRefereeReadsThem) {
    const Case c = GetParam();
    // false marks a shot in play rather than a break.
    const Forecast f = forecastShot(c.before, c.group, false, c.shot.Outcome(c.before), c.chances);
    EXPECT_EQ(f.foul, c.foul);
    EXPECT_EQ(f.wins, c.wins);
    EXPECT_EQ(f.loses, c.loses);
    EXPECT_EQ(f.keepsTurn, c.keepsTurn);
    EXPECT_EQ(f.ownPotted, c.ownPotted);
    EXPECT_EQ(f.groupAfter, c.groupAfter);
    // Only a break can call for a rerack.
    EXPECT_FALSE(f.rerack);
    // When the turn passes no chances carry over; when it stays without an own pot one chance is
    // spent, so MissWithASpareChance goes from 2 to 1. A turn kept by potting is not checked here.
    if (!c.keepsTurn) {
        EXPECT_EQ(f.chancesAfter, 0);
    } else if (c.ownPotted == 0) {
        EXPECT_EQ(f.chancesAfter, c.chances - 1) << "a miss uses up a chance";
    }
}

// Defined before the instantiation below, which copies these statuses into its cases.
const desk::BallStatuses kAll = allOnTable();
const desk::BallStatuses kSolidsDone = solidsCleared();

// Each Shot reads as {potted, firstTouch, touchOther, otherGone, whiteGone, cushions}. A pot makes
// a cushion unnecessary (TwoOwnPots), a miss needs one (NoCushionNoPot), and a spare chance keeps
// the turn only after a legal miss. On an open table the lowest pot sets the group, so {10, 4}
// gives solids, hitting the black first is no foul, and a foul sets no group. The black loses when
// potted early, with another ball, with the cue ball or on an open table, and wins once the solids
// are cleared.
INSTANTIATE_TEST_SUITE_P(Cases, ShotsInPlay,
                         ::testing::Values(Case{"OwnPot",
                                                kAll,
                                                kSolids,
                                                {{3}, 3, false, false, false, 1},
                                                false,
                                                false,
                                                false,
                                                true,
                                                1,
                                                kSolids},
                                           Case{"TwoOwnPots",
                                                kAll,
                                                kSolids,
                                                {{3, 5}, 3, false, false, false, 0},
                                                false,
                                                false,
                                                false,
                                                true,
                                                2,
                                                kSolids},
                                           Case{"SafetyToACushion",
                                                kAll,
                                                kSolids,
                                                {{}, 3, false, false, false, 1},
                                                false,
                                                false,
                                                false,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"NoCushionNoPot",
                                                kAll,
                                                kSolids,
                                                {{}, 3, false, false, false, 0},
                                                true,
                                                false,
                                                false,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"TouchedNothing",
                                                kAll,
                                                kSolids,
                                                {{}, -1, false, false, false, 0},
                                                true,
                                                false,
                                                false,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"WrongBallFirst",
                                                kAll,
                                                kSolids,
                                                {{3}, 9, true, false, false, 1},
                                                true,
                                                false,
                                                false,
                                                false,
                                                1,
                                                kSolids},
                                           Case{"OpponentBallDown",
                                                kAll,
                                                kSolids,
                                                {{3, 9}, 3, false, true, false, 1},
                                                true,
                                                false,
                                                false,
                                                false,
                                                1,
                                                kSolids},
                                           Case{"CueBallDown",
                                                kAll,
                                                kSolids,
                                                {{3}, 3, false, false, true, 1},
                                                true,
                                                false,
                                                false,
                                                false,
                                                1,
                                                kSolids},
                                           Case{"OpenTableLowestPotSetsGroup",
                                                kAll,
                                                kOpenTable,
                                                {{10, 4}, 10, false, false, false, 1},
                                                false,
                                                false,
                                                false,
                                                true,
                                                1,
                                                kSolids},
                                           Case{"OpenTableBlackFirstIsNoFoul",
                                                kAll,
                                                kOpenTable,
                                                {{}, 7, false, false, false, 2},
                                                false,
                                                false,
                                                false,
                                                false,
                                                0,
                                                kOpenTable},
                                           Case{"MissWithASpareChance",
                                                kAll,
                                                kSolids,
                                                {{}, 3, false, false, false, 1},
                                                false,
                                                false,
                                                false,
                                                true,
                                                0,
                                                kSolids,
                                                2},
                                           Case{"FoulWithASpareChance",
                                                kAll,
                                                kSolids,
                                                {{}, 3, false, false, false, 0},
                                                true,
                                                false,
                                                false,
                                                false,
                                                0,
                                                kSolids,
                                                2},
                                           Case{"OpenTableFoulSetsNoGroup",
                                                kAll,
                                                kOpenTable,
                                                {{9}, 9, false, false, true, 1},
                                                true,
                                                false,
                                                false,
                                                false,
                                                1,
                                                kOpenTable},
                                           Case{"BlackBeforeGroupCleared",
                                                kAll,
                                                kSolids,
                                                {{7}, 7, true, false, false, 1},
                                                true,
                                                false,
                                                true,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"BlackWithOwnLastBall",
                                                kAll,
                                                kSolids,
                                                {{6, 7}, 6, false, false, false, 1},
                                                false,
                                                false,
                                                true,
                                                false,
                                                1,
                                                kSolids},
                                           Case{"BlackLegally",
                                                kSolidsDone,
                                                kSolids,
                                                {{7}, 7, false, false, false, 1},
                                                false,
                                                true,
                                                false,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"BlackWithTheCueBall",
                                                kSolidsDone,
                                                kSolids,
                                                {{7}, 7, false, false, true, 1},
                                                true,
                                                false,
                                                true,
                                                false,
                                                0,
                                                kSolids},
                                           Case{"BlackOnOpenTable",
                                                kAll,
                                                kOpenTable,
                                                {{7}, 3, false, false, false, 1},
                                                false,
                                                false,
                                                true,
                                                false,
                                                0,
                                                kOpenTable}),
                         [](const auto& p) { return p.param.name; });

// One break from a full rack on an open table, with the verdict flags and group it should give.
struct BreakCase {
    const char* name;
    Shot shot;
    // In the cases, rerack is expected only when the black goes down, and then without a foul.
    bool foul, rerack, keepsTurn;
    int groupAfter;
};

class Breaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaks, AreLegalWithAPotOrFourCushions) {
    const BreakCase c = GetParam();
    // Breaks pass no chance count, so forecastShot uses its default.
    const Forecast f = forecastShot(allOnTable(), kOpenTable, true, c.shot.Outcome(allOnTable()));
    EXPECT_EQ(f.foul, c.foul);
    EXPECT_EQ(f.rerack, c.rerack);
    EXPECT_EQ(f.keepsTurn, c.keepsTurn);
    EXPECT_EQ(f.groupAfter, c.groupAfter);
    // A break can neither win nor lose, not even with the black down.
    EXPECT_FALSE(f.wins);
    EXPECT_FALSE(f.loses);
}

// A break with no pot needs four cushions: four is legal and passes the turn, three is a foul. A
// pot keeps the turn and the first ball down picks the group, so 12 going before 2 gives stripes
// although firstTouch is 0. The cue ball going down fouls and leaves the table open; the black
// going down asks for a rerack.
INSTANTIATE_TEST_SUITE_P(
    Cases, Breaks,
    ::testing::Values(
        BreakCase{"PotTakesFirstGoneGroup",
                  {{12, 2}, 0, false, false, false, 1},
                  false,
                  false,
                  true,
                  kStripes},
        BreakCase{"FourCushions", {{}, 0, false, false, false, 4}, false, false, false, kOpenTable},
        BreakCase{"ThreeCushions", {{}, 0, false, false, false, 3}, true, false, false, kOpenTable},
        BreakCase{"CueBallDown", {{2}, 0, false, false, true, 6}, true, false, false, kOpenTable},
        BreakCase{"BlackDown", {{7}, 0, false, false, false, 6}, false, true, false, kOpenTable}),
    [](const auto& p) { return p.param.name; });

} // namespace
} // namespace brain
