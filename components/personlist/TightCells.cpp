#include "components/personlist/TightCells.h"

#include <algorithm>

namespace components::personlist {

int CTightCellStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    // A cell's text and icon keep this plus one pixel on either side.
    if (metric == PM_FocusFrameHMargin)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize CRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), m_nRowHeight));
    return size;
}

} // namespace components::personlist
