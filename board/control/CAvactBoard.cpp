/*
 * Paints one avatar window from an item it reads through a pointer, and opens the item's link on a
 * left double-click. The first paint creates the animated picture, bound to this window's timers
 * under kAnimationTimerId. Each paint compares the item's path with the one last loaded, and
 * reloads and restarts the picture when they differ. OnTimer steps the picture and repaints, and
 * kills its timer once there is nothing to animate.
 */
#include "board/control/CAvactBoard.h"

#include "board/control/BoardLayout.h"
#include "platform/animation/CAnimationImage.h"

#include <QDesktopServices>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <cstring>

namespace board {
namespace {

// The ids come from one counter for the whole process: 5000, then 5010, 5020 and so on.
int nextWindowId() {
    static int next = CAvactBoard::kFirstId;
    const int id = next;
    next += CAvactBoard::kIdStep;
    return id;
}

// A text field of the item up to its terminator or its end.
QByteArray fieldText(const char (&field)[kAvactTextField]) {
    // strnlen stops at the field's end, so a field without a terminator gives all 252 bytes
    // instead of reading past it.
    return QByteArray(field, static_cast<qsizetype>(strnlen(field, sizeof field)));
}

} // namespace

QFont avatarFont() {
    QFont font;
    // The families are tried in order. Twelve pixels is the size that the name line heights in
    // BoardLayout.h leave room for.
    font.setFamilies({QString::fromUtf8("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

CAvactBoard::CAvactBoard(const CAvact_Adv_Item* item, QWidget* parent)
    : QWidget(parent), m_pItem(item), m_nId(nextWindowId()), m_timers(*this) {
    setObjectName(QStringLiteral("avactwnd"));
    setCursor(Qt::ArrowCursor);
    setFont(avatarFont());
}

CAvactBoard::~CAvactBoard() = default;

void CAvactBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawAvatar(painter);
}

void CAvactBoard::DrawAvatar(QPainter& painter) {
    // A hidden window draws nothing and loads nothing, so a change of path is picked up only at
    // its next visible paint.
    if (!m_pItem || !isVisible())
        return;
    const QByteArray path = fieldText(m_pItem->m_szPath);
    if (!m_pPicture || path != m_sPicturePath) {
        if (!m_pPicture)
            m_pPicture = std::make_unique<platform::CAnimationImage>(m_timers, kAnimationTimerId);
        m_sPicturePath = path;
        m_pPicture->Load(QFile::decodeName(path));
        m_pPicture->Start();
    }
    const QImage frame = m_pPicture->CurrentFrame();
    if (frame.isNull())
        return;
    // Any kind other than a picture ignores the avatar box and the core.
    if (m_pItem->m_nKind != kAvactKindPicture) {
        // A movie fills the whole window.
        painter.drawImage(rect(), frame);
        return;
    }
    // 1:1 in a window of the avatar's size or larger; a board too small for
    // that gives a smaller window, and the whole figure shrinks into it.
    const QRect box = avatarBox(size());
    // Smoothing is switched on only when the box is scaled down.
    if (box.size() != QSize(kAvatarWidth, kAvatarHeight))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CAvact_Adv_Item& item = *m_pItem;
    // Only the core's left and top are used, since the source is always 90 × 160 from there. A
    // core at (10, 20) draws the frame's part (10, 20, 90, 160); an empty core draws the whole
    // frame.
    if (item.m_nCoreRight != item.m_nCoreLeft && item.m_nCoreBottom != item.m_nCoreTop)
        painter.drawImage(box, frame,
                          QRect(item.m_nCoreLeft, item.m_nCoreTop, kAvatarWidth, kAvatarHeight));
    else
        painter.drawImage(box, frame);
}

void CAvactBoard::OnTimer(int id) {
    if (id != kAnimationTimerId)
        return;
    // The timer is killed when there is no picture or it has no frames, so that window gets no
    // more ticks.
    if (!m_pPicture || m_pPicture->FrameCount() == 0) {
        m_timers.KillTimer(id);
        return;
    }
    m_pPicture->Advance();
    // repaint() paints at once rather than queuing an update.
    repaint();
}

void CAvactBoard::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pItem)
        return;
    // The link is read as local 8-bit text and trimmed first, so a link of only spaces opens
    // nothing.
    const QString link = QString::fromLocal8Bit(fieldText(m_pItem->m_szLink)).trimmed();
    if (!link.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

} // namespace board
