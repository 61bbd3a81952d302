/*
 * Implements the picture-only button and the frameless skinned dialog base. The dialog loads its
 * background from its look once per look. It paints that picture stretched, or a plain fill
 * without it, then the close cross and the subclass's PaintContent. A left press either cancels
 * through the close square or starts a move. The move is done by the window system when
 * startSystemMove succeeds; otherwise the move and release handlers track a drag offset.
 */
#include "billiards/tablewnd/CSkinDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

namespace billiards::tablewnd {

namespace {

constexpr qreal kDisabledOpacity = 0.55;
const QColor kCloseMark(150, 60, 40);

} // namespace

QFont dialogFont() {
    return QFont(QStringLiteral("Arial"), 9);
}

CPictureButton::CPictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    setFlat(true);
}

void CPictureButton::SetPictures(QImage normal, QImage hover) {
    m_Normal = std::move(normal);
    m_Hover = std::move(hover);
    update();
}

void CPictureButton::paintEvent(QPaintEvent*) {
    const bool over = isEnabled() && underMouse();
    // A disabled button uses the hover picture, faded below; the hover picture shows otherwise
    // only while the button is enabled.
    const QImage& picture = !isEnabled() || over ? m_Hover : m_Normal;
    // Without that picture the button draws nothing, not even its focus frame.
    if (picture.isNull())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    // A pressed button sinks by a pixel.
    const QRect place = isDown() ? rect().translated(1, 1) : rect();
    painter.drawImage(place, picture);
    if (hasFocus() && isEnabled()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A dotted focus frame 2 pixels inside the edges, in the palette's text colour.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

CSkinDialog::CSkinDialog(QWidget* parent, Qt::WindowFlags extraFlags)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | extraFlags) {
    // The background picture covers everything: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSkinDialog::SetLook(const CDialogLook& look) {
    m_Look = look;
    // Cleared so that the next Background call loads from the new look.
    m_Background.reset();
    update();
}

const QImage& CSkinDialog::Background() {
    // A missing picture is cached as a null image, so it is looked up once per look rather than on
    // every paint.
    if (!m_Background)
        m_Background = m_Look.Picture(QLatin1String(kBackground));
    return *m_Background;
}

QRect CSkinDialog::CloseSquare(int width) {
    // For a dialog 260 wide the corners are (220, 10) and (249, 39), a 30 × 30 square.
    return QRect(QPoint(width - 40, 10), QPoint(width - 11, 39));
}

void CSkinDialog::Dress(CPictureButton& button, const QString& normal, const QString& hover) const {
    button.SetPictures(m_Look.Picture(normal), m_Look.Picture(hover));
}

void CSkinDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& background = Background();
    if (background.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        painter.drawImage(rect(), background);
    if (m_bCloseSquare)
        PaintCloseMark(painter);
    PaintContent(painter);
}

void CSkinDialog::PaintCloseMark(QPainter& painter) const {
    // A cross in the middle of the square, as wide as a third of it.
    const QRectF square = CloseSquare(width());
    const QRectF cross(square.center() - QPointF(6, 6), QSizeF(12, 12));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCloseMark, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

void CSkinDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons get the default handling and never move or close the dialog.
        QDialog::mousePressEvent(event);
        return;
    }
    if (m_bCloseSquare && CloseSquare(width()).contains(event->position().toPoint())) {
        reject();
        return;
    }
    // The window manager moves it where there is one; otherwise the dialog
    // follows the pointer until the button is released.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemMove())
        return;
    // The offset from the dialog's corner, which lets the move handler keep the pointer on the
    // same spot of the dialog.
    m_DragOffset = event->globalPosition().toPoint() - pos();
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* event) {
    // The dialog moves only while a fallback drag is under way and the left button is still held.
    if (m_DragOffset && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_DragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void CSkinDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_DragOffset.reset();
    QDialog::mouseReleaseEvent(event);
}

} // namespace billiards::tablewnd
