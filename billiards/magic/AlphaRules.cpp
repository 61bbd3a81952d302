/*
 * Pixel-level helpers for shaped movie windows: one rebuilds alpha from a rendering over black and
 * one over white, the other turns alpha into a region of one-row rectangles. Both work on 32-bit
 * formats, so each scanline can be read directly as an array of QRgb.
 */
#include "billiards/magic/AlphaRules.h"

#include <cstdint>
#include <vector>

namespace billiards::magic {

QImage alphaFromTwoRenderings(const QImage& onBlack, const QImage& onWhite) {
    if (onBlack.size() != onWhite.size())
        return {};
    // Converted to RGB32 so both scanlines read as QRgb arrays of the same layout.
    const QImage black = onBlack.convertToFormat(QImage::Format_RGB32);
    const QImage white = onWhite.convertToFormat(QImage::Format_RGB32);
    QImage out(black.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The 8-bit cast wraps the difference: an opaque pixel gives d = 0 and alpha 255, a
            // transparent one (0 over black, 255 over white) gives d = 255 and alpha 0, and d =
            // 128 gives alpha 127.
            const int dB = uint8_t(qBlue(w[x]) - qBlue(b[x]));
            const int dG = uint8_t(qGreen(w[x]) - qGreen(b[x]));
            const int dR = uint8_t(qRed(w[x]) - qRed(b[x]));
            const int alpha = 255 - (dB + dG + dR) / 3;
            // Premultiplied colour never exceeds its alpha.
            const auto cap = [alpha](int c) { return c < alpha ? c : alpha; };
            o[x] = qRgba(cap(qRed(b[x])), cap(qGreen(b[x])), cap(qBlue(b[x])), alpha);
        }
    }
    return out;
}

QRegion alphaToRegion(const QImage& image, int* runs) {
    // Either 32-bit alpha format is scanned as it is; the test reads only qAlpha, which the two
    // formats store alike.
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    QRegion result;
    std::vector<QRect> batch;
    batch.reserve(kShapeBatch);
    int total = 0;
    // Unites the pending rectangles into the result and empties the batch.
    const auto flush = [&] {
        QRegion part;
        part.setRects(batch.data(), int(batch.size()));
        result = result.united(part);
        batch.clear();
    };
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width()) {
            // Skips see-through pixels; the next loop then takes the run of opaque ones.
            while (x < argb.width() && qAlpha(line[x]) < kMinShapeAlpha)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(line[x]) >= kMinShapeAlpha)
                ++x;
            if (x > start) {
                batch.emplace_back(start, y, x - start, 1);
                ++total;
                // At 3000 pending rectangles the batch is merged, so no single setRects call grows
                // without bound.
                if (int(batch.size()) == kShapeBatch)
                    flush();
            }
        }
    }
    // Merges the last, partly filled batch.
    if (!batch.empty())
        flush();
    if (runs)
        *runs = total;
    return result;
}

} // namespace billiards::magic
