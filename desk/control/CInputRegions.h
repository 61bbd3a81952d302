#pragma once
// The screen regions of the local player's input, laid out for the 800 × 600
// design window and scaled to the real client size with the desk's integer
// rule. Every region includes its edges.

#include "desk/control/Pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace desk::control {

class CInputRegions {
public:
    CInputRegions(int width = 800, int height = 600);

    // The spin selector, where the vertical cue-tip offset is chosen.
    const PixelRect& SpinSelector() const { return m_selector; }
    // Tip offset × 1 000 000 for a click at row py of the selector:
    // (g/2 − (py − top)) / g with g = 40 design pixels, truncated; +0.5 at
    // the top edge, −0.75 at the bottom, positive above the centre.
    int32_t TipOffsetAt(int py) const;
    // Where the spin mark sits for a click at (px, py) and when centred.
    static PixelPoint SpinMarkAt(int px, int py) { return {px - 4, py - 4}; }
    // The whole drawn selector: its square and the ring round it.
    bool OnSpinSelector(int px, int py) const;
    // A point of the selector's artwork pulled into its square, where the tip
    // offset and the mark are measured.
    PixelPoint IntoSpinSelector(int px, int py) const;
    PixelPoint CentredSpinMark() const;
    // The spin keys: the point one step (5 design pixels) from `from` by
    // (dx, dy) steps, pulled back onto the disc inside the selector's square,
    // so that every point reached is one a click could choose as well.
    PixelPoint SpinKeyStep(PixelPoint from, int dx, int dy) const;
    // The point of the selector a spin mark stands for.
    static PixelPoint SpinPointOf(PixelPoint mark) { return {mark.x + 4, mark.y + 4}; }

    // The power bar: 16 pixels wide at any size, its height scaled.
    const PixelRect& PowerBar() const { return m_powerBar; }
    int PowerBarHeight() const { return m_nBarHeight; }
    // The bar with its drawn frame and scale.
    bool OnPowerBar(int px, int py) const;
    // Rows of the frame above or below the bar count as its ends.
    int PowerBarRow(int py) const;

    // The console under the table: the power bar, the player panel and the
    // spin selector. Nothing there aims the cue or strikes.
    bool InPanel(int py) const { return py >= m_nPanelTop; }

    const PixelRect& StartButton() const { return m_startButton; }
    // Where the cue ball may be put by hand (desk::cuePlacementPixels).
    const PixelRect& PlacementArea() const { return m_placement; }
    // Where the keys first show a cue ball in hand: the pixel of the area
    // nearest its middle that `legal` accepts (rings outwards, the first
    // found); nothing when none does.
    template <typename Legal> std::optional<PixelPoint> FirstPlacementPixel(Legal legal) const {
        const PixelPoint middle{(m_placement.left + m_placement.right) / 2,
                                (m_placement.top + m_placement.bottom) / 2};
        const int reach =
            std::max(m_placement.right - m_placement.left, m_placement.bottom - m_placement.top);
        for (int r = 0; r <= reach; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const PixelPoint p{middle.x + dx, middle.y + dy};
                    if ((std::abs(dx) == r || std::abs(dy) == r) &&
                        m_placement.Contains(p.x, p.y) && legal(p))
                        return p;
                }
        return std::nullopt;
    }

private:
    int m_nHeight;
    int m_nPanelTop;
    PixelRect m_selector;
    PixelRect m_selectorArt; // the bounds of the ring
    PixelPoint m_spinStep;
    PixelRect m_powerBarArt;
    PixelRect m_powerBar;
    int m_nBarHeight;
    PixelRect m_startButton;
    PixelRect m_placement;
};

} // namespace desk::control
