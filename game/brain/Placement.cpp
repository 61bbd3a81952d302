/*
 * Tests cue-ball spots for ball in hand against the desk's placement area and their clearance from
 * the object balls. It also lays out a grid of spare spots for when no planned shot suggests a
 * place.
 */
#include "game/brain/Placement.h"

namespace brain {

namespace {

// Margin, in table units, taken off each side of the area and added to the ball clearance.
constexpr double kSafety = 0.01;

// Fills only the object-ball entries, so the cue ball's present spot never blocks a new one.
desk::BallCentres centresOf(const TableState& table) {
    desk::BallCentres c;
    for (int i = 0; i < desk::kObjectBallCount; ++i)
        c[static_cast<std::size_t>(i)] = {table.At(i).x, table.At(i).y};
    return c;
}

} // namespace

bool isLegalPlacement(const TableState& table, Vec2 at, const desk::CViewGeometry& view) {
    return desk::cuePlacementArea(view).Contains(at.x, at.y) &&
           desk::clearOfBalls(centresOf(table), {at.x, at.y});
}

bool isSafePlacement(const TableState& table, Vec2 at) {
    // Uses the default view's area, shrunk by kSafety on every side.
    const desk::Rect a = desk::cuePlacementArea();
    const desk::Rect inner{a.left + kSafety, a.right - kSafety, a.bottom + kSafety,
                           a.top - kSafety};
    return inner.Contains(at.x, at.y) &&
           desk::clearOfBalls(centresOf(table), {at.x, at.y}, kSafety);
}

std::vector<Vec2> placementGrid(const TableState& table) {
    constexpr int kColumns = 5;
    constexpr int kRows = 9;
    const desk::Rect a = desk::cuePlacementArea();
    std::vector<Vec2> spots;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Cell centres: column c sits at (c+0.5)/5 of the width, so columns fall at 10%, 30%,
            // 50%, 70% and 90%, and rows likewise in ninths; unsafe cells are dropped, so the
            // result may be empty.
            const Vec2 p{a.left + (a.right - a.left) * (c + 0.5) / kColumns,
                         a.bottom + (a.top - a.bottom) * (r + 0.5) / kRows};
            if (isSafePlacement(table, p))
                spots.push_back(p);
        }
    }
    return spots;
}

} // namespace brain
