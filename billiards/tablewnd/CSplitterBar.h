#pragma once
// The bar that shows where a dragged splitter would go: filled with the
// skin's separator pattern, plain red without one. It lies over the other
// parts while the drag lasts, so nothing under it has to repaint.

#include <QBrush>
#include <QImage>
#include <QWidget>

namespace billiards::tablewnd {

class CSplitterBar final : public QWidget {
public:
    explicit CSplitterBar(QWidget* parent);
    void SetPattern(const QImage& pattern);
    const QBrush& Fill() const { return m_Fill; }
    // Shows the bar at `place`; hides it for an empty rectangle.
    void ShowAt(const QRect& place);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_Fill;
};

} // namespace billiards::tablewnd
