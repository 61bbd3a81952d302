/*
 * Builds a QFont from the desk's cell height, average width and weight, and draws texts as
 * textured quads through the sprite batch. Each text is rasterised with QPainter only the first
 * time it is asked for at a given rectangle size; the texture is then kept in a map keyed by the
 * text and that size. When the map already holds kMaxCachedTexts entries, the next new text first
 * flushes the batch and releases every cached texture. GBK texts are converted to Unicode and then
 * take the same path as Unicode ones.
 */
#include "desk/render/CTextFace.h"

#include "desk/render/CSpriteBatch.h"
#include "platform/text/Gbk.h"

#include <QFontMetrics>
#include <QPainter>

namespace desk::render {

QStringList CTextFace::Families() {
    return {QString::fromUtf8("宋体"), QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

CTextFace::CTextFace(int height, int width, int weight) {
    m_font.setFamilies(Families());
    // A height of zero or less still gives a one-pixel face, so the metrics below stay usable.
    m_font.setPixelSize(std::max(1, height));
    m_font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    m_font.setStyleStrategy(QFont::PreferAntialias);
    // Narrow or widen the face until its average character is `width` wide.
    const int average = QFontMetrics(m_font).averageCharWidth();
    // Stretch is a percentage. For example, a face whose average character is 8 pixels, asked for
    // width 6, gets 100·6/8 = 75, kept within 50…200. With width 0, or an average the metrics
    // report as 0, the stretch is left untouched and the division is never reached.
    if (width > 0 && average > 0)
        m_font.setStretch(std::clamp(100 * width / average, 50, 200));
}

QImage CTextFace::Rasterise(const QString& text, QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    // The image has exactly the rectangle's size, so text that runs wider or taller than it is cut
    // at the image edge.
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextSingleLine, text);
    return image;
}

void CTextFace::Draw(CRenderDevice& device, CSpriteBatch& batch, const QString& text,
                     const QRect& rect, QRgb colour) {
    if (text.isEmpty() || rect.isEmpty())
        return;
    // The size is part of the key because the raster has the rectangle's size. The same text drawn
    // in two rectangles of different size is therefore rasterised and cached twice.
    auto key = std::make_pair(text, std::make_pair(rect.width(), rect.height()));
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        if (int(m_cache.size()) >= kMaxCachedTexts) {
            // The batch may still point at a cached texture.
            batch.Flush();
            // The whole cache is dropped rather than one entry, so it grows from empty again.
            Reset(device);
        }
        it = m_cache
                 .emplace(std::move(key), CGlTexture(Rasterise(text, rect.size()),
                                                     TextureOptions{false, false, false}))
                 .first;
    }
    // The source covers the whole raster in texture pixels and has the target's size, so the quad
    // is drawn without stretching.
    batch.DrawTexture(it->second, QRectF(0, 0, rect.width(), rect.height()), QRectF(rect), colour);
}

void CTextFace::DrawGbk(CRenderDevice& device, CSpriteBatch& batch, std::string_view gbk,
                        const QRect& rect, QRgb colour) {
    Draw(device, batch, platform::gbk::toUnicode(gbk), rect, colour);
}

int CTextFace::WidthGbk(std::string_view gbk) const {
    return QFontMetrics(m_font).horizontalAdvance(platform::gbk::toUnicode(gbk));
}

void CTextFace::Reset(CRenderDevice& device) {
    for (auto& entry : m_cache)
        entry.second.Release(device);
    m_cache.clear();
}

} // namespace desk::render
