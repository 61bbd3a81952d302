/*
 * Checks and fits 4:3 table sizes for the practice window. parseTableSize checks a size given as
 * text. tableSizeFor and centredOrigin place the largest allowed table in a window of any shape.
 */
#include "tools/desk-practice/TableSize.h"

#include <QRegularExpression>
#include <algorithm>

namespace practice {

TableSizeChoice parseTableSize(const QString& text) {
    // At most five digits each, so toInt cannot overflow.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {{}, QStringLiteral("--size wants WxH, e.g. 800x600, not \"%1\"").arg(text)};
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < kSmallestTable.width() || size.height() < kSmallestTable.height() ||
        size.width() > kLargestTable.width() || size.height() > kLargestTable.height())
        return {{}, QStringLiteral("--size %1 is out of range (200x150 … 4000x3000)").arg(text)};
    // 4:3 is checked by cross-multiplying: 1024x768 gives 3072 = 3072, while 1000x700 gives 3000 ≠
    // 2800.
    if (size.width() * 3 != size.height() * 4)
        return {{},
                QStringLiteral("--size %1 is not 4:3; the table is drawn for 4:3 only, e.g. "
                               "800x600, 1024x768 or 1280x960")
                    .arg(text)};
    return {size, {}};
}

QSize tableSizeFor(QSize window) {
    // A window of 1000x700 gives min(250, 233, 1000) = 233, so the table is 932x699.
    const int steps =
        std::min({window.width() / 4, window.height() / 3, kLargestTable.width() / 4});
    // Below 50 steps the table would be under 200x150.
    if (steps < kSmallestTable.width() / 4)
        return {};
    return {4 * steps, 3 * steps};
}

QPoint centredOrigin(QSize window, QSize table) {
    // When the table is bigger than the window, the offset is clamped to 0 instead of going
    // negative.
    return {std::max(0, (window.width() - table.width()) / 2),
            std::max(0, (window.height() - table.height()) / 2)};
}

} // namespace practice
