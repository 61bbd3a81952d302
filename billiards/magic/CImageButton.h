#pragma once
// The magic action's message dialog's buttons.

#include <QAbstractButton>
#include <QImage>
#include <QString>

namespace billiards::magic {

// A button drawn with three pictures (normal, disabled, under the pointer),
// or filled with its text when it has none.
class CImageButton final : public QAbstractButton {
    Q_OBJECT
public:
    CImageButton(const QString& text, QImage normal, QImage hover, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_Normal;
    QImage m_Hover;
    bool m_bHover = false;
};

} // namespace billiards::magic
