#include "desk/scene/CSceneLayout.h"

#include "desk/control/Aiming.h"
#include "desk/control/StartButton.h"
#include "desk/media/PanelPlate.h"
#include "desk/model/CTableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace desk::scene {

namespace {

using media::PanelPlate;

// Design rectangles of loc 0's row; loc 1's row lies one row of the table
// picture's plate lower. Each row holds its texts centred with room above
// and below, so that the line between the rows runs clear of them on a
// small desk too.
constexpr int kFieldTop = PanelPlate::kTop + 4;
constexpr int kFieldBottom = PanelPlate::kTop + PanelPlate::kRowHeight - 4;
constexpr PixelBox kName{PanelPlate::kLeft + 10, kFieldTop, 280, kFieldBottom};
constexpr PixelBox kReady{226, kFieldTop, 242, kFieldBottom};
constexpr PixelBox kGroup{333, kFieldTop, 359, kFieldBottom};
// Inside the plate's edge up to the clock column.
constexpr PixelBox kPanelRow{PanelPlate::kLeft + 2, PanelPlate::kTop + 3,
                             PanelPlate::kFieldLines.back(),
                             PanelPlate::kTop + PanelPlate::kRowHeight - 1};
constexpr int kRowStep = PanelPlate::kRowHeight;
constexpr int kFieldStep = 35; // group mark → score → chances
constexpr int kClockGap = 45;  // chances → clock

constexpr PixelBox kTableArea{6, 2, 788, 450};
constexpr PixelBox kBanner{160, 100, 605, 130};
constexpr int kBarLeft = 24;
constexpr int kBarTop = 484;
constexpr int kBarWidth = 16;
constexpr int kBarHeight = 100;
constexpr int kFillWidth = 11;

int validLoc(int loc) {
    return loc == 1 ? 1 : 0;
}

} // namespace

CSceneLayout::CSceneLayout(int width, int height) : m_geometry(width, height) {}

PixelBox CSceneLayout::nameField(int loc) const {
    return PixelBox{sx(kName.left), sy(kName.top), sx(kName.right), sy(kName.bottom)}.movedBy(
        0, validLoc(loc) * sy(kRowStep));
}

PixelBox CSceneLayout::readyField(int loc) const {
    return PixelBox{sx(kReady.left), sy(kReady.top), sx(kReady.right), sy(kReady.bottom)}.movedBy(
        0, validLoc(loc) * sy(kRowStep));
}

PixelBox CSceneLayout::groupField(int loc) const {
    return PixelBox{sx(kGroup.left), sy(kGroup.top), sx(kGroup.right), sy(kGroup.bottom)}.movedBy(
        0, validLoc(loc) * sy(kRowStep));
}

PixelBox CSceneLayout::panelRow(int loc) const {
    return PixelBox{sx(kPanelRow.left), sy(kPanelRow.top), sx(kPanelRow.right),
                    sy(kPanelRow.bottom)}
        .movedBy(0, validLoc(loc) * sy(kRowStep));
}

PixelBox CSceneLayout::scoreField(int loc) const {
    return groupField(loc).movedBy(sx(kFieldStep), 0);
}

PixelBox CSceneLayout::chancesField(int loc) const {
    return scoreField(loc).movedBy(sx(kFieldStep), 0);
}

PixelBox CSceneLayout::clockField(int loc) const {
    // Scaled from its design place as a whole, so that it stays over the
    // clock window of the stretched table picture.
    const int designLeft = kGroup.left + 2 * kFieldStep + kClockGap;
    const PixelBox chances = chancesField(loc);
    return {sx(designLeft), chances.top, sx(designLeft + kClockWidth), chances.bottom};
}

PixelBox CSceneLayout::tableArea() const {
    return {sx(kTableArea.left), sy(kTableArea.top), sx(kTableArea.right), sy(kTableArea.bottom)};
}

PixelBox CSceneLayout::startButton() const {
    const control::PixelRect r = control::startButtonPlace(width(), height());
    return {r.left, r.top, r.right, r.bottom};
}

PixelBox CSceneLayout::banner() const {
    return {sx(kBanner.left), sy(kBanner.top), sx(kBanner.right), sy(kBanner.bottom)};
}

PixelBox CSceneLayout::powerBar() const {
    const int left = sx(kBarLeft);
    const int top = sy(kBarTop);
    return {left, top, left + sx(kBarWidth), top + sy(kBarHeight)};
}

PixelBox CSceneLayout::powerFill(int power) const {
    const PixelBox bar = powerBar();
    const int p = std::clamp(power, 0, control::kFullPower);
    const int f = static_cast<int>(int64_t(p) * bar.height() / control::kFullPower);
    if (f <= 0)
        return {};
    return {bar.left, bar.bottom - f, bar.left + sx(kFillWidth), bar.bottom};
}

PixelBox CSceneLayout::pocketLightField(int pocket) const {
    if (pocket < 0 || pocket >= kPocketLights)
        return {};
    // Centred on the pocket's zone, where a ball that drops disappears.
    static const CTableLayout table;
    const Rect& zone = table.pocketZone(pocket);
    const ScreenPoint c =
        m_geometry.worldToScreen((zone.left + zone.right) / 2, (zone.bottom + zone.top) / 2);
    const int half = kLightSize / 2;
    const int left = static_cast<int>(std::lround(c.x)) - half;
    const int top = static_cast<int>(std::lround(c.y)) - half;
    return {left, top, left + kLightSize, top + kLightSize};
}

std::array<GlyphPlacement, 5> CSceneLayout::clockGlyphs(int loc, int seconds) const {
    const PixelBox field = clockField(loc);
    const int s = std::max(seconds, 0);
    // Minutes beyond 99 keep their last two digits rather than spilling out.
    const int minutes = (s / 60) % 100;
    const int rest = s % 60;
    const int frames[5] = {minutes / 10, minutes % 10, 10, rest / 10, rest % 10};
    const double glyphHeight = 32 * kGlyphScaleY;
    const int first = (field.width() - 5 * kGlyphAdvance) / 2 + field.left;
    const double top = (field.height() - glyphHeight) * 0.5 + field.top;
    std::array<GlyphPlacement, 5> glyphs{};
    for (int k = 0; k < 5; ++k)
        glyphs[static_cast<std::size_t>(k)] = {frames[k], double(first + k * kGlyphAdvance), top};
    return glyphs;
}

CSceneLayout::Point CSceneLayout::lightCentre() const {
    const int l = sx(kTableMarginLeft), r = sx(kTableMarginRight);
    const int t = sy(kTableMarginTop), b = sy(kTableMarginBottom);
    return {(width() - r - l) / 2 + l, (height() - b - t) / 2 + t};
}

CSceneLayout::Point CSceneLayout::shadowTopLeft(ScreenPoint centre, bool placedByHand) const {
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    Point p{x - shadowWidth() / 2, y - shadowHeight() / 2};
    const Point light = lightCentre();
    // A ball held in hand is lifted towards the light: a shorter shadow.
    const int divX = placedByHand ? 60 : 40;
    const int divY = placedByHand ? 40 : 30;
    const int dx = std::abs(light.x - x) / divX;
    const int dy = std::abs(light.y - y) / divY;
    p.x += x < light.x ? -dx : dx;
    p.y += y < light.y ? -dy : dy;
    return p;
}

int ScoreListGeometry::Width() {
    return std::accumulate(kColumnWidths.begin(), kColumnWidths.end(), 0) + kColumns * kRule;
}

int ScoreListGeometry::Height() {
    return (1 + kItemRows) * (kRowHeight + kRule);
}

int ScoreListGeometry::RowTop(int row) {
    return kTop + std::clamp(row, 0, kItemRows) * (kRowHeight + kRule);
}

PixelBox ScoreListGeometry::Cell(int row, int column) {
    int left = kLeft;
    for (int c = 0; c < std::clamp(column, 0, kColumns - 1); ++c)
        left += kColumnWidths[static_cast<std::size_t>(c)];
    const int top = RowTop(row);
    const int width = kColumnWidths[static_cast<std::size_t>(std::clamp(column, 0, kColumns - 1))];
    return {left, top, left + width, top + kRowHeight};
}

PixelBox ScoreListGeometry::Verdict() {
    return {kLeft, kTop - kVerdictHeight - kRule, kLeft + Width(), kTop - kRule};
}

PixelBox ScoreListGeometry::Row(int row) {
    const int top = RowTop(row);
    return {kLeft, top, kLeft + Width(), top + kRowHeight};
}

PixelBox ScoreListGeometry::VerticalRule(int k) {
    const int rule = std::clamp(k, 0, kColumns - 2);
    int left = kLeft;
    for (int c = 0; c <= rule; ++c)
        left += kColumnWidths[static_cast<std::size_t>(c)];
    const int height = Height() - rule * kRule;
    return {left, kTop, left + kRule, kTop + height};
}

PixelBox ScoreListGeometry::HorizontalRule(int k) {
    const int top = kTop + kRowHeight + std::clamp(k, 0, kItemRows - 1) * (kRowHeight + kRule);
    return {kLeft, top, kLeft + Width(), top + kRule};
}

} // namespace desk::scene
