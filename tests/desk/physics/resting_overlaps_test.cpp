/*
 * Tests separateResting, which pushes on-table balls out of each other and out of the cushion
 * boxes and leaves off-table balls alone. The helpers start from a set with every ball parked in a
 * tray row below the table, put chosen balls on the table, and measure plane distances between
 * balls and from a ball to a box. The tests check that no overlap is left and that no ball moves
 * further than it must. They also check that a pair is pushed apart evenly about its midpoint, and
 * that the return value says whether anything moved.
 */
#include "desk/physics/RestingOverlaps.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>

namespace desk {
namespace {

// The inner face of the left rail's first layer; a ball touches it with its
// centre at kLeftFace + 1.
constexpr double kLeftFace = -26.85;

// The boxes are built on the first call and shared afterwards, so separateResting and expectApart
// measure against the same boxes.
const std::array<BoxSpec, kCushionBoxCount>& cushions() {
    static const auto boxes = cushionBoxes(CTableLayout());
    return boxes;
}

// Everything waits in the tray, far below the table, unless placed.
RestingBalls tray() {
    RestingBalls balls;
    // Tray balls stand 2.3 apart along y = -21 (ball 0 at x = -23, ball 1 at -20.7), so they never
    // overlap one another or the table.
    for (std::size_t i = 0; i < balls.centres.size(); ++i)
        balls.centres[i] = {-23.0 + 2.3 * static_cast<double>(i), -21.0};
    return balls;
}

RestingBalls onTable(std::initializer_list<std::pair<int, WorldPoint>> placed) {
    RestingBalls balls = tray();
    for (const auto& [ball, at] : placed) {
        balls.centres[static_cast<std::size_t>(ball)] = at;
        balls.onTable[static_cast<std::size_t>(ball)] = true;
    }
    return balls;
}

double distance(const WorldPoint& a, const WorldPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToBox(const WorldPoint& c, const BoxSpec& box) {
    const Rect r = footprint(box);
    return std::hypot(c.x - r.NearestX(c.x), c.y - r.NearestY(c.y));
}

// No two balls on the table closer than their diameter, none in a cushion.
void expectApart(const RestingBalls& b, const std::string& name) {
    for (std::size_t i = 0; i < b.centres.size(); ++i) {
        // A ball off the table is skipped as the first or the second member of a pair, and it is
        // never checked against the cushions.
        if (!b.onTable[i])
            continue;
        for (std::size_t j = i + 1; j < b.centres.size(); ++j) {
            if (b.onTable[j]) {
                EXPECT_GE(distance(b.centres[i], b.centres[j]), 2 * kBallRadius)
                    << name << ": balls " << i << " and " << j;
            }
        }
        for (const BoxSpec& box : cushions())
            EXPECT_GE(distanceToBox(b.centres[i], box), kBallRadius) << name << ": ball " << i;
    }
}

struct OverlapCase {
    const char* name;
    RestingBalls balls;
    double largestMove; // no ball moves further than this
};

TEST(RestingOverlaps, SunkInBallsComeOutAndMoveNoFurtherThanNeeded) {
    const OverlapCase cases[] = {
        {"two balls 0.03 into each other", onTable({{0, {0, 5}}, {1, {1.97, 5}}}), 0.016},
        {"diagonal pair", onTable({{3, {4, 4}}, {9, {5.4, 5.4}}}), 0.02},
        {"one on top of the other", onTable({{2, {3, 3}}, {5, {3, 3}}}), 1.0 + 1e-4},
        {"a row of three", onTable({{0, {0, 5}}, {1, {1.98, 5}}, {2, {3.96, 5}}}), 0.05},
        {"sunk into the left rail", onTable({{7, {kLeftFace + 0.98, 5}}}), 0.021},
        {"pressed into the rail by a neighbour",
         onTable({{7, {kLeftFace + 0.99, 5}}, {8, {kLeftFace + 2.96, 5}}}), 0.06},
        {"against the jaw of a corner pocket", onTable({{15, {-24.7, -6.65}}}), 0.16},
        {"a crowd of a rack",
         onTable({{0, {12.65, 5.65}},
                  {1, {14.37, 4.66}},
                  {2, {14.37, 6.64}},
                  {3, {16.10, 3.66}},
                  {4, {16.10, 5.65}},
                  {5, {16.10, 7.64}}}),
         0.05},
    };
    for (const OverlapCase& c : cases) {
        RestingBalls b = c.balls;
        // Every case starts with an overlap, so a move must be reported. The largest move bounds
        // each ball: two balls 0.03 into each other need about 0.015 each, and 0.016 allows for
        // the slack.
        EXPECT_TRUE(separateResting(b, cushions())) << c.name;
        expectApart(b, c.name);
        for (std::size_t i = 0; i < b.centres.size(); ++i)
            EXPECT_LE(distance(b.centres[i], c.balls.centres[i]), c.largestMove)
                << c.name << ": ball " << i;
    }
}

TEST(RestingOverlaps, SeparatedPairsKeepTheirMidpointAndClearTheDiameterBarely) {
    RestingBalls b = onTable({{4, {-3, 2}}, {11, {-1.2, 2.6}}});
    ASSERT_TRUE(separateResting(b, cushions()));
    const WorldPoint& a = b.centres[4];
    const WorldPoint& c = b.centres[11];
    // The balls start hypot(1.8, 0.6) ≈ 1.897 apart, which is less than a diameter. Both move
    // equally along their centre line, so the midpoint of (-3, 2) and (-1.2, 2.6) stays at (-2.1,
    // 2.3), and the gap ends at the diameter plus three slacks.
    EXPECT_NEAR((a.x + c.x) / 2, -2.1, 1e-12);
    EXPECT_NEAR((a.y + c.y) / 2, 2.3, 1e-12);
    EXPECT_NEAR(distance(a, c), 2 * kBallRadius + 3 * kRecordSlack, 1e-12);
    // Along the line of their centres.
    EXPECT_NEAR((c.y - a.y) / (c.x - a.x), 0.6 / 1.8, 1e-9);
}

// Balls that touch exactly could read as overlapping from their records and
// are moved by a few millionths; balls clear of that are not moved at all.
TEST(RestingOverlaps, OnlyBallsWithinTheRecordsSlackOfTouchingAreMoved) {
    const double touching = kLeftFace + kBallRadius;
    // A little more than one slack beyond touching: a ball this far out must keep its exact
    // position.
    const double clear = 1.01 * kRecordSlack;
    struct Case {
        const char* name;
        RestingBalls balls;
        bool moved;
    };
    const Case cases[] = {
        {"two balls touching", onTable({{0, {0, 5}}, {1, {2, 5}}}), true},
        {"two balls just clear", onTable({{0, {0, 5}}, {1, {2 + clear, 5}}}), false},
        {"apart", onTable({{0, {0, 5}}, {1, {2.5, 5}}}), false},
        {"touching a rail", onTable({{6, {touching, 5}}}), true},
        {"just clear of a rail", onTable({{6, {touching + clear, 5}}}), false},
        {"a row clear of the rail and of each other",
         onTable({{6, {touching + clear, 5}}, {8, {touching + 2 + 2 * clear, 5}}}), false},
    };
    for (const Case& c : cases) {
        RestingBalls b = c.balls;
        EXPECT_EQ(separateResting(b, cushions()), c.moved) << c.name;
        for (std::size_t i = 0; i < b.centres.size(); ++i) {
            const double moved = distance(b.centres[i], c.balls.centres[i]);
            if (c.moved) {
                // A touching ball or pair is pushed only far enough to open a gap of a few slacks,
                // so no single move may exceed three slacks.
                EXPECT_LE(moved, 3 * kRecordSlack + 1e-12) << c.name << ": ball " << i;
            } else {
                EXPECT_EQ(moved, 0.0) << c.name << ": ball " << i;
            }
        }
    }
}

TEST(RestingOverlaps, BallsOffTheTableAreNeitherMovedNorInTheWay) {
    RestingBalls b = onTable({{0, {0, 5}}});
    // Ball 1 lies on ball 0 but is not on the table (pocketed, out of play);
    // ball 2 waits in the tray on top of ball 3.
    b.centres[1] = {0.5, 5};
    b.centres[2] = b.centres[3];
    const RestingBalls before = b;
    // With only ball 0 on the table there is nothing to separate, so the call reports no move and
    // every centre stays bit-for-bit the same.
    EXPECT_FALSE(separateResting(b, cushions()));
    for (std::size_t i = 0; i < b.centres.size(); ++i) {
        EXPECT_EQ(b.centres[i].x, before.centres[i].x) << i;
        EXPECT_EQ(b.centres[i].y, before.centres[i].y) << i;
    }
}

} // namespace
} // namespace desk
