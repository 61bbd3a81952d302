#include "board/control/CBoard.h"

#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <cstring>

namespace board {
namespace {

int primaryScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : kWideScreenWidth;
}

} // namespace

CBoard::CBoard(QWidget* parent, int screenWidth)
    : QWidget(parent), m_Painter(screenWidth >= 0 ? screenWidth : primaryScreenWidth()) {
    // Before anything that may ask for the board's accessible interface:
    // the first one asked for is kept for the board's life.
    platform::access::enableAccessibleCells();
    setObjectName(QLatin1String(kBoardWindowName));
    setAccessibleName(QStringLiteral("头像"));
    m_Painter.SetWindow(this);
}

QString CBoard::CellName(int loc) const {
    const QString name = m_Painter.SeatName(loc);
    return name.isEmpty() ? QStringLiteral("空座位") : name;
}

QString CBoard::CellDescription(int loc) const {
    return m_Painter.SeatDescription(loc);
}

QRect CBoard::CellRect(int loc) const {
    return m_Painter.SeatRect(loc, size());
}

bool CBoard::PutBackColor(uint32_t color) {
    // Accepted; the board keeps its own look.
    (void)color;
    return true;
}

bool CBoard::GetBackColor(uint32_t* color) {
    if (color)
        *color = m_nBackColor;
    return true;
}

bool CBoard::PutForeColor(uint32_t color) {
    (void)color;
    return true;
}

bool CBoard::GetForeColor(uint32_t* color) {
    if (color)
        *color = m_nForeColor;
    return true;
}

bool CBoard::PutrefPicture(const QPixmap*) {
    return true;
}

bool CBoard::PutPicture(const QPixmap& picture) {
    m_Picture = picture;
    emit PictureChanged();
    update();
    return true;
}

bool CBoard::GetPicture(QPixmap* picture) {
    if (picture)
        *picture = m_Picture;
    return true;
}

bool CBoard::Redraw() {
    update();
    return true;
}

bool CBoard::SetImagePath(const char* path) {
    if (!path)
        return true;
    m_Painter.SetImagePath(QFile::decodeName(path));
    update();
    return true;
}

bool CBoard::SetAvactItem(int16_t loc, const void* person, const CAvact_Adv_Item* item) {
    m_Painter.SetAvactItem(loc, person, item);
    update();
    return true;
}

bool CBoard::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Names cut short on a small board are there in full on the pointer.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString names = m_Painter.NamesAt(help->pos(), size());
    if (names.isEmpty())
        QToolTip::hideText();
    else
        // Other people's names: shown as text, never read as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(names), this);
    return true;
}

void CBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_Painter.Paint(painter, size());
}

void CBoard::mousePressEvent(QMouseEvent* event) {
    // A right click is taken and does nothing (OnRClick is never fired).
    event->accept();
}

} // namespace board
