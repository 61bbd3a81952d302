/*
 * Paints the table window's chrome from skin pieces through a QPainter. Frames draw a fill, then
 * four corners, then edges tiled between the corners; bars tile a middle piece between their end
 * pieces; caption and hot-spot texts are drawn with the caption font into boxes worked out from
 * the skin. Each painter that changes state saves and restores it.
 */
#include "billiards/tablewnd/SkinPainters.h"

#include <QPainter>
#include <algorithm>

namespace billiards::tablewnd {

namespace {

// The fill stops 5 pixels inside the rectangle on each side, and the frame pieces are drawn over
// its edges.
constexpr int kFrameFillInset = 5;
constexpr int kHotSpotTextWidth = 30;

// Tiles `tile` from `from` along x (or y) up to `to`, cutting the last one.
void tileAcross(QPainter& painter, const QImage& tile, int from, int to, int y) {
    // The width check ends the loop for a null or zero-width tile. For a 10-pixel tile from 0 to
    // 25, tiles go at 0, 10 and 20, the last cut to 5 pixels.
    for (int x = from; x < to && tile.width() > 0; x += tile.width())
        painter.drawImage(QPoint(x, y), tile,
                          QRect(0, 0, std::min(tile.width(), to - x), tile.height()));
}

void tileDown(QPainter& painter, const QImage& tile, int from, int to, int x) {
    for (int y = from; y < to && tile.height() > 0; y += tile.height())
        painter.drawImage(QPoint(x, y), tile,
                          QRect(0, 0, tile.width(), std::min(tile.height(), to - y)));
}

} // namespace

QColor windowsColour(int value) {
    // For example, 16564098 (0xFCBF82) gives red 130, green 191, blue 252; the top byte is
    // ignored.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QFont captionFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

void CFramePainter::SetSkin(const CFramePieces& pieces, int fillColour) {
    m_pieces = pieces;
    m_fill = windowsColour(fillColour);
}

void CFramePainter::Paint(QPainter& painter, const QRect& rect) const {
    // An empty rectangle or any null piece paints nothing at all, not even the fill.
    if (rect.isEmpty() ||
        std::any_of(m_pieces.begin(), m_pieces.end(), [](const QImage& p) { return p.isNull(); }))
        return;
    painter.save();
    // Nothing of the frame reaches past its rectangle, as a tile cut at the
    // far corner would otherwise.
    painter.setClipRect(rect, Qt::IntersectClip);
    // After this, the pieces are placed relative to the rectangle's top left, at 0..w and 0..h.
    painter.translate(rect.topLeft());
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(
        QRect(0, 0, w, h)
            .adjusted(kFrameFillInset, kFrameFillInset, -kFrameFillInset, -kFrameFillInset),
        m_fill);
    // Unpacked in the order of CFramePieces' elements, so that order decides which picture is
    // which piece.
    const auto& [topLeft, topRight, bottomLeft, bottomRight, left, top, right, bottom] = m_pieces;
    painter.drawImage(QPoint(0, 0), topLeft);
    painter.drawImage(QPoint(w - topRight.width(), 0), topRight);
    painter.drawImage(QPoint(0, h - bottomLeft.height()), bottomLeft);
    painter.drawImage(QPoint(w - bottomRight.width(), h - bottomRight.height()), bottomRight);
    // The left and right edges run between the corners' heights, and the top and bottom edges run
    // between the corners' widths.
    tileDown(painter, left, topLeft.height(), h - bottomLeft.height(), 0);
    tileDown(painter, right, topRight.height(), h - bottomRight.height(), w - right.width());
    tileAcross(painter, top, topLeft.width(), w - topRight.width(), 0);
    tileAcross(painter, bottom, bottomLeft.width(), w - bottomRight.width(), h - bottom.height());
    painter.restore();
}

void paintBar(QPainter& painter, const QRect& rect, const CBarPieces& pieces) {
    const auto& [left, middle, right] = pieces;
    // The right piece sits flush with the rectangle's right edge. The middle is tiled first, so
    // both end pieces are drawn over it.
    const int rightX = rect.x() + rect.width() - right.width();
    tileAcross(painter, middle, rect.x() + left.width(), rightX, rect.y());
    if (!left.isNull())
        painter.drawImage(rect.topLeft(), left);
    if (!right.isNull())
        painter.drawImage(QPoint(rightX, rect.y()), right);
}

QRect gripRect(const QRect& strip) {
    const int x = strip.x();
    const int w = strip.width();
    // For a strip 100 wide at x 0: left is 32, right is 37 + 35 = 72, so the grip is 40 by 2
    // pixels at y + 2.
    const int left = x + (w - 35) / 2;
    const int right = x + (w - 25) / 2 + 35;
    return QRect(left, strip.y() + 2, right - left, 2);
}

void paintHeaderStrip(QPainter& painter, const QRect& strip, const CBarPieces& pieces,
                      int gripColour) {
    paintBar(painter, strip, pieces);
    painter.fillRect(gripRect(strip), windowsColour(gripColour));
}

void paintCaptionBar(QPainter& painter, const QRect& rect, const CTableSkin& skin) {
    // Mode 0 paints the caption as a three-piece bar; any other mode uses only the first two
    // pieces.
    if (skin.m_nCaptionMode == 0) {
        paintBar(painter, rect, skin.m_caption);
        return;
    }
    const QImage& back = skin.m_caption[0];
    const QImage& centre = skin.m_caption[1];
    if (!back.isNull())
        painter.drawImage(rect, back);
    if (!centre.isNull()) {
        QRect box(QPoint(0, 0), centre.size());
        box.moveCenter(rect.center());
        painter.drawImage(box.topLeft(), centre);
    }
}

QRect captionTextRect(const CTableSkin& skin, int clientWidth) {
    const int top = skin.m_nCaptionTextTop;
    const int bottom = skin.m_nCaptionTextBottom;
    // A centred caption spans the whole client width and ignores the skin's left and right text
    // bounds.
    if (skin.m_nCaptionCentred != 0)
        return QRect(0, top, clientWidth, bottom - top);
    return QRect(skin.m_nCaptionTextLeft, top, skin.m_nCaptionTextRight - skin.m_nCaptionTextLeft,
                 bottom - top);
}

int captionTextFlags(const CTableSkin& skin) {
    return Qt::TextSingleLine | Qt::AlignVCenter |
           (skin.m_nCaptionCentred != 0 ? Qt::AlignHCenter : Qt::AlignLeft);
}

void paintCaptionText(QPainter& painter, const CTableSkin& skin, int clientWidth,
                      const QString& text) {
    const QRect box = captionTextRect(skin, clientWidth);
    // The text is clipped to its box, so an empty box shows nothing.
    if (box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(captionFont());
    painter.setPen(windowsColour(skin.m_nCaptionTextColour));
    painter.drawText(box, captionTextFlags(skin), text);
    painter.restore();
}

QRect hotSpotTextBox(const QRect& spot) {
    // The box starts at the spot's right edge, matches its height and is 30 pixels wide.
    return QRect(spot.x() + spot.width(), spot.y(), kHotSpotTextWidth, spot.height());
}

void paintHotSpotTexts(QPainter& painter, const QRect& settings, const QRect& exit) {
    painter.save();
    painter.setFont(captionFont());
    painter.setPen(Qt::white);
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;
    painter.drawText(hotSpotTextBox(settings), flags, QStringLiteral("设置"));
    painter.drawText(hotSpotTextBox(exit), flags, QStringLiteral("退出"));
    painter.restore();
}

} // namespace billiards::tablewnd
