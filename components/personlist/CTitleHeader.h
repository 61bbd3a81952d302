#pragma once
// The person list's column titles. A narrow column's title may run over two
// lines (broken between any two characters), so that the numbers keep the
// room their cells need in a narrow panel and every title stays whole.

#include <QHeaderView>

namespace components::personlist {

class CTitleHeader final : public QHeaderView {
public:
    // Left and right of a title; the right one holds the line between two
    // sections. A pixel each: the narrow columns have no more to spare.
    static constexpr int kMargin = 1;

    explicit CTitleHeader(QWidget* parent = nullptr);

    // How many lines the titles may take (1 or 2).
    void SetLines(int lines);
    int Lines() const { return m_nLines; }
    // The width `title` needs on one line, and on `lines` lines.
    int TitleWidth(const QString& title, int lines = 1) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_nLines = 1;
};

} // namespace components::personlist
