/*
 * Holds the table outline shifted into world position, and the six pocket zones cut from it. The
 * constructor adds a fixed shift to each stored vertex in integer hundredths, so every vertex
 * stays exact. It then reads the pocket zones off the vertices at each pocket mouth and converts
 * them to world units only at the end. The rails and the playing rectangle are fixed static tables
 * indexed into the same shifted outline. PocketAt and NearestPocket both search the zones in index
 * order.
 */
#include "desk/model/CTableLayout.h"

#include <cmath>
#include <limits>

namespace desk {

namespace {

// The outline as drawn for the table picture, in hundredths. It is not
// symmetric (top rail line at 12.8, bottom at −12.4); the desk uses it as it stands.
constexpr std::array<Hundredths, kOutlineVertexCount> kStoredOutline{{
    {-290, 1280},   {-130, 1410},   {-110, 1550},   {-50, 1610},    {50, 1610},     {110, 1550},
    {130, 1410},    {240, 1280},    {2410, 1280},   {2610, 1450},   {2730, 1470},   {2840, 1360},
    {2820, 1270},   {2600, 1050},   {2600, -1050},  {2820, -1270},  {2840, -1360},  {2730, -1470},
    {2610, -1450},  {2410, -1240},  {240, -1240},   {130, -1370},   {110, -1510},   {50, -1570},
    {-50, -1570},   {-110, -1510},  {-130, -1370},  {-240, -1240},  {-2410, -1240}, {-2610, -1450},
    {-2730, -1470}, {-2840, -1360}, {-2820, -1270}, {-2600, -1050}, {-2600, 1050},  {-2820, 1270},
    {-2840, 1360},  {-2730, 1470},  {-2610, 1450},  {-2460, 1280},  {-290, 1280},
}};

// Added in hundredths: stored vertex 0 at (−290, 1280) becomes (−325, 1845), that is (−3.25,
// 18.45) in world units.
constexpr Hundredths kOutlineShift{-35, 565};

// The only place a hundredth becomes a double, so each world coordinate is one division of an
// exact integer.
constexpr double world(int32_t hundredths) {
    return hundredths / 100.0;
}

} // namespace

CTableLayout::CTableLayout() {
    for (std::size_t k = 0; k < m_vertices.size(); ++k)
        m_vertices[k] = {kStoredOutline[k].x + kOutlineShift.x,
                         kStoredOutline[k].y + kOutlineShift.y};

    // Both read the already shifted vertices, so the zones share the outline's position.
    const auto x = [this](int k) { return m_vertices[static_cast<std::size_t>(k)].x; };
    const auto y = [this](int k) { return m_vertices[static_cast<std::size_t>(k)].y; };
    // Each zone is spanned by outline vertices of its pocket mouth (left,
    // right, bottom, top); three bounds sit a few hundredths off their vertex.
    const std::array<std::array<int32_t, 4>, kPocketCount> zones{{
        {x(36), x(38) + 30, y(35) - 30, y(37)}, // top-left
        {x(1), x(6), y(6), y(3)},               // top-middle
        {x(9), x(11), y(12), y(10)},            // top-right
        {x(18), x(16), y(17), y(15)},           // bottom-right
        {x(26), x(21), y(23), y(26) + 20},      // bottom-middle
        {x(31), x(29), y(30), y(32)},           // bottom-left
    }};
    for (std::size_t k = 0; k < zones.size(); ++k)
        m_pockets[k] = {world(zones[k][0]), world(zones[k][1]), world(zones[k][2]),
                        world(zones[k][3])};
}

double CTableLayout::VertexX(int k) const {
    return world(VertexHundredths(k).x);
}
double CTableLayout::VertexY(int k) const {
    return world(VertexHundredths(k).y);
}

// Each rail runs between two shifted outline vertices. Left goes from vertex 33 to 34, (−26.35,
// −4.85) to (−26.35, 6.15), and the outside lies towards smaller x.
const std::array<RailLine, kRailCount>& CTableLayout::Rails() {
    static const std::array<RailLine, kRailCount> lines{{
        {Rail::Left, 33, 34, Outward::MinusX},
        {Rail::Right, 14, 13, Outward::PlusX},
        {Rail::TopLeft, 39, 40, Outward::PlusY},
        {Rail::TopRight, 8, 7, Outward::PlusY},
        {Rail::BottomLeft, 28, 27, Outward::MinusY},
        {Rail::BottomRight, 19, 20, Outward::MinusY},
    }};
    return lines;
}

const Rect& CTableLayout::PlayingRect() {
    // Left, right and top equal the shifted vertices −2635, 2565 and 1845 hundredths.
    static const Rect rect{-26.35, 25.65, -7.15, 18.45};
    return rect;
}

// With inclusive bounds a point on a shared edge belongs to the zone with the lower index.
int CTableLayout::PocketAt(double x, double y) const {
    for (int k = 0; k < kPocketCount; ++k)
        if (m_pockets[static_cast<std::size_t>(k)].Contains(x, y))
            return k;
    return -1;
}

// Distance is zero inside a zone and is otherwise taken to the zone's nearest edge or corner. The
// strict comparison keeps the first of equal distances. The result is never −1: a NaN point
// compares nowhere and yields zone 0.
int CTableLayout::NearestPocket(double x, double y) const {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int k = 0; k < kPocketCount; ++k) {
        const Rect& zone = m_pockets[static_cast<std::size_t>(k)];
        const double d = std::hypot(x - zone.NearestX(x), y - zone.NearestY(y));
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace desk
