/*
 * Sorts balls into groups, decides which ball the local player may hit first, and gives each ball
 * its resting place before a rack. It also builds and repairs the 3 × 4 rotations the physics
 * engine takes. properRotation accepts a matrix only if it is finite, orthonormal within
 * kRotationTolerance and right-handed, then rebuilds it exactly; any failure returns the one
 * shared start orientation.
 */
#include "desk/model/Balls.h"

#include <array>
#include <cmath>

namespace desk {

// Index 7 (the black), 15 (the cue ball) and any index outside 0 … 15 all fall through to
// kOpenTable.
int groupOf(int ball) {
    if (ball >= 0 && ball <= 6)
        return kSolids;
    if (ball >= 8 && ball <= 14)
        return kStripes;
    return kOpenTable;
}

bool isLegalTarget(int ball, int myGroup, const BallStatuses& statuses) {
    if (ball < 0 || ball >= kBallCount)
        return false;
    if (!isGroup(myGroup))
        return true;
    // Only balls of the own group are scanned, and any status other than kOnTable counts as gone,
    // kPocketedThisShot included. With myGroup solids and ball 3 still on the table, the black is
    // refused.
    if (ball == kBlackBall) {
        for (int i = 0; i < kObjectBallCount; ++i)
            if (groupOf(i) == myGroup && statuses[static_cast<std::size_t>(i)] == kOnTable)
                return false;
        return true;
    }
    return groupOf(ball) == myGroup;
}

// Balls stand in one row along y = 0, 2.5 apart, more than a diameter: index 0 at x = −10, index 4
// at 0, index 15 at 27.5.
BallPosition restPosition(int ball) {
    return {2.5 * ball - 10.0, 0.0};
}

Rotation rotationAboutAxis(double ax, double ay, double az, double angle) {
    // Through the unit quaternion, in the physics engine's own order of
    // operations, so that the matrix matches the engine's to the bit.
    const double half = angle * 0.5;
    // The axis is normalised by folding 1/|axis| into the sine, so a zero axis gives non-finite
    // entries.
    const double s = std::sin(half) * (1.0 / std::sqrt(ax * ax + ay * ay + az * az));
    const double q0 = std::cos(half);
    const double q1 = ax * s;
    const double q2 = ay * s;
    const double q3 = az * s;
    const double qq1 = 2 * q1 * q1;
    const double qq2 = 2 * q2 * q2;
    const double qq3 = 2 * q3 * q3;
    return {1 - qq2 - qq3,           2 * (q1 * q2 - q0 * q3), 2 * (q1 * q3 + q0 * q2), 0,
            2 * (q1 * q2 + q0 * q3), 1 - qq1 - qq3,           2 * (q2 * q3 - q0 * q1), 0,
            2 * (q1 * q3 - q0 * q2), 2 * (q2 * q3 + q0 * q1), 1 - qq1 - qq2,           0};
}

// The function-local static is built once, on the first call, and every later call returns the
// same object.
const Rotation& startOrientation() {
    static const Rotation r = rotationAboutAxis(1, 3, 1, 29.5);
    return r;
}

namespace {

using Row = std::array<double, 3>;

double dot(const Row& a, const Row& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Row cross(const Row& a, const Row& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Row scaled(const Row& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}

// Looser than any quantisation of a real rotation, far tighter than garbage.
constexpr double kRotationTolerance = 1e-3;

} // namespace

Rotation properRotation(const Rotation& r) {
    // Rows are read from entries 0–2, 4–6 and 8–10; the fourth column is ignored.
    const Row rows[3] = {{r[0], r[1], r[2]}, {r[4], r[5], r[6]}, {r[8], r[9], r[10]}};
    for (const Row& row : rows)
        for (double v : row)
            if (!std::isfinite(v))
                return startOrientation();
    // Checks that the rows are unit length and pairwise perpendicular, that is, that the matrix
    // times its transpose is the identity within tolerance.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(dot(rows[i], rows[j]) - (i == j ? 1.0 : 0.0)) > kRotationTolerance)
                return startOrientation();
    // The triple product is the determinant, so a reflection (−1) or a collapsed matrix is refused
    // here.
    if (dot(cross(rows[0], rows[1]), rows[2]) <= 0)
        return startOrientation();

    // Gram–Schmidt: normalise row 0, remove its part from row 1 and normalise that, then take row
    // 2 as their cross product, so the result is exactly right-handed.
    const Row a = scaled(rows[0], 1 / std::sqrt(dot(rows[0], rows[0])));
    const double along = dot(a, rows[1]);
    Row b = {rows[1][0] - along * a[0], rows[1][1] - along * a[1], rows[1][2] - along * a[2]};
    b = scaled(b, 1 / std::sqrt(dot(b, b)));
    const Row c = cross(a, b);
    return {a[0], a[1], a[2], 0, b[0], b[1], b[2], 0, c[0], c[1], c[2], 0};
}

} // namespace desk
