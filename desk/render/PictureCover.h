#pragma once
// Where a large picture frame is see-through, solid or in between, in tiles:
// a frame drawn at its own size or larger need not be blended where it is
// solid and need not be drawn at all where it is clear. The desk's full-size
// layers (the table, its rails) are most of a frame's cost on a software
// rasteriser, and the rails are clear over four fifths of their area.

#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

namespace desk::render {

struct CoverPiece {
    QRect source;       // sheet pixels, inside the frame
    bool opaque = true; // every texel filtering can reach is fully opaque
};

// Frames smaller than this are drawn whole: splitting them saves nothing.
inline constexpr int kCoverMinimumArea = 256 * 256;
inline constexpr int kCoverTile = 32;

// The frame's pieces, row by row of tiles, a run of tiles of one kind as one
// piece; clear tiles have none. A tile is judged with a texel of its
// neighbours round it, all a bilinear sample drawn inside the tile can
// reach. Nothing for a frame below kCoverMinimumArea or outside the image.
// `image` is premultiplied RGBA8888 (a clear texel is all zero).
std::optional<std::vector<CoverPiece>> PictureCover(const QImage& image, const QRect& frame,
                                                    int tile = kCoverTile);

} // namespace desk::render
