// The texts a screen reader says about the desk, from plain facts: the
// state sentence, a shot's result and why it was a foul.
#include "desk/control/DeskNarration.h"

#include "desk/records/DeskStatus.h"

#include <gtest/gtest.h>

namespace desk::control::narration {
namespace {

const std::array<std::string, 2> kNames{"张三", "李四"};

// Every object ball on the table but the given ones, which are down.
BallStatuses down(std::initializer_list<int> balls, int16_t how = kPocketedEarlier) {
    // Value-initialised statuses count as on the table, as rack() shows: no ball down narrates as
    // seven solids and seven stripes left.
    BallStatuses s{};
    // The ball number indexes the statuses directly, so down({kCueBall}, …) marks the cue ball and
    // index i is said as ball i+1 (index 8 is read out as 9).
    for (int b : balls)
        s[static_cast<std::size_t>(b)] = how;
    return s;
}

BallStatuses rack() {
    return down({});
}

struct StatusCase {
    const char* what;
    DeskFacts facts;
    const char* text;
};

// Seat 0 aims on solids. Down are indices 1 and 4 (solids) and 9 (a stripe), so the sentence
// counts 7−2=5 solids and 7−1=6 stripes left.
DeskFacts aiming() {
    DeskFacts f;
    f.status = DeskStatus::Aiming;
    f.turnLoc = 0;
    f.names = kNames;
    f.myGroup = kSolids;
    f.secondsLeft = 25;
    f.power = 800;
    // Said with one decimal: 123.44 reads as 123.4°.
    f.angleDegrees = 123.44;
    f.balls = down({1, 4, 9});
    return f;
}

// Takes the facts by value and returns the edited copy, so each case starts from its own copy of
// the base facts.
DeskFacts with(DeskFacts f, auto change) {
    change(f);
    return f;
}

TEST(DeskNarration, StatusSentenceForEachStateOfTheDesk) {
    const StatusCase cases[] = {
        {"own turn, aiming", aiming(),
         "轮到你击球，你打单色球，剩余 25 秒，力度 800，角度 123.4°；单色球剩 5 个，花色球剩 6 个"},
        {"before the game", DeskFacts{}, "等待开局"},
        {"other's turn, stripes, untimed",
         with(aiming(),
              [](DeskFacts& f) {
                  // Seat 1 is not the local seat, so the second name is said instead of "you".
                  f.turnLoc = 1;
                  f.myGroup = kStripes;
                  // Each reset part is left out of the sentence, along with its separator.
                  f.secondsLeft.reset();
                  f.power.reset();
                  f.angleDegrees.reset();
              }),
         "轮到李四击球，你打花色球；单色球剩 5 个，花色球剩 6 个"},
        {"the break, open table",
         with(DeskFacts{},
              [](DeskFacts& f) {
                  f.status = DeskStatus::BreakAiming;
                  f.turnLoc = 1;
                  f.names = kNames;
                  f.balls = rack();
              }),
         "轮到李四开球，尚未分组；单色球剩 7 个，花色球剩 7 个"},
        {"ball in hand, no name known",
         with(DeskFacts{},
              [](DeskFacts& f) {
                  f.status = DeskStatus::BallInHand;
                  f.turnLoc = 1;
                  // A negative clock is said as 0 seconds. With no names set, the other seat is
                  // called by the generic word for the opponent.
                  f.secondsLeft = -3; // the other desk's clock counts past the limit
              }),
         "轮到对方摆放白球，尚未分组，剩余 0 秒"},
        {"a shot running", with(aiming(), [](DeskFacts& f) { f.bShotRunning = true; }),
         "球在滚动，你打单色球，剩余 25 秒，力度 800，角度 123.4°；单色球剩 5 个，花色球剩 6 个"},
        {"waiting for the verdict",
         with(DeskFacts{},
              [](DeskFacts& f) {
                  f.status = DeskStatus::NoInput;
                  f.myGroup = kSolids;
              }),
         "等待判定，你打单色球"},
        {"a watcher hears the watched seat by name",
         with(DeskFacts{},
              [](DeskFacts& f) {
                  f.status = DeskStatus::Aiming;
                  // A watcher hears seat 0 by its name where a player would hear "you", and the
                  // group is given to that name.
                  f.bWatching = true;
                  f.turnLoc = 0;
                  f.names = kNames;
                  f.myGroup = kStripes;
              }),
         "轮到张三击球，张三打花色球"},
    };
    // The case label goes into the failure message, so a failing row names itself.
    for (const StatusCase& c : cases)
        EXPECT_EQ(StatusText(c.facts), c.text) << c.what;
}

TEST(DeskNarration, AimIsTheWorldDirectionInDegrees) {
    // Each arc is paired with its expected degrees. Negating -1570796 and scaling 6283185 to 360
    // gives 90.
    struct {
        int32_t arc;
        double degrees;
    } const cases[] = {
        {0, 0.0},          {-1570796, 90.0}, // the interface carries the angle negated
        {1570796, 270.0},                    // below the table's middle line
        {-6283185, 0.0},                     // a whole turn short by a hair reads as 0, not 360.0
        {-9424778, 180.0},                   // more than a turn
    };
    // The 0.01 tolerance would reject 359.99… for the near-whole turn, so that case only passes if
    // the angle wraps to 0.
    for (const auto& c : cases)
        EXPECT_NEAR(AimDegrees(c.arc), c.degrees, 0.01) << c.arc;
}

// Arguments are the breaking seat, the names and whether the desk is watching; a watcher hears
// seat 0 by name.
TEST(DeskNarration, RackSaysWhoBreaks) {
    EXPECT_EQ(RackText(0, kNames, false), "新的一局，你开球");
    EXPECT_EQ(RackText(1, kNames, false), "新的一局，李四开球");
    EXPECT_EQ(RackText(0, kNames, true), "新的一局，张三开球");
    // With empty names the other seat falls back to the generic opponent word.
    EXPECT_EQ(RackText(1, {"", ""}, false), "新的一局，对方开球");
}

// Builds the record a desk would send for these statuses. Gone flags are set only for balls
// pocketed this shot. First touch at index 0 (a solid) and five cushions make a solids shot clean
// unless a case changes them.
JudgeRecord judged(const BallStatuses& after) {
    JudgeRecord j{};
    for (int i = 0; i < kObjectBallCount; ++i)
        j.m_bGone[i] = after[static_cast<std::size_t>(i)] == kPocketedThisShot;
    j.m_bWhiteGone = after[kCueBall] == kPocketedThisShot;
    j.m_nFirst_Gone = -1;
    j.m_nFirst_Touch = 0;
    j.m_nNum_TouchDesk = 5;
    return j;
}

TEST(DeskNarration, ShotResultNamesTheBallsAndTheFoul) {
    // Index 2 went down earlier and is not named; indices 0 and 8 went down this shot and read as
    // balls 1 and 9.
    const BallStatuses twoDown = [] {
        BallStatuses s = down({2});
        s[0] = kPocketedThisShot;
        s[8] = kPocketedThisShot;
        return s;
    }();
    EXPECT_EQ(ShotResultText(0, kNames, false, twoDown, false, {}), "你打进 1、9 号球");
    EXPECT_EQ(ShotResultText(1, kNames, false, rack(), false, {}), "李四没有进球");
    EXPECT_EQ(ShotResultText(1, kNames, false, down({kCueBall}, kPocketedThisShot), true,
                             {FoulReason::CueBallPocketed}),
              "李四没有进球，犯规：白球落袋");
    // Several reasons are joined after one foul marker, in the order given.
    EXPECT_EQ(ShotResultText(0, kNames, false, twoDown, true,
                             {FoulReason::WrongFirstBall, FoulReason::OpponentBall}),
              "你打进 1、9 号球，犯规：白球先碰到的不是目标球、打进了对方的球");
    // A foul the facts do not explain is still said to be one.
    EXPECT_EQ(ShotResultText(0, kNames, false, rack(), true, {}), "你没有进球，犯规");
}

struct FoulCase {
    const char* what;
    ShotFacts shot;
    std::vector<FoulReason> reasons;
};

// The record is derived from the statuses before change runs, so a case may edit either the record
// or the shot facts; before is always the full rack unless a case replaces it.
ShotFacts shot(int group, BallStatuses after, auto change) {
    ShotFacts s;
    s.shooterGroup = group;
    s.before = rack();
    s.after = after;
    s.judge = judged(after);
    change(*s.judge, s);
    return s;
}

TEST(DeskNarration, FoulReasonsFromTheFactsOfTheShot) {
    // A no-op change, for cases that need only the default record.
    const auto none = [](JudgeRecord&, ShotFacts&) {};
    const FoulCase cases[] = {
        {"in-off",
         shot(kSolids, down({kCueBall}, kPocketedThisShot), none),
         {FoulReason::CueBallPocketed}},
        {"touched nothing",
         shot(kSolids, rack(),
              [](JudgeRecord& j, ShotFacts&) {
                  // First touch -1 and no cushion are also set, yet the expected list holds only
                  // one reason, so touching nothing stands alone.
                  j.m_bIsTouch_Nothing = 1;
                  j.m_nFirst_Touch = -1;
                  j.m_bIsTouch_No_Desk = 1;
              }),
         {FoulReason::TouchedNothing}},
        {"a stripe first while on solids",
         shot(kSolids, down({3}, kPocketedThisShot),
              [](JudgeRecord& j, ShotFacts&) { j.m_nFirst_Touch = 10; }),
         {FoulReason::WrongFirstBall}},
        {"the black first while solids remain",
         shot(kSolids, rack(), [](JudgeRecord& j, ShotFacts&) { j.m_nFirst_Touch = kBlackBall; }),
         {FoulReason::WrongFirstBall}},
        {"the black first once the own group is cleared",
         shot(kSolids, rack(),
              [](JudgeRecord& j, ShotFacts& s) {
                  j.m_nFirst_Touch = kBlackBall;
                  // All seven solids (indices 0–6) went down earlier, so hitting the black first
                  // is legal; only the missing cushion is a foul.
                  s.before = down({0, 1, 2, 3, 4, 5, 6});
                  s.after = s.before;
                  j.m_bIsTouch_No_Desk = 1;
              }),
         {FoulReason::NoCushion}},
        {"the other seat's shot: stripes are its balls",
         shot(kStripes, down({12}, kPocketedThisShot),
              [](JudgeRecord& j, ShotFacts&) { j.m_nFirst_Touch = 12; }),
         {}},
        {"an opponent's ball down with an own ball first",
         shot(kStripes, down({2}, kPocketedThisShot),
              [](JudgeRecord& j, ShotFacts&) { j.m_nFirst_Touch = 9; }),
         {FoulReason::OpponentBall}},
        {"nothing reached a cushion",
         shot(kOpenTable, rack(), [](JudgeRecord& j, ShotFacts&) { j.m_bIsTouch_No_Desk = 1; }),
         {FoulReason::NoCushion}},
        {"a weak break",
         shot(kOpenTable, rack(),
              [](JudgeRecord& j, ShotFacts& s) {
                  // A break with 3 cushions is weak. The default 5 used elsewhere is not.
                  s.bBreak = true;
                  j.m_nNum_TouchDesk = 3;
              }),
         {FoulReason::WeakBreak}},
        {"a break that pocketed a ball is never weak",
         shot(kOpenTable, down({4}, kPocketedThisShot),
              [](JudgeRecord& j, ShotFacts& s) {
                  // A ball down on the break is enough, even with no cushion counted.
                  s.bBreak = true;
                  j.m_nNum_TouchDesk = 0;
              }),
         {}},
        {"without this desk's record only the balls in the verdict count",
         shot(
             kSolids,
             [] {
                 // With no record, the reasons come from the statuses alone: the cue ball down,
                 // and index 9, a stripe, pocketed by the solids shooter.
                 BallStatuses s = down({kCueBall}, kPocketedThisShot);
                 s[9] = kPocketedThisShot;
                 return s;
             }(),
             [](JudgeRecord&, ShotFacts& s) { s.judge.reset(); }),
         {FoulReason::CueBallPocketed, FoulReason::OpponentBall}},
    };
    for (const FoulCase& c : cases)
        EXPECT_EQ(FoulReasons(c.shot), c.reasons) << c.what;
}

// JudgeMatches checks that the record's gone flags agree with the balls marked pocketed this shot.
TEST(DeskNarration, TheDesksRecordCountsOnlyWhenItIsOfTheJudgedShot) {
    BallStatuses after = down({1}, kPocketedThisShot);
    JudgeRecord j = judged(after);
    EXPECT_TRUE(JudgeMatches(j, after));
    // An extra gone flag that the statuses lack makes the record belong to some other shot.
    j.m_bGone[2] = 1; // a ball this verdict does not name
    EXPECT_FALSE(JudgeMatches(j, after));
    j = judged(after);
    // A cue ball flagged gone without the cue ball being marked pocketed in the statuses also
    // fails.
    j.m_bWhiteGone = 1;
    EXPECT_FALSE(JudgeMatches(j, after));
    // Balls down from earlier shots are no part of the record.
    after[5] = kPocketedEarlier;
    // Marking a ball pocketed earlier leaves its gone flag false in judged(), and the comparison
    // ignores such balls.
    EXPECT_TRUE(JudgeMatches(judged(after), after));
}

} // namespace
} // namespace desk::control::narration
