#include "board/control/BoardLayout.h"

#include <cstdint>

namespace board {

bool isWideLayout(int screenWidth) {
    return static_cast<int16_t>(screenWidth) >= kWideScreenWidth;
}

BoardLayout boardLayout(bool wide, QSize client) {
    const int cr = client.width();
    const int cb = client.height();
    BoardLayout l;
    if (wide) {
        l.avatar[1] = rectFromEdges(5, 5, 95, 165);
        l.text[1] = rectFromEdges(85, 15, cr, 175);
        l.avatar[0] = rectFromEdges(cr - 80, cb - 160, cr + 10, cb);
        l.text[0] = rectFromEdges(cr - 155, cb - 40, cr - 65, cb + 120);
    } else {
        l.avatar[1] = rectFromEdges(-15, -15, 75, 145);
        l.text[1] = rectFromEdges(45, 0, cr, 160);
        l.avatar[0] = rectFromEdges(cr - 75, cb - 145, cr + 15, cb + 15);
        l.text[0] = rectFromEdges(0, cb - 35, cr - 45, cb + 125);
    }
    return l;
}

QRect backgroundSource(QSize picture, QSize client) {
    if (picture.width() >= client.width() && picture.height() >= client.height())
        return QRect((picture.width() - client.width()) / 2,
                     (picture.height() - client.height()) / 2, client.width(), client.height());
    return QRect(QPoint(0, 0), picture);
}

} // namespace board
