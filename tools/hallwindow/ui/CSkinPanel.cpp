/*
 * Draws a panel with the table window's frame painters: the kind picks the frame set (Table for
 * felt, Column for light), the frame fill and the inner fill. The constructor sets the body's
 * margins from the frame insets plus the header height, and HeaderRect derives the strip from the
 * same insets, so the laid-out content and the painted header never overlap.
 */
#include "tools/hallwindow/ui/CSkinPanel.h"

#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/HallPainters.h"

#include <QPainter>
#include <QVBoxLayout>

namespace hallwindow {

namespace {

namespace tw = billiards::tablewnd;

constexpr int kHeaderGap = 1; // between the frame and the header strip
constexpr int kBodyGap = 4;   // around the body

tw::EFrameSet frameSet(CSkinPanel::EKind kind) {
    return kind == CSkinPanel::EKind::Felt ? tw::EFrameSet::Table : tw::EFrameSet::Column;
}

} // namespace

CSkinPanel::CSkinPanel(const QString& title, const CHallLook& look, EKind kind, QWidget* parent)
    : QWidget(parent), m_look(look), m_kind(kind), m_title(title), m_pBody(new QVBoxLayout(this)) {
    setAccessibleName(title);
    const tw::CTableSkin& skin = look.Skin();
    m_frame.SetSkin(skin.Frame(frameSet(kind)),
                    kind == EKind::Felt ? skin.m_nFrameFill : skin.m_nColumnFill);
    if (kind == EKind::Light)
        look.DressLight(*this);
    const QMargins in = frameInsets(look, frameSet(kind));
    // With insets of 10 on each side and a 20-pixel header, the body starts 35 pixels down and 14
    // in from each side.
    m_pBody->setContentsMargins(in.left() + kBodyGap,
                                in.top() + kHeaderGap + look.HeaderHeight() + kBodyGap,
                                in.right() + kBodyGap, in.bottom() + kBodyGap);
    m_pBody->setSpacing(kBodyGap);
}

void CSkinPanel::SetTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
    // Only the header strip is repainted, as nothing else shows the title.
    update(HeaderRect());
}

QRect CSkinPanel::HeaderRect() const {
    const QMargins in = frameInsets(m_look, frameSet(m_kind));
    return QRect(in.left() + kHeaderGap, in.top() + kHeaderGap,
                 width() - in.left() - in.right() - 2 * kHeaderGap, m_look.HeaderHeight());
}

void CSkinPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = m_kind == EKind::Felt ? m_look.WindowFill() : m_look.PanelFill();
    // Frame first, then the felt inside the insets, then the header on top of both.
    paintFrame(painter, m_frame, m_look, frameSet(m_kind), rect(), fill);
    if (m_kind == EKind::Felt)
        paintFelt(painter, m_look, rect().marginsRemoved(frameInsets(m_look, frameSet(m_kind))));
    paintHeaderStrip(painter, m_look, HeaderRect(), m_title);
}

} // namespace hallwindow
