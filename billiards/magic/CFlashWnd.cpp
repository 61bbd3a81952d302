/*
 * Plays an animation with an optional message in a frameless tool window that never takes focus,
 * shaped to the drawn pixels. Play loads and starts the movie, the frame timer's OnTimer advances
 * it, and each Redraw renders the frame to an image with alpha, masks the window to it and
 * repaints. When a frame draws nothing, the window hides itself and stops the timer. StopPlaying
 * clears the playing flag, so later redraws do nothing.
 */
#include "billiards/magic/CFlashWnd.h"

#include "billiards/magic/AlphaRules.h"
#include "platform/animation/CAnimationImage.h"

#include <QPainter>
#include <QPainterPath>

namespace billiards::magic {

// The frame timer lives in m_timers, which must be built before the movie that is given it.
CFlashWnd::CFlashWnd(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                     Qt::WindowDoesNotAcceptFocus |
                                                     Qt::NoDropShadowWindowHint),
      m_timers(*this),
      m_pMovie(std::make_unique<platform::CAnimationImage>(m_timers, kFrameTimerId)) {
    setObjectName(QStringLiteral("MyOleControlWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

CFlashWnd::~CFlashWnd() = default;

void CFlashWnd::Play(const QString& path, const QString& message) {
    m_bPlaying = true;
    m_sMessage = message;
    // The path is compared without case. Both branches reload, so a repeat play starts again from
    // the first frame.
    if (path.compare(m_sMoviePath, Qt::CaseInsensitive) != 0) {
        m_sMoviePath = path;
        m_pMovie->Load(path);
    } else {
        // The same movie again: from its first frame.
        m_pMovie->Load(m_sMoviePath);
    }
    m_pMovie->Start();
    Redraw();
}

void CFlashWnd::StopPlaying() {
    m_bPlaying = false;
    m_timers.KillTimer(kFrameTimerId);
}

// Other timer ids sharing the host are ignored.
void CFlashWnd::OnTimer(int id) {
    if (id != kFrameTimerId)
        return;
    m_pMovie->Advance();
    Redraw();
}

void CFlashWnd::resizeEvent(QResizeEvent*) {
    Redraw();
}

void CFlashWnd::DrawContent(QPainter& painter) const {
    const QImage frame = m_pMovie->CurrentFrame();
    if (!frame.isNull()) {
        // Shown whole, centred, at the largest size that fits.
        const QSize shown = frame.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                           shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame);
    }
    if (m_sMessage.isEmpty())
        return;
    // The message goes where the movie's text line is: across its lower
    // quarter, outlined so it reads on any colour.
    QFont font = painter.font();
    // One fourteenth of the height, at least 12 pixels: 280 high gives 20 and 140 high gives 12.
    font.setPixelSize(std::max(12, height() / 14));
    font.setBold(true);
    // At 300×280 the box is (8,206) with a size of 284×70.
    const QRect box(8, height() * 3 / 4 - 4, width() - 16, height() / 4);
    QPainterPath path;
    const QFontMetrics metrics(font);
    // Anything beyond about two box widths is cut with an ellipsis before the text is split into
    // lines.
    const QString text = metrics.elidedText(m_sMessage, Qt::ElideRight, box.width() * 2);
    const QStringList lines = [&] {
        // At most two lines, broken by width.
        QStringList out;
        QString line;
        for (const QChar c : text) {
            // A line's first character is always kept, even if it alone is wider than the box, so
            // the loop cannot stall.
            if (metrics.horizontalAdvance(line + c) > box.width() && !line.isEmpty()) {
                out << line;
                line.clear();
                if (out.size() == 2)
                    break;
            }
            line += c;
        }
        if (!line.isEmpty() && out.size() < 2)
            out << line;
        return out;
    }();
    // The first baseline sits one ascent below the box top, and each further line drops by the
    // line spacing.
    int y = box.top() + metrics.ascent();
    for (const QString& l : lines) {
        const int x = box.left() + (box.width() - metrics.horizontalAdvance(l)) / 2;
        path.addText(x, y, font, l);
        y += metrics.lineSpacing();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(QColor(40, 20, 0), 3));
    painter.fillPath(path, QColor(255, 240, 120));
}

// The content is drawn once over black and once over white. alphaFromTwoRenderings builds the
// returned image from the two renderings.
QImage CFlashWnd::RenderFrame() const {
    QImage onBlack(size(), QImage::Format_RGB32);
    QImage onWhite(size(), QImage::Format_RGB32);
    onBlack.fill(Qt::black);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        DrawContent(p);
    }
    {
        QPainter p(&onBlack);
        DrawContent(p);
    }
    return alphaFromTwoRenderings(onBlack, onWhite);
}

void CFlashWnd::Redraw() {
    if (!isVisible() || !m_bPlaying || width() <= 0 || height() <= 0)
        return;
    m_Frame = RenderFrame();
    int runs = 0;
    // runs counts what alphaToRegion found to include, and 0 means the frame drew nothing.
    const QRegion shape = alphaToRegion(m_Frame, &runs);
    if (runs == 0) {
        // Nothing drawn any more: the movie has ended its show, and an empty
        // shape is no window at all.
        m_timers.KillTimer(kFrameTimerId);
        hide();
        return;
    }
    // The mask clips the window to the drawn shape.
    setMask(shape);
    update();
}

void CFlashWnd::paintEvent(QPaintEvent*) {
    if (m_Frame.isNull())
        return;
    QPainter painter(this);
    // Source mode writes the frame's pixels, alpha included, instead of blending them with what
    // was there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_Frame);
}

} // namespace billiards::magic
