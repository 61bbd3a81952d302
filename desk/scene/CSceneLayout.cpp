/*
 * Turns design rectangles into client pixels by passing each design coordinate through Sx and Sy.
 * This gives the boxes of the panel rows and their fields, the table area, the banner, the power
 * bar, the pocket lights and the clock glyphs. It also places a ball's shadow away from the
 * table's light centre. The panel boxes for loc 1 are those of loc 0 moved down by Sy(kRowStep).
 * ScoreListGeometry uses its constants as they stand, without Sx or Sy: columns run left to right
 * from kLeft and rows 0 … kItemRows run down from kTop, each followed by a rule.
 */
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

// Any loc other than 1, negative or out of range, is treated as loc 0.
int validLoc(int loc) {
    return loc == 1 ? 1 : 0;
}

} // namespace

CSceneLayout::CSceneLayout(int width, int height) : m_geometry(width, height) {}

PixelBox CSceneLayout::NameField(int loc) const {
    return PixelBox{Sx(kName.left), Sy(kName.top), Sx(kName.right), Sy(kName.bottom)}.MovedBy(
        0, validLoc(loc) * Sy(kRowStep));
}

PixelBox CSceneLayout::ReadyField(int loc) const {
    return PixelBox{Sx(kReady.left), Sy(kReady.top), Sx(kReady.right), Sy(kReady.bottom)}.MovedBy(
        0, validLoc(loc) * Sy(kRowStep));
}

PixelBox CSceneLayout::GroupField(int loc) const {
    return PixelBox{Sx(kGroup.left), Sy(kGroup.top), Sx(kGroup.right), Sy(kGroup.bottom)}.MovedBy(
        0, validLoc(loc) * Sy(kRowStep));
}

PixelBox CSceneLayout::PanelRow(int loc) const {
    return PixelBox{Sx(kPanelRow.left), Sy(kPanelRow.top), Sx(kPanelRow.right),
                    Sy(kPanelRow.bottom)}
        .MovedBy(0, validLoc(loc) * Sy(kRowStep));
}

PixelBox CSceneLayout::ScoreField(int loc) const {
    // Score and chances keep the group box's size and are shifted right by one and two times
    // Sx(kFieldStep).
    return GroupField(loc).MovedBy(Sx(kFieldStep), 0);
}

PixelBox CSceneLayout::ChancesField(int loc) const {
    return ScoreField(loc).MovedBy(Sx(kFieldStep), 0);
}

PixelBox CSceneLayout::ClockField(int loc) const {
    // Scaled from its design place as a whole, so that it stays over the
    // clock window of the stretched table picture.
    const int designLeft = kGroup.left + 2 * kFieldStep + kClockGap;
    const PixelBox chances = ChancesField(loc);
    return {Sx(designLeft), chances.top, Sx(designLeft + kClockWidth), chances.bottom};
}

PixelBox CSceneLayout::TableArea() const {
    return {Sx(kTableArea.left), Sy(kTableArea.top), Sx(kTableArea.right), Sy(kTableArea.bottom)};
}

PixelBox CSceneLayout::StartButton() const {
    // The start button comes from the client size through control's own placement, not from a
    // design rectangle here.
    const control::PixelRect r = control::startButtonPlace(Width(), Height());
    return {r.left, r.top, r.right, r.bottom};
}

PixelBox CSceneLayout::Banner() const {
    return {Sx(kBanner.left), Sy(kBanner.top), Sx(kBanner.right), Sy(kBanner.bottom)};
}

PixelBox CSceneLayout::PowerBar() const {
    const int left = Sx(kBarLeft);
    const int top = Sy(kBarTop);
    return {left, top, left + Sx(kBarWidth), top + Sy(kBarHeight)};
}

PixelBox CSceneLayout::PowerFill(int power) const {
    const PixelBox bar = PowerBar();
    const int p = std::clamp(power, 0, control::kFullPower);
    // The product is formed in 64 bits before dividing. A power of half kFullPower on a 100-pixel
    // bar fills 50 pixels, rising from the bar's bottom.
    const int f = static_cast<int>(int64_t(p) * bar.Height() / control::kFullPower);
    // Zero power, or a fill that rounds down to nothing, returns an empty box.
    if (f <= 0)
        return {};
    return {bar.left, bar.bottom - f, bar.left + Sx(kFillWidth), bar.bottom};
}

PixelBox CSceneLayout::PocketLightField(int pocket) const {
    if (pocket < 0 || pocket >= kPocketLights)
        return {};
    // Centred on the pocket's zone, where a ball that drops disappears.
    static const CTableLayout table;
    const Rect& zone = table.PocketZone(pocket);
    const ScreenPoint c =
        m_geometry.WorldToScreen((zone.left + zone.right) / 2, (zone.bottom + zone.top) / 2);
    const int half = kLightSize / 2;
    // The zone centre is rounded to whole pixels. The box is kLightSize wide and high as it
    // stands, not passed through Sx or Sy.
    const int left = static_cast<int>(std::lround(c.x)) - half;
    const int top = static_cast<int>(std::lround(c.y)) - half;
    return {left, top, left + kLightSize, top + kLightSize};
}

std::array<GlyphPlacement, 5> CSceneLayout::ClockGlyphs(int loc, int seconds) const {
    const PixelBox field = ClockField(loc);
    const int s = std::max(seconds, 0);
    // Minutes beyond 99 keep their last two digits rather than spilling out.
    const int minutes = (s / 60) % 100;
    const int rest = s % 60;
    // Index 10 stands between the minute and second digits. For 125 seconds, minutes = 2 and rest
    // = 5, so the frames are 0, 2, 10, 0, 5.
    const int frames[5] = {minutes / 10, minutes % 10, 10, rest / 10, rest % 10};
    const double glyphHeight = 32 * kGlyphScaleY;
    // The five glyphs are centred in the field at a fixed advance. A field narrower than five
    // advances makes them start left of it.
    const int first = (field.Width() - 5 * kGlyphAdvance) / 2 + field.left;
    const double top = (field.Height() - glyphHeight) * 0.5 + field.top;
    std::array<GlyphPlacement, 5> glyphs{};
    for (int k = 0; k < 5; ++k)
        glyphs[static_cast<std::size_t>(k)] = {frames[k], double(first + k * kGlyphAdvance), top};
    return glyphs;
}

CSceneLayout::Point CSceneLayout::LightCentre() const {
    const int l = Sx(kTableMarginLeft), r = Sx(kTableMarginRight);
    const int t = Sy(kTableMarginTop), b = Sy(kTableMarginBottom);
    // The centre of the client area inside the scaled table margins.
    return {(Width() - r - l) / 2 + l, (Height() - b - t) / 2 + t};
}

CSceneLayout::Point CSceneLayout::ShadowTopLeft(ScreenPoint centre, bool placedByHand) const {
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    // The shadow is first centred on the ball and then pushed away from the light.
    Point p{x - ShadowWidth() / 2, y - ShadowHeight() / 2};
    const Point light = LightCentre();
    // A ball held in hand is lifted towards the light: a shorter shadow.
    const int divX = placedByHand ? 60 : 40;
    const int divY = placedByHand ? 40 : 30;
    // Integer division. A ball 200 pixels right of the light moves its shadow 200/40 = 5 pixels
    // right, or 200/60 = 3 while held in hand.
    const int dx = std::abs(light.x - x) / divX;
    const int dy = std::abs(light.y - y) / divY;
    p.x += x < light.x ? -dx : dx;
    p.y += y < light.y ? -dy : dy;
    return p;
}

int ScoreListGeometry::Width() {
    // Each column adds its width plus one rule.
    return std::accumulate(kColumnWidths.begin(), kColumnWidths.end(), 0) + kColumns * kRule;
}

int ScoreListGeometry::Height() {
    return (1 + kItemRows) * (kRowHeight + kRule);
}

int ScoreListGeometry::RowTop(int row) {
    // Rows are clamped to 0 … kItemRows, so a row out of range gives the first or last row's top.
    return kTop + std::clamp(row, 0, kItemRows) * (kRowHeight + kRule);
}

PixelBox ScoreListGeometry::Cell(int row, int column) {
    int left = kLeft;
    // The left edge is the sum of the widths of the columns before it. Columns are clamped to the
    // valid range here and for the width below.
    for (int c = 0; c < std::clamp(column, 0, kColumns - 1); ++c)
        left += kColumnWidths[static_cast<std::size_t>(c)];
    const int top = RowTop(row);
    const int width = kColumnWidths[static_cast<std::size_t>(std::clamp(column, 0, kColumns - 1))];
    return {left, top, left + width, top + kRowHeight};
}

PixelBox ScoreListGeometry::Verdict() {
    // The verdict box sits above the list, one rule above kTop, and is as wide as the list.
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
    // Rule k lies just below row k, clamped so that it is one of the kItemRows rules.
    const int top = kTop + kRowHeight + std::clamp(k, 0, kItemRows - 1) * (kRowHeight + kRule);
    return {kLeft, top, kLeft + Width(), top + kRule};
}

} // namespace desk::scene
