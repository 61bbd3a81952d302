#pragma once
// Animated GIF writing, which Qt's image plugins can read but not write: the
// sample avatars and magic-action movies are made with it. One fixed
// palette (a 6 × 6 × 6 colour cube and greys) and one transparent index:
// a pixel with alpha below 128 is transparent, every other one opaque.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace assetgen {

struct GifFrame {
    QImage image;     // every frame the size of the first
    int delayCs = 10; // hundredths of a second
};

// The whole file; empty when there are no frames. The animation loops.
QByteArray encodeGif(const std::vector<GifFrame>& frames);
bool writeGif(const QString& path, const std::vector<GifFrame>& frames);

} // namespace assetgen
