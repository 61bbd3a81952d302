#include "components/personlist/CTitleHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace components::personlist {

CTitleHeader::CTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CTitleHeader::SetLines(int lines) {
    lines = std::clamp(lines, 1, 2);
    if (lines == m_nLines)
        return;
    m_nLines = lines;
    updateGeometry();
    viewport()->update();
}

int CTitleHeader::TitleWidth(const QString& title, int lines) const {
    const QFontMetrics metrics(font());
    // The first line holds the larger half of the characters.
    const qsizetype first = lines > 1 ? (title.size() + 1) / 2 : title.size();
    return std::max(metrics.horizontalAdvance(title.left(first)),
                    metrics.horizontalAdvance(title.mid(first))) +
           2 * kMargin;
}

QSize CTitleHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    const int lines = fontMetrics().lineSpacing() * m_nLines + 6;
    size.setHeight(std::max(size.height(), lines));
    return size;
}

void CTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The style draws the section and its sort mark; the title is drawn
    // here so that it can break onto a second line.
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QString title =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    // A style may leave an empty clip region behind it (it restores the one
    // it found, which was none): the title gets its own.
    painter->setClipRect(rect);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->setFont(font());
    const QRect text = rect.adjusted(kMargin, 0, -kMargin, 0);
    const bool oneLine = m_nLines == 1 || fontMetrics().horizontalAdvance(title) <= text.width();
    // Broken where TitleWidth measured it: the larger half first.
    const qsizetype first = (title.size() + 1) / 2;
    painter->drawText(text, Qt::AlignCenter,
                      oneLine ? title : title.left(first) + u'\n' + title.mid(first));
    painter->restore();
}

} // namespace components::personlist
