#pragma once
// The bar that shows where a dragged splitter would go: filled with the
// skin's separator pattern, plain red without one. It lies over the other
// parts while the drag lasts, so nothing under it has to repaint. The desk
// draws in a native window that lies directly in the top-level window, over
// everything of the table window; so the bar is a native window in the
// top-level window too, raised above the desk while it shows.

#include <QBrush>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace billiards::tablewnd {

class CSplitterBar final : public QWidget {
public:
    // `owner` is the window whose coordinates ShowAt takes.
    explicit CSplitterBar(QWidget* owner);
    void SetPattern(const QImage& pattern);
    const QBrush& Fill() const { return m_Fill; }
    // Shows the bar at `place` of the owner; hides it for an empty rectangle.
    void ShowAt(const QRect& place);
    // Where the bar is, in the owner's coordinates.
    QRect Place() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_pOwner;
    QBrush m_Fill;
};

} // namespace billiards::tablewnd
