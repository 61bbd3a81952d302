/*
 * Paints the hall window's chrome from the skin pictures the look holds, and falls back to plain
 * fills and lines when pictures are missing. A frame set or the header strip counts as usable only
 * when complete finds none of its pieces null. For the caption it depends on the skin's caption
 * mode. frameInsets and paintFrame use that same test, so the insets a caller lays out by match
 * what paintFrame draws.
 */
#include "tools/hallwindow/ui/HallPainters.h"

#include "billiards/tablewnd/SkinPainters.h"
#include "tools/hallwindow/ui/CHallLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace hallwindow {

namespace {

namespace tw = billiards::tablewnd;

// Room left inside a frame drawn as a plain line.
constexpr int kPlainInset = 2;
// Space kept between a header strip's ends and its title.
constexpr int kTitleLeft = 10;
constexpr int kFaceEnd = 6; // the ends of a button face kept whole

bool complete(const tw::CFramePieces& pieces) {
    return std::none_of(pieces.begin(), pieces.end(), [](const QImage& p) { return p.isNull(); });
}

bool complete(const tw::CBarPieces& pieces) {
    return std::none_of(pieces.begin(), pieces.end(), [](const QImage& p) { return p.isNull(); });
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

QMargins frameInsets(const CHallLook& look, tw::EFrameSet set) {
    const tw::CFramePieces& pieces = look.Skin().Frame(set);
    if (!complete(pieces))
        return QMargins(kPlainInset, kPlainInset, kPlainInset, kPlainInset);
    // The widths of pieces 4 and 6 and the heights of pieces 5 and 7 give the left, top, right and
    // bottom insets.
    return QMargins(pieces[4].width(), pieces[5].height(), pieces[6].width(), pieces[7].height());
}

void paintFrame(QPainter& painter, tw::CFramePainter& frame, const CHallLook& look,
                tw::EFrameSet set, const QRect& rect, const QColor& fill) {
    // The fill goes down first so the frame's pictures lie over it.
    painter.fillRect(rect, fill);
    if (complete(look.Skin().Frame(set))) {
        frame.Paint(painter, rect);
        return;
    }
    painter.save();
    painter.setPen(fill.darker(160));
    // Shrunk by 1 px so the outline's right and bottom lines fall inside `rect`.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void paintCaption(QPainter& painter, const CHallLook& look, const QRect& bar, const QString& text) {
    const tw::CTableSkin& skin = look.Skin();
    // In caption mode 0 every caption piece must be present; any other mode needs only the first.
    if (skin.m_nCaptionMode == 0 ? complete(skin.m_caption) : !skin.m_caption[0].isNull())
        tw::paintCaptionBar(painter, bar, skin);
    else
        painter.fillRect(bar, look.WindowFill().darker(130));
    painter.save();
    painter.setFont(boldOf(painter.font()));
    painter.setPen(look.LightText());
    painter.drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void paintHeaderStrip(QPainter& painter, const CHallLook& look, const QRect& strip,
                      const QString& title) {
    const tw::CTableSkin& skin = look.Skin();
    if (complete(skin.m_header))
        tw::paintHeaderStrip(painter, strip, skin.m_header, skin.m_nGripColour);
    else
        painter.fillRect(strip, look.WindowFill().darker(115));
    painter.save();
    painter.setFont(boldOf(painter.font()));
    painter.setPen(look.LightText());
    const QRect text = strip.adjusted(kTitleLeft, 0, -kTitleLeft, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    painter.restore();
}

void paintFelt(QPainter& painter, const CHallLook& look, const QRect& rect) {
    if (look.Felt().isNull())
        painter.fillRect(rect, look.WindowFill());
    else
        painter.drawTiledPixmap(rect, QPixmap::fromImage(look.Felt()));
}

void paintButtonFace(QPainter& painter, const QImage& face, const QRect& rect) {
    // `end` is at most a third of the picture, so the two ends never overlap in the source.
    // `across` is at most half the target, so they never overlap on screen either. A 30 px face on
    // a 100 px button gives 6 px ends and an 88 px middle stretched from the 18 px centre. On an 8
    // px button the ends are 4 px each and the middle has no width.
    const int end = std::min(kFaceEnd, face.width() / 3);
    const int w = face.width();
    const int h = face.height();
    const int across = std::min(end, rect.width() / 2);
    painter.drawImage(QRect(rect.left(), rect.top(), across, rect.height()), face,
                      QRect(0, 0, end, h));
    painter.drawImage(
        QRect(rect.left() + across, rect.top(), rect.width() - 2 * across, rect.height()), face,
        QRect(end, 0, w - 2 * end, h));
    painter.drawImage(QRect(rect.right() + 1 - across, rect.top(), across, rect.height()), face,
                      QRect(w - end, 0, end, h));
}

} // namespace hallwindow
