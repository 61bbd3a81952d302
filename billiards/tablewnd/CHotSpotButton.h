#pragma once
// The keyboard's way to a hot spot the window paints itself (settings,
// exit): a button without a picture over the spot and its text. The
// pointer passes through it to the window, which handles clicks there as
// before; Tab stops on it, a dotted frame shows it has the focus, Space or
// Enter presses it, and a screen reader reads its text.

#include <QAbstractButton>

namespace billiards::tablewnd {

class CHotSpotButton final : public QAbstractButton {
public:
    CHotSpotButton(const QString& text, const QString& objectName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace billiards::tablewnd
