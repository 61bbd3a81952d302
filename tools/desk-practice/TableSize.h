#pragma once
// The sizes a practice table may take. The table picture and the world view
// are laid out for 4:3; another shape would draw the balls away from the
// table they roll on, so the table is always 4:3, from 200 × 150 to
// 4000 × 3000 pixels. A window of another shape shows the largest such
// table that fits, centred.

#include <QPoint>
#include <QSize>
#include <QString>

namespace practice {

inline constexpr QSize kSmallestTable{200, 150};
inline constexpr QSize kLargestTable{4000, 3000};

struct TableSizeChoice {
    QSize size;    // valid when error is empty
    QString error; // why the text names no table size
};

// A size given as "WxH" (e.g. 1024x768): refused with a message when it is
// not of that form, out of range, or not 4:3.
TableSizeChoice parseTableSize(const QString& text);

// The largest table a window of this size holds (a whole number of 4 × 3
// steps), or an empty size when the window is smaller than the smallest.
QSize tableSizeFor(QSize window);

// The top-left corner of a table centred in the window.
QPoint centredOrigin(QSize window, QSize table);

} // namespace practice
