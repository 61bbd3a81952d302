/*
 * Draws the review bar and turns pointer and cell presses into command callbacks. SetState,
 * SetEnabled and SetSkin store what to show and repaint. paintEvent lays the six labels out in
 * fixed 52-pixel slots from ButtonRect and then draws the position text. Hover follows only
 * enabled commands, so the lit label and the hand cursor always agree with m_Enabled. Mouse
 * presses and the strip's cell interface both reach the OnCommand callback through PressCell,
 * which drops disabled commands.
 */
#include "billiards/tablewnd/CReviewBar.h"

#include "billiards/tablewnd/SkinPainters.h"

#include <QMouseEvent>
#include <QPainter>

namespace billiards::tablewnd {

namespace {

// Every slot has this width whatever its label says; ButtonRect, CommandAt and PreferredWidth all
// rely on it.
constexpr int kButtonWidth = 52;
constexpr int kLeft = 10;
constexpr int kWhereWidth = 120;
// The panels' header green, for a skin without the strip's pieces.
const QColor kPlainStrip(28, 46, 38);
const QColor kLit(255, 214, 90);
const QColor kGreyed(255, 255, 255, 90);

} // namespace

CReviewBar::CReviewBar(QWidget* parent) : CButtonStrip(parent) {
    setObjectName(QStringLiteral("ReviewBar"));
    // Without tracking, moves arrive only while a button is held, so the lit label would not
    // follow the pointer.
    setMouseTracking(true);
    // paintEvent first covers the whole rect with the flat colour or the strip, so nothing needs
    // erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("复盘"));
    resize(PreferredWidth(), kHeight);
}

QString CReviewBar::CellName(int cell) const {
    return cell >= 0 && cell < kCommands ? Label(ECommand(cell)) : QString();
}

QRect CReviewBar::CellRect(int cell) const {
    return cell >= 0 && cell < kCommands ? ButtonRect(ECommand(cell)) : QRect();
}

bool CReviewBar::CellEnabled(int cell) const {
    return cell >= 0 && cell < kCommands && m_Enabled[std::size_t(cell)];
}

// The mouse and the strip's cell interface both end here, so a disabled command, or a bar with no
// callback set, does nothing.
void CReviewBar::PressCell(int cell) {
    if (CellEnabled(cell) && m_Command)
        m_Command(ECommand(cell));
}

void CReviewBar::SetSkin(const CBarPieces& strip) {
    m_Strip = strip;
    update();
}

void CReviewBar::SetState(bool playing, int pace, const QString& where) {
    m_bPlaying = playing;
    m_nPace = pace;
    m_sWhere = where;
    update();
}

void CReviewBar::SetEnabled(ECommand command, bool enabled) {
    bool& flag = m_Enabled[std::size_t(command)];
    // An unchanged flag returns without a repaint.
    if (flag == enabled)
        return;
    flag = enabled;
    // Disabling the command under the pointer drops the highlight and the hand cursor at once,
    // without waiting for the next move.
    if (!enabled && m_nHovered == int(command))
        Hover(-1);
    update();
}

int CReviewBar::PreferredWidth() const {
    // 10 + 6 × 52 + 120 = 442 pixels: the margin, the buttons, then room for the position text.
    return kLeft + kCommands * kButtonWidth + kWhereWidth;
}

QRect CReviewBar::ButtonRect(ECommand command) const {
    // Slots sit side by side from the left margin; for example Next (3) spans x 166 to 217 at the
    // bar's full height.
    return {kLeft + int(command) * kButtonWidth, 0, kButtonWidth, height()};
}

int CReviewBar::CommandAt(QPoint point) const {
    for (int i = 0; i < kCommands; ++i)
        if (ButtonRect(ECommand(i)).contains(point))
            return i;
    return -1;
}

QString CReviewBar::Label(ECommand command) const {
    switch (command) {
    case ECommand::Home:
        return QStringLiteral("开头");
    case ECommand::Previous:
        return QStringLiteral("上一步");
    case ECommand::PlayPause:
        // Recomputed on every paint from the state last given to SetState, so this label and the
        // pace label change without new buttons.
        return m_bPlaying ? QStringLiteral("暂停") : QStringLiteral("播放");
    case ECommand::Next:
        return QStringLiteral("下一步");
    case ECommand::End:
        return QStringLiteral("结尾");
    case ECommand::Pace:
        return QStringLiteral("%1倍速").arg(m_nPace);
    }
    return {};
}

void CReviewBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // If any one of the first three pieces is missing, the whole bar uses the flat colour.
    if (m_Strip[0].isNull() || m_Strip[1].isNull() || m_Strip[2].isNull())
        painter.fillRect(rect(), kPlainStrip);
    else
        paintBar(painter, rect(), m_Strip);
    painter.setFont(captionFont());
    const int flags = Qt::TextSingleLine | Qt::AlignCenter;
    for (int i = 0; i < kCommands; ++i) {
        const QRect box = ButtonRect(ECommand(i));
        // Greyed takes precedence over lit, though Hover only ever stores enabled commands.
        painter.setPen(!m_Enabled[std::size_t(i)] ? kGreyed
                       : i == m_nHovered          ? kLit
                                                  : QColor(Qt::white));
        painter.drawText(box, flags, Label(ECommand(i)));
        // A thin separator on each slot's right edge, inset 6 pixels top and bottom, and skipped
        // after the last command.
        if (i + 1 < kCommands) {
            painter.setPen(QColor(255, 255, 255, 70));
            painter.drawLine(box.right(), 6, box.right(), height() - 7);
        }
    }
    PaintFocus(painter, Qt::white);
    painter.setPen(Qt::white);
    // The position text starts 8 pixels after the last slot, at x 330.
    const QRect where(kLeft + kCommands * kButtonWidth + 8, 0, width(), height());
    painter.drawText(where, Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft, m_sWhere);
}

int CReviewBar::EnabledAt(QPoint point) const {
    const int command = CommandAt(point);
    // A point over a disabled command counts as none, so that command neither lights up nor takes
    // a click.
    return command >= 0 && m_Enabled[std::size_t(command)] ? command : -1;
}

void CReviewBar::Hover(int command) {
    if (command == m_nHovered)
        return;
    m_nHovered = command;
    // The hand only where a click does something.
    setCursor(command >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CReviewBar::mouseMoveEvent(QMouseEvent* event) {
    Hover(EnabledAt(event->position().toPoint()));
}

void CReviewBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int command = EnabledAt(event->position().toPoint());
    if (command >= 0)
        PressCell(command);
}

void CReviewBar::leaveEvent(QEvent*) {
    // Leaving the bar clears the highlight and restores the arrow cursor.
    Hover(-1);
}

} // namespace billiards::tablewnd
