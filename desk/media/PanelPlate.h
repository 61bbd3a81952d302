#pragma once
// The player panel of the table picture (desk.png), in the design pixels of
// its 800 × 600 frame: the asset generator draws it from these numbers and
// the desk writes each row's texts into the same places, so the two cannot
// drift apart when the panel moves.

#include <array>

namespace desk::media {

struct PanelPlate {
    // The light plate: kRows rows of kRowHeight, the local side's row on top.
    static constexpr int kLeft = 70;
    static constexpr int kTop = 501;
    static constexpr int kRight = 542;
    static constexpr int kRowHeight = 28;
    static constexpr int kRows = 2;
    static constexpr int kBottom = kTop + kRows * kRowHeight;
    // The lines between the fields, drawn through these pixel columns: after
    // the name, the group mark, the score and the chances; the clock column
    // lies right of the last.
    static constexpr std::array<int, 4> kFieldLines{324, 363, 398, 437};
    // The clock window in each row.
    static constexpr int kClockLeft = 463;
    static constexpr int kClockWidth = 50;
    static constexpr int kClockHeight = 18;
    static constexpr int kClockInset = 5; // below the row's top
    // The column headings above the plate.
    static constexpr int kHeadingTop = 484;
    static constexpr int kHeadingHeight = 16;

    static constexpr int RowTop(int row) { return kTop + row * kRowHeight; }
};

// One person alone at the desk: the picture also holds the panel's area drawn
// with a one-row plate and no clock column, below its frame in the sheet. The
// desk lays it over kArea of the frame.
struct SoloPanel {
    // The panel's area in the frame: the plate, its headings and the bare
    // metal round them, clear of the power bar, the tray and the spin selector.
    static constexpr int kLeft = 58;
    static constexpr int kTop = 480;
    static constexpr int kRight = 580;
    static constexpr int kBottom = 559;
    // Where the one-row variant of that area lies in the sheet.
    static constexpr int kSheetLeft = 0;
    static constexpr int kSheetTop = 600;
    // The one-row plate ends at the last field line, where the own row's mark
    // ends too.
    static constexpr int kPlateRight = PanelPlate::kFieldLines.back() + 2;

    static_assert(kLeft < PanelPlate::kLeft - 2 && PanelPlate::kRight + 2 < kRight);
    static_assert(kTop < PanelPlate::kHeadingTop && PanelPlate::kBottom + 1 < kBottom);
};

} // namespace desk::media
