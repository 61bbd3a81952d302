// A movie frame's alpha from its renderings over black and white, and the
// window shape made of its opaque-enough pixels.
#include "billiards/magic/AlphaRules.h"

#include <gtest/gtest.h>

namespace billiards::magic {
namespace {

// Builds a one-pixel-high image from the given colours. It is RGB32 unless a format is given.
QImage row(std::initializer_list<QRgb> pixels, QImage::Format format = QImage::Format_RGB32) {
    QImage image(int(pixels.size()), 1, format);
    int x = 0;
    for (QRgb p : pixels)
        image.setPixel(x++, 0, p);
    return image;
}

// The cases fit alpha = 255 minus the mean of the three channel differences, white minus black.
// For half: 255 − 127 = 128. For one channel: 255 − 85 = 170. When white is darker than black,
// each difference wraps to 255, which gives alpha 0. The colour equals the black rendering in
// these cases and is zero where alpha is 0.
TEST(AlphaFromTwoRenderings, MeanDifferenceOfTheBackgrounds) {
    struct Case {
        QRgb black, white;
        int alpha;
        QRgb colour; // of the result, premultiplied
    };
    const Case cases[] = {
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 0, qRgb(0, 0, 0)},         // nothing drawn
        {qRgb(10, 200, 30), qRgb(10, 200, 30), 255, qRgb(10, 200, 30)}, // opaque
        {qRgb(64, 64, 64), qRgb(191, 191, 191), 128, qRgb(64, 64, 64)}, // half
        {qRgb(0, 0, 0), qRgb(255, 0, 0), 170, qRgb(0, 0, 0)},           // one channel differs
        // Differences are 8-bit unsigned: white darker than black wraps.
        {qRgb(1, 1, 1), qRgb(0, 0, 0), 0, qRgb(0, 0, 0)},
    };
    QImage black(int(std::size(cases)), 1, QImage::Format_RGB32);
    QImage white(black.size(), QImage::Format_RGB32);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        black.setPixel(i, 0, cases[i].black);
        white.setPixel(i, 0, cases[i].white);
    }
    const QImage out = alphaFromTwoRenderings(black, white);
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QRgb p = reinterpret_cast<const QRgb*>(out.constScanLine(0))[i];
        EXPECT_EQ(qAlpha(p), cases[i].alpha) << i;
        EXPECT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), cases[i].colour) << i;
    }
    // Renderings of different sizes give a null image.
    EXPECT_TRUE(alphaFromTwoRenderings(black, QImage(2, 2, QImage::Format_RGB32)).isNull());
}

// Pixels with alpha of 5 or more are kept, and neighbours in a row join into one rectangle: alpha
// 5 and 255 at x = 2 and 3 become the rectangle (2, 0, 2, 1). An image without an alpha channel
// counts as opaque throughout.
TEST(AlphaToRegion, RunsOfAlphaFiveAndMore) {
    const QRgb a4 = qRgba(0, 0, 0, 4), a5 = qRgba(0, 0, 0, 5), full = qRgba(0, 0, 0, 255);
    struct Case {
        QImage image;
        int runs;
        std::vector<QRect> rects;
    };
    const Case cases[] = {
        {row({0, a4, a5, full, a4, a5}, QImage::Format_ARGB32), 2, {{2, 0, 2, 1}, {5, 0, 1, 1}}},
        {row({a4, a4, a4}, QImage::Format_ARGB32), 0, {}},
        {row({full, full}, QImage::Format_ARGB32), 1, {{0, 0, 2, 1}}},
        {row({1, 2, 3}), 1, {{0, 0, 3, 1}}}, // no alpha channel: all opaque
    };
    for (const Case& c : cases) {
        // Starting from -1 shows whether the call writes the count.
        int runs = -1;
        const QRegion region = alphaToRegion(c.image, &runs);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(std::vector<QRect>(region.begin(), region.end()), c.rects);
    }
}

TEST(AlphaToRegion, ManyRunsAreJoinedBatchByBatch) {
    // Two runs in each of 2 000 rows: 4 000 rectangles, more than one batch.
    QImage image(5, 2000, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        image.setPixel(1, y, qRgba(9, 9, 9, 255));
        image.setPixel(3, y, qRgba(9, 9, 9, 255));
    }
    int runs = 0;
    const QRegion region = alphaToRegion(image, &runs);
    EXPECT_EQ(runs, 4000);
    EXPECT_GT(runs, kShapeBatch);
    // An empty symmetric difference means the region is exactly the two one-pixel columns, with
    // nothing lost or added when the batches are joined.
    EXPECT_TRUE(region.xored(QRegion(1, 0, 1, 2000).united(QRegion(3, 0, 1, 2000))).isEmpty());
}

} // namespace
} // namespace billiards::magic
