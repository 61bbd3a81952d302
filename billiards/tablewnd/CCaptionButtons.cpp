/*
 * Runs the caption's minimise, maximise-or-restore and close buttons as three equal cells across
 * the widget, with the last cell taking any leftover pixels. Mouse moves set the hovered cell for
 * painting. A left press records a cell, and a release on that same cell fires the OnClicked
 * callback through Press. The ICells overrides let the base strip reach the same cells by keyboard
 * and screen reader, and they also press through Press.
 */
#include "billiards/tablewnd/CCaptionButtons.h"

#include "billiards/tablewnd/SkinPainters.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace billiards::tablewnd {

CCaptionButtons::CCaptionButtons(QWidget* parent) : CButtonStrip(parent) {
    setObjectName(QStringLiteral("CaptionButtons"));
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("窗口按钮"));
}

QString CCaptionButtons::CellName(int cell) const {
    switch (static_cast<EButton>(cell)) {
    case EButton::Minimise:
        return QStringLiteral("最小化");
    case EButton::MaximiseOrRestore: {
        const QWidget* frame = window();
        // The name follows the window's current state, so it reads 还原 only while the frame is
        // maximised.
        return frame && frame->isMaximized() ? QStringLiteral("还原") : QStringLiteral("最大化");
    }
    case EButton::Close:
        return QStringLiteral("关闭");
    }
    return {};
}

QRect CCaptionButtons::CellRect(int cell) const {
    // With a 100-pixel bar each cell is 33 wide, and the close cell spans 66 to 99, 34 pixels. A
    // bar narrower than three pixels has no cells.
    const int width = this->width() / kButtons;
    if (cell < 0 || cell >= kButtons || width <= 0)
        return {};
    // The last button takes what the division leaves, as ButtonAt does.
    return QRect(cell * width, 0, cell == kButtons - 1 ? this->width() - cell * width : width,
                 height());
}

void CCaptionButtons::PressCell(int cell) {
    if (cell >= 0 && cell < kButtons)
        Press(static_cast<EButton>(cell));
}

void CCaptionButtons::Press(EButton button) {
    if (m_Clicked)
        m_Clicked(button);
}

void CCaptionButtons::LoadImages(const QString& folder) {
    const QDir dir(folder);
    m_Normal = QImage(dir.filePath(QStringLiteral("icon_1.png")));
    m_Hot = QImage(dir.filePath(QStringLiteral("icon_1_gray.png")));
    update();
}

void CCaptionButtons::SetBackground(int colour) {
    m_Background = windowsColour(colour);
    update();
}

int CCaptionButtons::ButtonAt(QPoint point) const {
    const int cell = width() / kButtons;
    if (cell <= 0 || !rect().contains(point))
        return -1;
    // The min folds the leftover pixels into the last button: at width 100, x 99 gives 99/33 = 3,
    // which is clamped to 2.
    return std::min(point.x() / cell, kButtons - 1);
}

void CCaptionButtons::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_Background);
    if (m_Normal.isNull())
        return;
    painter.drawImage(0, 0, m_Normal);
    // Cells of the hot strip are measured on the image, not the widget. A 90-pixel image gives
    // 30-pixel cells, so hovered button 2 copies x 60 to 89.
    const int cell = m_Normal.width() / kButtons;
    if (m_nHovered >= 0 && !m_Hot.isNull())
        painter.drawImage(QPoint(m_nHovered * cell, 0), m_Hot,
                          QRect(m_nHovered * cell, 0, cell, m_Hot.height()));
    // Light on a dark caption, dark on a light one.
    PaintFocus(painter, m_Background.lightness() < 128 ? Qt::white : Qt::black);
}

void CCaptionButtons::SetHovered(int button) {
    if (button == m_nHovered)
        return;
    m_nHovered = button;
    update();
}

void CCaptionButtons::mouseMoveEvent(QMouseEvent* event) {
    SetHovered(ButtonAt(event->position().toPoint()));
}

void CCaptionButtons::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_nPressed = ButtonAt(event->position().toPoint());
}

void CCaptionButtons::mouseReleaseEvent(QMouseEvent* event) {
    // A button acts when the press and the release were both on it.
    const int pressed = m_nPressed;
    m_nPressed = -1;
    if (event->button() != Qt::LeftButton || pressed < 0 ||
        ButtonAt(event->position().toPoint()) != pressed)
        return;
    SetHovered(-1);
    Press(static_cast<EButton>(pressed));
}

void CCaptionButtons::leaveEvent(QEvent*) {
    SetHovered(-1);
}

} // namespace billiards::tablewnd
