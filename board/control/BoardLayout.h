#pragma once
// Where the board puts the avatars and the names of the two seats: the own
// seat (loc 0) bottom right, the other seat (loc 1) top left, and the
// container's button in the bottom left corner (ButtonCorner.h). No two of
// them overlap at any size: a board wide enough keeps whole avatars with the
// names between them; a smaller one shrinks the avatars and puts each
// seat's names in the corner beside its avatar.

#include "board/control/ButtonCorner.h"

#include <QRect>
#include <QSize>
#include <array>

namespace board {

inline constexpr int kAvatarWidth = 90;
inline constexpr int kAvatarHeight = 160;
// The wide layout needs a screen at least this wide.
inline constexpr int kWideScreenWidth = 1024;
// Distance from the user name line down to the nickname line.
inline constexpr int kNameLineStep = 20;
// One line of the names' face (avatarFont(), 12 pixels) with its leading.
inline constexpr int kNameLineHeight = 16;
// A seat's two lines.
inline constexpr int kNamesHeight = kNameLineStep + kNameLineHeight;

struct BoardLayout {
    std::array<QRect, 2> avatar; // by loc; empty: no room for an avatar
    std::array<QRect, 2> text;   // by loc: both name lines; empty: no room
    QRect button;                // the container's corner (may be empty)
};

// The screen width as the board reads it, a 16-bit value.
bool isWideLayout(int screenWidth);

// `wide` allows the layout with whole avatars and the names between them;
// it is used only where the client has room for it.
BoardLayout boardLayout(bool wide, QSize client);

// The 90 × 160 box an avatar picture is drawn in, centred in a window of
// `window` size, 1:1 when the window holds it, else scaled down to fit.
QRect avatarBox(QSize window);

// The part of the background picture drawn: the centre of the picture at 1:1
// when it covers the client area, else the whole picture (stretched).
QRect backgroundSource(QSize picture, QSize client);

// (left, top, right, bottom) as a QRect.
inline QRect rectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace board
