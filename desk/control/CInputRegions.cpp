#include "desk/control/CInputRegions.h"

#include "desk/control/StartButton.h"
#include "desk/model/CuePlacement.h"
#include "desk/model/Units.h"

#include <algorithm>
#include <cmath>

namespace desk::control {

namespace {
constexpr int kSelectorLeft = 694;
constexpr int kSelectorTop = 495;
constexpr int kSelectorSize = 50;
constexpr int kSelectorSpan = 40; // the vertical extent the tip offset is measured over
constexpr int kSpinKeyStep = 5;   // an eighth of the span: 0.125 of tip offset a key
constexpr int kBarLeft = 24;
constexpr int kBarTop = 484;
constexpr int kBarWidth = 16; // not scaled
constexpr int kBarHeight = 100;
// The artwork of the table picture round the controls, in design pixels.
constexpr int kPanelTop = 454;
constexpr int kSelectorRing = 31; // ring radius round the selector's centre
constexpr int kBarArtLeft = 20;   // the frame, 4 pixels round the bar
constexpr int kBarArtTop = 480;
constexpr int kBarArtRight = 54; // the longest ticks of the scale
constexpr int kBarArtBottom = 588;
} // namespace

CInputRegions::CInputRegions(int width, int height)
    : m_nHeight(height), m_nPanelTop(scaleY(kPanelTop, height)) {
    const int selLeft = scaleX(kSelectorLeft, width);
    const int selTop = scaleY(kSelectorTop, height);
    m_selector = {selLeft, selTop, selLeft + scaleX(kSelectorSize, width),
                  selTop + scaleY(kSelectorSize, height)};

    const int barLeft = scaleX(kBarLeft, width);
    const int barTop = scaleY(kBarTop, height);
    m_nBarHeight = scaleY(kBarHeight, height);
    m_powerBar = {barLeft, barTop, barLeft + kBarWidth, barTop + m_nBarHeight};
    m_powerBarArt = {scaleX(kBarArtLeft, width), scaleY(kBarArtTop, height),
                     std::max(scaleX(kBarArtRight, width), m_powerBar.right),
                     scaleY(kBarArtBottom, height)};

    const int centreX = kSelectorLeft + kSelectorSize / 2;
    const int centreY = kSelectorTop + kSelectorSize / 2;
    m_selectorArt = {
        scaleX(centreX - kSelectorRing, width), scaleY(centreY - kSelectorRing, height),
        scaleX(centreX + kSelectorRing, width), scaleY(centreY + kSelectorRing, height)};

    m_spinStep = {std::max(1, scaleX(kSpinKeyStep, width)),
                  std::max(1, scaleY(kSpinKeyStep, height))};
    m_startButton = startButtonPlace(width, height);

    const PixelArea placement = cuePlacementPixels(width, height);
    m_placement = {placement.left, placement.top, placement.right, placement.bottom};
}

int32_t CInputRegions::TipOffsetAt(int py) const {
    const int g = scaleY(kSelectorSpan, m_nHeight);
    if (g <= 0)
        return 0;
    const int64_t fromCentre = g / 2 - (py - m_selector.top);
    // Integer arithmetic truncates exactly where a double product could land
    // a hair below a whole millionth.
    return static_cast<int32_t>(fromCentre * 1000000 / g);
}

bool CInputRegions::OnSpinSelector(int px, int py) const {
    if (m_selector.Contains(px, py))
        return true;
    // The ring is an ellipse once the window is not 4:3.
    const double rx = (m_selectorArt.right - m_selectorArt.left) / 2.0;
    const double ry = (m_selectorArt.bottom - m_selectorArt.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    const double dx = (px - (m_selectorArt.left + rx)) / rx;
    const double dy = (py - (m_selectorArt.top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

PixelPoint CInputRegions::IntoSpinSelector(int px, int py) const {
    return {std::clamp(px, m_selector.left, m_selector.right),
            std::clamp(py, m_selector.top, m_selector.bottom)};
}

bool CInputRegions::OnPowerBar(int px, int py) const {
    return m_powerBar.Contains(px, py) || m_powerBarArt.Contains(px, py);
}

int CInputRegions::PowerBarRow(int py) const {
    return std::clamp(py, m_powerBar.top, m_powerBar.bottom) - m_powerBar.top;
}

PixelPoint CInputRegions::SpinKeyStep(PixelPoint from, int dx, int dy) const {
    const double cx = (m_selector.left + m_selector.right) / 2.0;
    const double cy = (m_selector.top + m_selector.bottom) / 2.0;
    const double rx = (m_selector.right - m_selector.left) / 2.0;
    const double ry = (m_selector.bottom - m_selector.top) / 2.0;
    const PixelPoint to{from.x + dx * m_spinStep.x, from.y + dy * m_spinStep.y};
    if (rx <= 0 || ry <= 0)
        return IntoSpinSelector(to.x, to.y);
    const double ox = to.x - cx;
    const double oy = to.y - cy;
    const double reach = std::hypot(ox / rx, oy / ry);
    if (reach <= 1.0)
        return to;
    // Truncated towards the centre: the pixel stays on the disc.
    return {static_cast<int>(cx + std::trunc(ox / reach)),
            static_cast<int>(cy + std::trunc(oy / reach))};
}

PixelPoint CInputRegions::CentredSpinMark() const {
    const int cx = m_selector.left + (m_selector.right - m_selector.left) / 2;
    const int cy = m_selector.top + (m_selector.bottom - m_selector.top) / 2;
    return SpinMarkAt(cx, cy);
}

} // namespace desk::control
