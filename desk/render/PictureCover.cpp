/*
 * Splits a picture frame into rows of square tiles and judges each tile by scanning its texels'
 * alpha and colour bytes. Each tile is widened by one texel on every side and cut back to the
 * frame, then judged clear, opaque or mixed. Within a row, neighbouring tiles of one non-clear
 * kind are merged into a single CoverPiece by extending its right edge. A clear tile or a change
 * of kind ends the run, and no piece ever spans two tile rows.
 */
#include "desk/render/PictureCover.h"

namespace desk::render {

namespace {

enum class Kind { Clear, Opaque, Mixed };

Kind kindOf(const QImage& image, const QRect& area) {
    bool anyClear = false, anySolid = false, anyOther = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const uchar* texel = row + 4 * x;
            const uchar alpha = texel[3];
            if (alpha == 255)
                anySolid = true;
            else if (alpha == 0 && texel[0] == 0 && texel[1] == 0 && texel[2] == 0)
                anyClear = true;
            else
                anyOther = true;
            // The scan stops at the first texel that settles the area as mixed: one partial alpha,
            // or both a clear and a solid texel seen.
            if (anyOther || (anyClear && anySolid))
                return Kind::Mixed;
        }
    }
    return anySolid ? Kind::Opaque : Kind::Clear;
}

} // namespace

std::optional<std::vector<CoverPiece>> PictureCover(const QImage& image, const QRect& frame,
                                                    int tile) {
    if (image.format() != QImage::Format_RGBA8888_Premultiplied || tile <= 0 ||
        frame.width() * frame.height() < kCoverMinimumArea || !image.rect().contains(frame))
        return std::nullopt;
    std::vector<CoverPiece> pieces;
    for (int top = frame.top(); top <= frame.bottom(); top += tile) {
        // The last tile row and column are shorter when the frame is not a multiple of the tile. A
        // 100-pixel-high frame with tile 32 gives rows of 32, 32, 32 and 4.
        const int height = std::min(tile, frame.bottom() + 1 - top);
        std::optional<CoverPiece> run;
        for (int left = frame.left(); left <= frame.right(); left += tile) {
            const QRect cell(left, top, std::min(tile, frame.right() + 1 - left), height);
            // The one-texel border is intersected with the frame, so tiles on the frame's edge are
            // judged only by texels inside it.
            const Kind kind = kindOf(image, cell.adjusted(-1, -1, 1, 1) & frame);
            if (run && (kind == Kind::Clear || run->opaque != (kind == Kind::Opaque))) {
                pieces.push_back(*run);
                run.reset();
            }
            if (kind == Kind::Clear)
                continue;
            if (run)
                run->source.setRight(cell.right());
            else
                run = CoverPiece{cell, kind == Kind::Opaque};
        }
        if (run)
            pieces.push_back(*run);
    }
    return pieces;
}

} // namespace desk::render
