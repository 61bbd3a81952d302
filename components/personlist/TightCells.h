#pragma once
// The person list's rows with the least room around their texts and icons:
// eight columns share a narrow panel, so a cell is its text (and icon) plus
// a pixel on either side, and every row is as high as the list asks.

#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace components::personlist {

// Leaves the item views' focus frame margin out, so that cells measure and
// lay out their texts one pixel from either edge; the rest is the style's.
class CTightCellStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

// Cells as wide as the style measures them, rows at least `RowHeight` high.
class CRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetRowHeight(int pixels) { m_nRowHeight = pixels; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_nRowHeight = 18;
};

} // namespace components::personlist
