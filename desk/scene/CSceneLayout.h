#pragma once
// Where the table frame puts each of its flat elements, in window pixels.
//
// The desk is laid out for an 800 × 600 window; every design value is scaled
// to the client size with the desk's integer rule (desk/model/Units.h), so
// that every desk of a table, whatever its size, puts the same element over
// the same part of its table picture. A few elements keep their pixel size
// at any client size: the clock glyphs, the pocket-light animation frames and
// the whole score list.

#include "desk/control/StartButton.h"
#include "desk/model/CViewGeometry.h"

#include <array>
#include <cstdint>

namespace desk::scene {

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    PixelBox MovedBy(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    bool operator==(const PixelBox&) const = default;
};

struct GlyphPlacement {
    int frame = 0; // of the digit sheet: 0 … 9 the digits, 10 the colon
    double left = 0;
    double top = 0;
};

class CSceneLayout {
public:
    // Digit sheets are drawn at this fraction of their 32 × 32 frames
    // (8 × 12.8 pixels), at any client size.
    static constexpr double kGlyphScaleX = 0.25;
    static constexpr double kGlyphScaleY = 0.4;
    static constexpr int kGlyphAdvance = 8;
    static constexpr int kClockWidth = 80; // design pixels
    static constexpr int kShadowSize = 34; // a ball is 26 across: the soft rim shows
    // Pocket-light frames (200 × 200) are drawn at half size, not scaled.
    static constexpr double kLightScale = 0.5;
    static constexpr int kLightSize = 100; // 200 × kLightScale
    static constexpr int kPocketLights = 6;

    // A non-positive size falls back to the design window.
    CSceneLayout(int width, int height);

    int Width() const { return m_geometry.Width(); }
    int Height() const { return m_geometry.Height(); }
    const CViewGeometry& Geometry() const { return m_geometry; }

    // The picture scale that stretches a design-sized picture to the window.
    double UnitX() const { return double(Width()) / kDesignWidth; }
    double UnitY() const { return double(Height()) / kDesignHeight; }
    int Sx(int designX) const { return scaleX(designX, Width()); }
    int Sy(int designY) const { return scaleY(designY, Height()); }

    // The player panel, loc 0 (the local player) or 1 (the row below).
    PixelBox NameField(int loc) const;
    PixelBox ReadyField(int loc) const;
    PixelBox GroupField(int loc) const;
    PixelBox ScoreField(int loc) const;
    PixelBox ChancesField(int loc) const;
    PixelBox ClockField(int loc) const;
    // The whole row of loc on the panel's plate, where the own row is marked.
    PixelBox PanelRow(int loc) const;

    // The table with its wooden rails, above the console: the cue and the
    // aim line are drawn inside it only.
    PixelBox TableArea() const;
    PixelBox StartButton() const;
    PixelBox Banner() const;
    PixelBox PowerBar() const;
    // The fill of the power bar for power 0 … 2000, growing from the bar's
    // bottom; empty for no power.
    PixelBox PowerFill(int power) const;
    // Where pocket k's light is drawn: a kLightSize square over the pocket.
    PixelBox PocketLightField(int pocket) const;

    // The five glyphs of a turn clock at `seconds` counted seconds in the
    // clock field of loc (mm:ss, each number with a leading 0).
    std::array<GlyphPlacement, 5> ClockGlyphs(int loc, int seconds) const;

    // Top-left corner of a ball's shadow for the ball centre at `centre`
    // (window pixels): pushed away from the light over the table's centre,
    // less for a cue ball held in hand.
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    Point ShadowTopLeft(ScreenPoint centre, bool placedByHand) const;
    int ShadowWidth() const { return Sx(kShadowSize); }
    int ShadowHeight() const { return Sy(kShadowSize); }

    // Where the light over the table sits (the centre of the table picture's
    // playing area).
    Point LightCentre() const;

private:
    CViewGeometry m_geometry;
};

// The score list keeps its size and place at any client size: five columns,
// a header row and two item rows with 2-pixel rules between them. The start
// button keeps clear of its frame (control::ScoreListFrame).
struct ScoreListGeometry {
    static constexpr int kLeft = control::ScoreListFrame::kLeft;
    static constexpr int kTop = control::ScoreListFrame::kTop;
    static constexpr int kRule = 2;
    static constexpr int kRowHeight = 30;
    static constexpr int kColumns = 5;
    static constexpr int kItemRows = 2;
    static constexpr std::array<int, kColumns> kColumnWidths{100, 50, 50, 50, 50};

    static int Width();  // 310
    static int Height(); // 96
    static PixelBox Frame() { return {kLeft, kTop, kLeft + Width(), kTop + Height()}; }
    // Row 0 is the header, rows 1 and 2 the items.
    static int RowTop(int row);
    static PixelBox Row(int row);
    static PixelBox Cell(int row, int column);
    // The line over the list that says who won.
    static constexpr int kVerdictHeight = 30;
    static PixelBox Verdict();
    // Vertical rule k (0 … 3) after column k; horizontal rule k (0, 1) under row k.
    static PixelBox VerticalRule(int k);
    static PixelBox HorizontalRule(int k);
};

} // namespace desk::scene
