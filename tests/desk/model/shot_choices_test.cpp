// The shots offered to choose by ear: clear lines from the cue ball and on
// into a pocket, the balls the player may aim at, the ghost-ball aim and the
// words for each.
#include "desk/model/ShotChoices.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace desk {
namespace {

constexpr int kNine = 8;              // index of the 9, a stripe
constexpr int kTopRight = 2;          // pocket zone
constexpr WorldPoint kNineAt{20, 13}; // before the top-right pocket

struct Placed {
    int ball;
    WorldPoint at;
};

ChoiceTable tableOf(WorldPoint cue, std::initializer_list<Placed> balls) {
    ChoiceTable t;
    t.cueBall = cue;
    t.statuses.fill(kPocketedEarlier);
    for (const Placed& b : balls) {
        t.balls[static_cast<std::size_t>(b.ball)] = b.at;
        t.statuses[static_cast<std::size_t>(b.ball)] = kOnTable;
    }
    return t;
}

std::optional<ShotChoice> find(const std::vector<ShotChoice>& choices, int ball, int pocket) {
    const auto it = std::find_if(choices.begin(), choices.end(), [&](const ShotChoice& c) {
        return c.ball == ball && c.pocket == pocket;
    });
    return it == choices.end() ? std::nullopt : std::optional<ShotChoice>(*it);
}

// The point `t` of the way from `a` to `b`.
WorldPoint between(WorldPoint a, WorldPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The same direction, turned a quarter and scaled: off to the side of a line.
WorldPoint aside(WorldPoint from, WorldPoint to, WorldPoint at, double by) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double d = std::hypot(dx, dy);
    return {at.x - dy / d * by, at.y + dx / d * by};
}

TEST(ShotChoices, ClearAndBlockedLines) {
    const WorldPoint pocket = pocketAim(CTableLayout(), kTopRight);
    const WorldPoint ghost = ghostBall(kNineAt, pocket);
    // Straight behind the 9, six units back from its ghost ball.
    const WorldPoint cue =
        between(ghost, pocket, -6 / std::hypot(pocket.x - ghost.x, pocket.y - ghost.y));
    const WorldPoint halfway = between(cue, ghost, 0.5);
    struct Case {
        const char* name;
        ChoiceTable table;
        int group;
        bool offered;
    };
    const Case cases[] = {
        {"straight in", tableOf(cue, {{kNine, kNineAt}}), kStripes, true},
        {"open table", tableOf(cue, {{kNine, kNineAt}}), kOpenTable, true},
        {"the other group's ball", tableOf(cue, {{kNine, kNineAt}, {0, {-20, 0}}}), kSolids, false},
        {"a ball on the cue ball's line", tableOf(cue, {{kNine, kNineAt}, {9, halfway}}), kStripes,
         false},
        {"a ball grazing the cue ball's line",
         tableOf(cue, {{kNine, kNineAt}, {9, aside(cue, ghost, halfway, 1.9)}}), kStripes, false},
        {"a ball just clear of the cue ball's line",
         tableOf(cue, {{kNine, kNineAt}, {9, aside(cue, ghost, halfway, 2.1)}}), kStripes, true},
        {"a ball on the way to the pocket",
         tableOf(cue, {{kNine, kNineAt}, {9, between(kNineAt, pocket, 0.5)}}), kStripes, false},
        {"the cue ball on the way to the pocket",
         tableOf(between(kNineAt, pocket, 0.5), {{kNine, kNineAt}}), kStripes, false},
        {"a cut past 75 degrees", tableOf({25, 10}, {{kNine, kNineAt}}), kStripes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(shotChoices(c.table, c.group), kNine, kTopRight).has_value(), c.offered);
    }
}

// The cue ball is sent at the ghost ball: the point two radii behind the
// object ball on the line from the pocket.
TEST(ShotChoices, AimAlongTheGhostBallLine) {
    const WorldPoint pocket = pocketAim(CTableLayout(), kTopRight);
    const WorldPoint ghost = ghostBall(kNineAt, pocket);
    EXPECT_NEAR(std::hypot(ghost.x - kNineAt.x, ghost.y - kNineAt.y), 2 * kBallRadius, 1e-12);
    // Ghost, ball and pocket on one line, the ball between.
    const double cross =
        (kNineAt.x - ghost.x) * (pocket.y - ghost.y) - (kNineAt.y - ghost.y) * (pocket.x - ghost.x);
    EXPECT_NEAR(cross, 0, 1e-9);
    EXPECT_LT(std::hypot(pocket.x - ghost.x, pocket.y - ghost.y),
              std::hypot(pocket.x - kNineAt.x, pocket.y - kNineAt.y) + 2 * kBallRadius + 1e-9);

    const WorldPoint cue{4, 8};
    const std::vector<ShotChoice> choices = shotChoices(tableOf(cue, {{kNine, kNineAt}}), kStripes);
    const std::optional<ShotChoice> c = find(choices, kNine, kTopRight);
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->ghost.x, ghost.x, 1e-12);
    EXPECT_NEAR(c->ghost.y, ghost.y, 1e-12);
    EXPECT_DOUBLE_EQ(c->angle, std::atan2(ghost.y - cue.y, ghost.x - cue.x));
    EXPECT_GT(c->cut, 0.1); // not straight: the cue ball comes in from the left
    EXPECT_LT(c->cut, kSharpestCut);
}

// The black once the own group is cleared; every ball on an open table;
// ordered by ball, then pocket.
TEST(ShotChoices, TheBallsOffered) {
    const ChoiceTable cleared = tableOf({0, 5}, {{kBlackBall, {-20, 13}}, {0, {-1, -3}}});
    const std::vector<ShotChoice> stripes = shotChoices(cleared, kStripes);
    ASSERT_FALSE(stripes.empty());
    for (const ShotChoice& c : stripes)
        EXPECT_EQ(c.ball, kBlackBall);
    const std::vector<ShotChoice> solids = shotChoices(cleared, kSolids);
    ASSERT_FALSE(solids.empty());
    for (const ShotChoice& c : solids)
        EXPECT_EQ(c.ball, 0);

    const std::vector<ShotChoice> open = shotChoices(cleared, kOpenTable);
    EXPECT_TRUE(
        std::is_sorted(open.begin(), open.end(), [](const ShotChoice& a, const ShotChoice& b) {
            return a.ball != b.ball ? a.ball < b.ball : a.pocket < b.pocket;
        }));
    EXPECT_TRUE(
        std::any_of(open.begin(), open.end(), [](const ShotChoice& c) { return c.ball == 0; }));
    EXPECT_TRUE(shotChoices(tableOf({0, 5}, {}), kOpenTable).empty());
}

TEST(ShotChoices, Texts) {
    struct Case {
        int ball;
        int pocket;
        const char* text;
    };
    const Case cases[] = {
        {8, 2, "9，花色球，可直接打进右上袋"},        {0, 0, "1，单色球，可直接打进左上袋"},
        {kBlackBall, 4, "8，黑球，可直接打进中下袋"}, {14, 5, "15，花色球，可直接打进左下袋"},
        {6, 1, "7，单色球，可直接打进中上袋"},        {3, 3, "4，单色球，可直接打进右下袋"},
    };
    for (const Case& c : cases) {
        ShotChoice choice;
        choice.ball = c.ball;
        choice.pocket = c.pocket;
        EXPECT_EQ(shotChoiceText(choice), c.text);
    }
    EXPECT_EQ(pocketName(6), "");
    EXPECT_EQ(pocketName(-1), "");
}

} // namespace
} // namespace desk
