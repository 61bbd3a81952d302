#pragma once
// The corner at the bottom left of the board that its container may cover
// with a button of its own (the table window puts its magic-action button
// there). The board lays out its avatars and names around it, so both sides
// take the corner from here.

#include <QRect>
#include <QSize>

namespace board {

inline constexpr QSize kCornerButtonSize{50, 20};
// The button's distance from the board's left and bottom edges.
inline constexpr int kCornerButtonMargin = 2;

// Where the button goes in a board of `client` size, in the board's own
// coordinates; empty when the board cannot hold it whole (a folded or very
// low panel), and then the container shows no button.
inline QRect cornerButtonRect(QSize client) {
    const int margin = kCornerButtonMargin;
    if (client.width() < kCornerButtonSize.width() + 2 * margin ||
        client.height() < kCornerButtonSize.height() + 2 * margin)
        return {};
    return QRect(QPoint(margin, client.height() - margin - kCornerButtonSize.height()),
                 kCornerButtonSize);
}

} // namespace board
