/*
 * Checks standardRack(seed), which builds SphereRecords with the object balls racked as a five-row
 * triangle whose apex sits on footSpot(), and the cue ball behind the head line. The seed decides
 * the shuffle. The helpers read ball centres back through placementFrom and find each ball's row
 * from its x distance to the apex.
 */
#include "desk/model/StandardRack.h"

#include "desk/model/CTableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace desk {
namespace {

// Ball-centre limits along the straight rails (their inner faces lie 0.5
// outside the outline, the ball radius further in).
constexpr double kMinX = -25.85, kMaxX = 25.15, kMinY = -6.25, kMaxY = 17.95;

struct Spot {
    double x, y;
};

// World centre of the ball in array slot `ball`.
Spot at(const SphereRecords& r, int ball) {
    const BallPlacement p = placementFrom(r[static_cast<std::size_t>(ball)]);
    return {p.x, p.y};
}

// Slots of the triangle in row order, found from the apex outwards.
int rowOf(const SphereRecords& r, int ball) {
    // Rows of balls 2 apart are √3 apart in x. A ball 2√3 ≈ 3.464 right of the apex rounds to row
    // 2, and lround absorbs the rounding to millionths.
    return static_cast<int>(std::lround((at(r, ball).x - footSpot().x) / std::sqrt(3.0)));
}

TEST(StandardRack, FifteenTouchingBallsInATriangleOnTheFootSpot) {
    const SphereRecords r = standardRack(7);
    std::multiset<int> rows;
    for (int b = 0; b < kObjectBallCount; ++b) {
        rows.insert(rowOf(r, b));
        EXPECT_EQ(r[static_cast<std::size_t>(b)].m_nStatus, kOnTable);
        EXPECT_EQ(r[static_cast<std::size_t>(b)].index, b);
    }
    // Rows 0…4 hold 1…5 balls, 15 in all.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(rows.count(row), static_cast<std::size_t>(row + 1)) << row;

    // Touching: every ball has a neighbour 2 radii away (to the interface
    // step), and none is closer.
    for (int a = 0; a < kObjectBallCount; ++a) {
        // Starts larger than any distance on the table, so the first comparison always replaces
        // it.
        double nearest = 1e9;
        for (int b = 0; b < kObjectBallCount; ++b) {
            if (a == b)
                continue;
            nearest =
                std::min(nearest, std::hypot(at(r, a).x - at(r, b).x, at(r, a).y - at(r, b).y));
        }
        // The 1e-5 tolerance covers storing centres in whole millionths.
        EXPECT_NEAR(nearest, 2.0, 1e-5) << a;
    }
}

// As the records carry them, in whole millionths: touching balls may lie
// exactly 2 apart, never closer.
TEST(StandardRack, NoTwoBallsCloserThanTheirDiameterInTheRecords) {
    for (uint32_t seed : {0u, 3u, 17u, 2024u}) {
        const SphereRecords r = standardRack(seed);
        int touching = 0;
        for (std::size_t a = 0; a < r.size(); ++a) {
            for (std::size_t b = a + 1; b < r.size(); ++b) {
                // Coordinates run to tens of millions of millionths and their squares to about
                // 1e15, so they are widened to 64 bits before subtracting.
                const int64_t dx = int64_t{r[a].m_nX} - r[b].m_nX;
                const int64_t dy = int64_t{r[a].m_nY} - r[b].m_nY;
                const int64_t squared = dx * dx + dy * dy;
                // A diameter of 2 is 2,000,000 millionths, and its square is 4e12.
                EXPECT_GE(squared, int64_t{4'000'000'000'000}) << seed << ": " << a << ", " << b;
                // A square below 4.0001e12 means a distance below about 2.000025, which counts as
                // touching.
                if (squared < int64_t{4'000'100'000'000})
                    ++touching;
            }
        }
        // Neighbour pairs of a five-row triangle: 0 + 1 + 2 + 3 + 4 = 10 within rows, plus 2 · (1
        // + 2 + 3 + 4) = 20 between rows, gives 30.
        EXPECT_EQ(touching, 30) << seed; // every neighbour pair of the triangle
    }
}

TEST(StandardRack, ApexPointsToTheHeadAndTheCueBallIsBehindTheHeadLine) {
    const SphereRecords r = standardRack(1);
    const Rect& play = CTableLayout::PlayingRect();
    // The head line lies a quarter of the playing width in from the left edge.
    const double headLine = play.left + 0.25 * (play.right - play.left);
    double apexX = 1e9;
    for (int b = 0; b < kObjectBallCount; ++b)
        apexX = std::min(apexX, at(r, b).x);
    // The smallest object-ball x is the apex.
    EXPECT_NEAR(apexX, footSpot().x, 1e-5);
    EXPECT_LT(at(r, kCueBall).x, headLine);
    EXPECT_LT(at(r, kCueBall).x, apexX);
}

TEST(StandardRack, BlackInTheMiddleOfTheThirdRowOneOfEachGroupInTheBackCorners) {
    for (uint32_t seed : {0u, 1u, 2u, 99u, 123456u}) {
        const SphereRecords r = standardRack(seed);
        // Row 2 is the third row, and a y equal to the foot spot's puts the black in its middle.
        EXPECT_EQ(rowOf(r, kBlackBall), 2) << seed;
        EXPECT_NEAR(at(r, kBlackBall).y, footSpot().y, 1e-5) << seed;
        std::set<int> corners;
        for (int b = 0; b < kObjectBallCount; ++b)
            if (rowOf(r, b) == 4 && std::fabs(at(r, b).y - footSpot().y) > 3.9)
                corners.insert(groupOf(b));
        EXPECT_EQ(corners, (std::set<int>{kSolids, kStripes})) << seed;
    }
}

TEST(StandardRack, EveryBallInsideTheRailsAndNoneInAPocket) {
    const CTableLayout layout;
    const SphereRecords r = standardRack(5);
    // Checks all kBallCount records, the cue ball included.
    for (int b = 0; b < kBallCount; ++b) {
        const Spot s = at(r, b);
        EXPECT_GE(s.x, kMinX);
        EXPECT_LE(s.x, kMaxX);
        EXPECT_GE(s.y, kMinY);
        EXPECT_LE(s.y, kMaxY);
        EXPECT_EQ(layout.PocketAt(s.x, s.y), -1);
    }
}

TEST(StandardRack, TheSeedDecidesTheShuffle) {
    const SphereRecords a = standardRack(42);
    const SphereRecords b = standardRack(42);
    // The same seed gives byte-identical records.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof a), 0);
    int differing = 0;
    for (uint32_t seed = 0; seed < 20; ++seed) {
        const SphereRecords c = standardRack(seed);
        if (std::memcmp(a.data(), c.data(), sizeof a) != 0)
            ++differing;
    }
    // At most one of seeds 0…19 may reproduce seed 42's layout.
    EXPECT_GE(differing, 19);
}

} // namespace
} // namespace desk
