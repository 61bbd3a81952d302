#pragma once
// A push button in the skin's dress: the skin's dialog button face
// stretched to the button with the text drawn on it, or a whole picture
// that carries its own text (normal, and another under the pointer). Plain
// Qt drawing when the skin has neither.

#include <QImage>
#include <QPushButton>

namespace hallwindow {

class CHallLook;

class CSkinButton final : public QPushButton {
    Q_OBJECT

public:
    CSkinButton(const QString& text, const CHallLook& look, QWidget* parent);

    // Pictures that replace the face and the text; null ones are ignored.
    void SetPictures(QImage normal, QImage hover);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_face;
    QImage m_normal;
    QImage m_hover;
    QColor m_ink;
};

} // namespace hallwindow
