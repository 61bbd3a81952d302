#pragma once
// How a movie frame becomes a window with only its drawn pixels visible:
// alpha derived from two renderings of the same frame (over black and over
// white) where the renderer cannot give it, and the window's shape made of
// the pixels that are opaque enough, for displays that cannot blend a
// window with what lies below (the shape also lets the pointer through the
// empty parts to the table).

#include <QImage>
#include <QRegion>

namespace billiards::magic {

// Pixels with less alpha than this are outside the shape.
inline constexpr int kMinShapeAlpha = 5;
// The shape is built in batches of this many one-row rectangles, so a
// frame with many runs never needs one huge region call.
inline constexpr int kShapeBatch = 3000;

// The frame with its alpha: for every pixel, the colour drawn over black
// (which is the colour already multiplied by its alpha) and
// alpha = 255 − (dB + dG + dR) / 3, each d the white rendering's channel
// minus the black one's as an 8-bit unsigned number. Both images must have
// the same size; the result is premultiplied ARGB. A null image when the
// sizes differ.
QImage alphaFromTwoRenderings(const QImage& onBlack, const QImage& onWhite);

// The shape of `image`: for every row, one rectangle per run of pixels with
// alpha ≥ kMinShapeAlpha. `runs`, when given, receives the number of
// rectangles (0 means nothing is opaque: the movie may stop).
QRegion alphaToRegion(const QImage& image, int* runs = nullptr);

} // namespace billiards::magic
