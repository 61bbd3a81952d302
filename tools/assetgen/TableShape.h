#pragma once
// The table picture's geometry, in world units, taken from the table the
// physics plays on: the cushion noses are the faces of the innermost cushion
// boxes, each jaw runs through the inner corners of the stacked boxes at its
// rail's end, and each pocket hole holds its pocket zone with a margin. A
// ball drawn where the physics can put it therefore lies on the cloth or over
// a hole, and a ball that drops vanishes over the hole drawn.

#include "desk/model/CTableLayout.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <array>

namespace assetgen {

inline constexpr int kLayers = 4;

struct RailShape {
    desk::Rail rail = desk::Rail::Left;
    QPointF outward; // unit vector from the cloth into the cushion
    // Inner corners of layers 1 … 4 at the rail's two ends, in the order the
    // ring round the table meets them (first the end after the previous
    // pocket). Corner 0 of each end is an end of the nose.
    std::array<QPointF, kLayers> first;
    std::array<QPointF, kLayers> second;

    // The point `depth` units behind the nose on the jaw of one end (the jaw
    // being the line through that end's corners, one unit apart in depth).
    QPointF JawAt(const std::array<QPointF, kLayers>& end, double depth) const;
};

struct PocketShape {
    QRectF zone;             // world units, y up (top() is the smallest y)
    QRectF hole;             // the zone with a margin all round
    double holeRounding = 0; // corner radius of the hole
    QPointF back;            // unit vector from the table into the pocket
};

struct TableShape {
    // Round the table clockwise as seen on screen, starting after the
    // top-left pocket: top-left, top-right, right, bottom-right, bottom-left, left.
    std::array<RailShape, desk::kRailCount> rails;
    // Pocket k lies between ring rails k − 1 and k (pocket 0, the top-left
    // one, between the left rail and the top-left rail), numbered as the
    // table layout numbers its zones.
    std::array<PocketShape, desk::kPocketCount> pockets;
    // The cloth: noses and jaws, closed behind each pocket.
    QPolygonF cloth;
    // The rectangle the noses span.
    QRectF noses;
};

const TableShape& tableShape();

} // namespace assetgen
