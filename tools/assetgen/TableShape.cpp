#include "tools/assetgen/TableShape.h"

#include "desk/physics/CushionBoxes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using desk::Rail;

// A hole reaches this far beyond its zone on every side, with corners rounded
// no more than still keeps the zone's corners inside.
constexpr double kHoleMargin = 0.35;
constexpr double kHoleRounding = 0.8;

constexpr std::array<Rail, desk::kRailCount> kRing = {
    Rail::TopLeft, Rail::TopRight, Rail::Right, Rail::BottomRight, Rail::BottomLeft, Rail::Left};

QPointF outwardOf(Rail rail) {
    switch (rail) {
    case Rail::Left:
        return {-1, 0};
    case Rail::Right:
        return {1, 0};
    case Rail::TopLeft:
    case Rail::TopRight:
        return {0, 1};
    case Rail::BottomLeft:
    case Rail::BottomRight:
        return {0, -1};
    }
    return {};
}

// The face of a box that looks onto the cloth, as its two ends in the order
// the ring passes them.
std::array<QPointF, 2> innerFace(const desk::BoxSpec& box) {
    const desk::Rect f = desk::footprint(box);
    switch (box.rail) {
    case Rail::Left:
        return {{{f.right, f.bottom}, {f.right, f.top}}};
    case Rail::Right:
        return {{{f.left, f.top}, {f.left, f.bottom}}};
    case Rail::TopLeft:
    case Rail::TopRight:
        return {{{f.left, f.bottom}, {f.right, f.bottom}}};
    case Rail::BottomLeft:
    case Rail::BottomRight:
        return {{{f.right, f.top}, {f.left, f.top}}};
    }
    return {};
}

TableShape build() {
    const desk::CTableLayout layout;
    const auto boxes = desk::cushionBoxes(layout);
    TableShape shape;
    for (std::size_t r = 0; r < kRing.size(); ++r) {
        RailShape& rail = shape.rails[r];
        rail.rail = kRing[r];
        rail.outward = outwardOf(rail.rail);
        for (const desk::BoxSpec& box : boxes) {
            if (box.rail != rail.rail)
                continue;
            const auto face = innerFace(box);
            const auto k = static_cast<std::size_t>(box.layer - 1);
            rail.first[k] = face[0];
            rail.second[k] = face[1];
        }
    }
    const desk::Rect& play = desk::CTableLayout::PlayingRect();
    const QPointF middle((play.left + play.right) / 2, (play.bottom + play.top) / 2);
    for (int k = 0; k < desk::kPocketCount; ++k) {
        const desk::Rect& z = layout.PocketZone(k);
        PocketShape& pocket = shape.pockets[static_cast<std::size_t>(k)];
        pocket.zone = QRectF(QPointF(z.left, z.bottom), QPointF(z.right, z.top));
        pocket.hole = pocket.zone.adjusted(-kHoleMargin, -kHoleMargin, kHoleMargin, kHoleMargin);
        pocket.holeRounding = kHoleRounding;
        // Corner pockets look along the diagonal, middle ones across the table.
        const QPointF away = pocket.zone.center() - middle;
        const double across = std::abs(away.x()) > (play.right - play.left) / 4 ? 1.0 : 0.0;
        const QPointF back(across * (away.x() > 0 ? 1 : -1), away.y() > 0 ? 1 : -1);
        pocket.back = back / std::hypot(back.x(), back.y());
    }
    // Each rail's jaws and nose in ring order; the straight line from one
    // rail's last corner to the next one's first closes the cloth behind the
    // pocket between them, where the hole covers it.
    for (const RailShape& rail : shape.rails) {
        for (int k = kLayers - 1; k >= 0; --k)
            shape.cloth << rail.first[static_cast<std::size_t>(k)];
        for (int k = 0; k < kLayers; ++k)
            shape.cloth << rail.second[static_cast<std::size_t>(k)];
    }
    auto nose = [&shape](Rail which) {
        return std::find_if(shape.rails.begin(), shape.rails.end(),
                            [which](const RailShape& r) { return r.rail == which; })
            ->first[0];
    };
    shape.noses = QRectF(QPointF(nose(Rail::Left).x(), nose(Rail::BottomLeft).y()),
                         QPointF(nose(Rail::Right).x(), nose(Rail::TopLeft).y()));
    return shape;
}

} // namespace

QPointF RailShape::JawAt(const std::array<QPointF, kLayers>& end, double depth) const {
    const int i = std::clamp(int(std::floor(depth)), 0, kLayers - 2);
    const double t = depth - i;
    const QPointF a = end[static_cast<std::size_t>(i)];
    const QPointF b = end[static_cast<std::size_t>(i + 1)];
    return a + (b - a) * t;
}

const TableShape& tableShape() {
    static const TableShape shape = build();
    return shape;
}

} // namespace assetgen
