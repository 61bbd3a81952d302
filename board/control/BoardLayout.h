#pragma once
// Where the board puts the avatars and the names of the two seats: the own
// seat (loc 0) bottom right, the other seat (loc 1) top left. Small screens
// get a tighter variant that lets the avatars reach past the panel's edges.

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

struct BoardLayout {
    std::array<QRect, 2> avatar; // by loc
    std::array<QRect, 2> text;   // by loc: the user name's box
};

// The screen width as the board reads it, a 16-bit value.
bool isWideLayout(int screenWidth);

BoardLayout boardLayout(bool wide, QSize client);

// The part of the background picture drawn: the centre of the picture at 1:1
// when it covers the client area, else the whole picture (stretched).
QRect backgroundSource(QSize picture, QSize client);

// (left, top, right, bottom) as a QRect.
inline QRect rectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace board
