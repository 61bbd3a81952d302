#include "board/control/BoardLayout.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace board {
namespace {

// Space kept between an avatar, a seat's names and the button.
constexpr int kGap = 2;
// The names between whole avatars get at least this much width.
constexpr int kMinNamesWidth = 80;
// The names beside a shrunk avatar get at least this much width.
constexpr int kMinCornerNamesWidth = 75;
// Avatars lower than this are left out: a stamp is no face.
constexpr int kMinAvatarHeight = 48;

// A rectangle with no room is no rectangle.
QRect boxFromEdges(int left, int top, int right, int bottom) {
    return right > left && bottom > top ? rectFromEdges(left, top, right, bottom) : QRect();
}

// Whole avatars in the top left and bottom right corners, reaching a little
// past the right edge, with both seats' names between them.
std::optional<BoardLayout> besideLayout(QSize client) {
    const int cr = client.width();
    const int cb = client.height();
    constexpr int kNamesGap = 4;
    BoardLayout l;
    l.avatar[1] = rectFromEdges(5, 5, 5 + kAvatarWidth, 5 + kAvatarHeight);
    l.avatar[0] = rectFromEdges(cr - 80, cb - kAvatarHeight, cr + 10, cb);
    const int left = l.avatar[1].x() + l.avatar[1].width() + kNamesGap;
    const int right = l.avatar[0].x() - kNamesGap;
    if (right - left < kMinNamesWidth || cb < l.avatar[1].y() + l.avatar[1].height())
        return std::nullopt;
    l.text[1] = rectFromEdges(left, 15, right, 15 + kNamesHeight);
    l.text[0] = rectFromEdges(left, cb - 40, right, cb - 40 + kNamesHeight);
    l.button = cornerButtonRect(client);
    return l;
}

// Each seat's names in the corner its avatar leaves free: the other seat's
// at the top right, the own seat's at the bottom left above the button. The
// avatars shrink (keeping their shape) until the names fit above and below
// them, and are left out when that leaves them too small.
BoardLayout cornerLayout(QSize client) {
    const int cr = client.width();
    const int cb = client.height();
    const int margin = kCornerButtonMargin;
    BoardLayout l;
    l.button = cornerButtonRect(client);
    const int ownBottom = l.button.isEmpty() ? cb - margin : l.button.y() - kGap;
    const int ownTop = ownBottom - kNamesHeight;
    const int otherBottom = margin + kNamesHeight;

    int height = std::min({kAvatarHeight, ownTop - kGap, cb - otherBottom - kGap});
    // Side by side at most, and the names beside keep room for a label and
    // a short name.
    int width = std::min({height * kAvatarWidth / kAvatarHeight, (cr - kGap) / 2,
                          cr - kGap - margin - kMinCornerNamesWidth});
    if (!l.button.isEmpty()) // the own avatar stays right of the button
        width = std::min(width, cr - (l.button.x() + l.button.width()) - kGap);
    height = width * kAvatarHeight / kAvatarWidth;
    if (height < kMinAvatarHeight)
        width = height = 0;
    // The pictures leave room beside the figure: an eighth of each reaches
    // past the board's outer edge, for more of the names.
    const int shown = width - width / 8;
    if (width > 0) {
        l.avatar[1] = rectFromEdges(shown - width, 0, shown, height);
        l.avatar[0] = rectFromEdges(cr - shown, cb - height, cr - shown + width, cb);
    }
    const int beside = width > 0 ? shown + kGap : margin;
    l.text[1] = boxFromEdges(beside, margin, cr - margin, std::min(otherBottom, cb));
    l.text[0] = boxFromEdges(margin, ownTop, cr - beside, ownBottom);
    // Without avatars the two seats' names stack; what has no room goes.
    if (!l.text[0].isEmpty() && l.text[0].y() < otherBottom + kGap)
        l.text[0] = QRect();
    if (l.text[1].height() < kNamesHeight)
        l.text[1] = QRect();
    return l;
}

} // namespace

bool isWideLayout(int screenWidth) {
    return static_cast<int16_t>(screenWidth) >= kWideScreenWidth;
}

BoardLayout boardLayout(bool wide, QSize client) {
    if (wide)
        if (const std::optional<BoardLayout> l = besideLayout(client))
            return *l;
    return cornerLayout(client);
}

QRect avatarBox(QSize window) {
    int width = kAvatarWidth;
    int height = kAvatarHeight;
    if (window.width() < width || window.height() < height) {
        // The largest box of the avatar's shape the window holds.
        width = std::min(window.width(), window.height() * kAvatarWidth / kAvatarHeight);
        height = width * kAvatarHeight / kAvatarWidth;
    }
    return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, height);
}

QRect backgroundSource(QSize picture, QSize client) {
    if (picture.width() >= client.width() && picture.height() >= client.height())
        return QRect((picture.width() - client.width()) / 2,
                     (picture.height() - client.height()) / 2, client.width(), client.height());
    return QRect(QPoint(0, 0), picture);
}

} // namespace board
