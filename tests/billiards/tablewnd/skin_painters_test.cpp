// The chrome painters against small solid-colour pieces: where each piece
// lands, how tiles are cut, that a frame with a missing piece is left out,
// the grip, the caption bar's two modes and the texts.

#include "billiards/tablewnd/SkinPainters.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace billiards::tablewnd;

namespace {

const QColor kBack(10, 10, 10);

QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A tile whose first column is marked, so that each tile's start shows.
QImage markedTile(int w, int h, QColor body, QColor mark) {
    QImage image = solid(w, h, body);
    for (int y = 0; y < h; ++y)
        image.setPixelColor(0, y, mark);
    return image;
}

// The same with its first line marked, for tiles that run down.
QImage markedRow(int w, int h, QColor body, QColor mark) {
    QImage image = solid(w, h, body);
    for (int x = 0; x < w; ++x)
        image.setPixelColor(x, 0, mark);
    return image;
}

QImage canvas(int w, int h) {
    return solid(w, h, kBack);
}

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Corners 3 × 3 in four colours; edges 2 thick, 4 long, first line marked.
CFramePieces framePieces() {
    return {solid(3, 3, Qt::red),
            solid(3, 3, Qt::green),
            solid(3, 3, Qt::blue),
            solid(3, 3, Qt::yellow),
            markedRow(2, 4, Qt::cyan, Qt::white),     // left
            markedTile(4, 2, Qt::magenta, Qt::white), // top
            solid(2, 4, Qt::darkCyan),                // right
            solid(4, 2, Qt::darkMagenta)};            // bottom
}

bool untouched(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kBack)
                return false;
    return true;
}

} // namespace

TEST(FramePainter, PiecesLandAtTheCornersAndEdgesAreTiledAndCut) {
    CFramePainter frame;
    frame.SetSkin(framePieces(), 0x0000ff); // red in Windows order is 0x0000ff
    QImage image = canvas(40, 30);
    {
        QPainter painter(&image);
        frame.Paint(painter, QRect(10, 5, 20, 17));
    }
    // Corners, relative to (10, 5) in a 20 × 17 frame.
    EXPECT_EQ(at(image, 10, 5), QColor(Qt::red));
    EXPECT_EQ(at(image, 29, 5), QColor(Qt::green));
    EXPECT_EQ(at(image, 10, 21), QColor(Qt::blue));
    EXPECT_EQ(at(image, 29, 21), QColor(Qt::yellow));
    // The top edge starts a tile every 4 pixels from x 3; the last one, at
    // 15, is cut at 17 so the top-right corner is not painted over.
    for (int x : {3, 7, 11, 15})
        EXPECT_EQ(at(image, 10 + x, 5), QColor(Qt::white)) << x;
    EXPECT_EQ(at(image, 10 + 16, 5), QColor(Qt::magenta));
    EXPECT_EQ(at(image, 10 + 17, 5), QColor(Qt::green));
    // The left edge starts a tile every 4 pixels from y 3; the last one, at
    // 11, is cut at 14 where the bottom-left corner starts.
    for (int y : {3, 7, 11})
        EXPECT_EQ(at(image, 11, 5 + y), QColor(Qt::white)) << y;
    EXPECT_EQ(at(image, 11, 5 + 13), QColor(Qt::cyan));
    EXPECT_EQ(at(image, 10, 5 + 14), QColor(Qt::blue));
    EXPECT_EQ(at(image, 28, 5 + 8), QColor(Qt::darkCyan));
    EXPECT_EQ(at(image, 10 + 8, 21), QColor(Qt::darkMagenta));
    // The fill starts 5 pixels in; outside the frame nothing changes.
    EXPECT_EQ(at(image, 15, 10), QColor(Qt::red));
    EXPECT_EQ(at(image, 24, 16), QColor(Qt::red));
    EXPECT_EQ(at(image, 14, 10), kBack);
    EXPECT_EQ(at(image, 9, 5), kBack);
    EXPECT_EQ(at(image, 30, 22), kBack);
}

TEST(FramePainter, AnyMissingPieceLeavesTheWholeFrameOut) {
    for (std::size_t missing = 0; missing < 8; ++missing) {
        CFramePieces pieces = framePieces();
        pieces[missing] = QImage();
        CFramePainter frame;
        frame.SetSkin(pieces, 0xffffff);
        QImage image = canvas(30, 30);
        {
            QPainter painter(&image);
            frame.Paint(painter, QRect(0, 0, 30, 30));
        }
        EXPECT_TRUE(untouched(image)) << "piece " << missing;
    }
}

// Painted anew each time, the frame is the same wherever it goes, follows a
// change of size, and nothing of it (a tile cut at the far end) reaches past
// its rectangle.
TEST(FramePainter, PaintsTheSameFrameWhereverItGoesAndNothingOutsideIt) {
    CFramePainter frame;
    frame.SetSkin(framePieces(), 0);
    QImage image = canvas(80, 80);
    QPainter painter(&image);
    frame.Paint(painter, QRect(0, 0, 20, 20));
    frame.Paint(painter, QRect(30, 30, 20, 20));
    frame.Paint(painter, QRect(55, 0, 21, 23));
    frame.Paint(painter, QRect(40, 60, 2, 2)); // smaller than its corners
    painter.end();
    EXPECT_EQ(image.copy(0, 0, 20, 20), image.copy(30, 30, 20, 20));
    QImage alone = canvas(21, 23);
    {
        QPainter own(&alone);
        frame.Paint(own, QRect(0, 0, 21, 23));
    }
    EXPECT_EQ(image.copy(55, 0, 21, 23), alone);
    for (const QPoint outside : {QPoint(20, 5), QPoint(5, 20), QPoint(76, 10), QPoint(60, 23),
                                 QPoint(39, 60), QPoint(40, 62), QPoint(42, 61)})
        EXPECT_EQ(at(image, outside.x(), outside.y()), kBack) << outside.x() << "," << outside.y();
}

TEST(BarPainter, HeaderStripTilesBetweenItsEndsAndCentresTheGrip) {
    const CBarPieces pieces = {solid(5, 8, Qt::red), markedTile(7, 8, Qt::blue, Qt::white),
                               solid(4, 8, Qt::green)};
    QImage image = canvas(120, 40);
    {
        QPainter painter(&image);
        paintHeaderStrip(painter, QRect(10, 20, 100, 8), pieces, 0x00ff00);
    }
    EXPECT_EQ(at(image, 10, 24), QColor(Qt::red));
    EXPECT_EQ(at(image, 15, 24), QColor(Qt::white)); // first middle tile
    EXPECT_EQ(at(image, 22, 24), QColor(Qt::white));
    EXPECT_EQ(at(image, 105, 24), QColor(Qt::blue)); // the last tile, cut at 106
    EXPECT_EQ(at(image, 106, 24), QColor(Qt::green));
    EXPECT_EQ(at(image, 110, 24), kBack);
    // Grip: x from 10 + 65 / 2 = 42 to 10 + 75 / 2 + 35 = 82, y 22 and 23.
    EXPECT_EQ(gripRect(QRect(10, 20, 100, 8)), QRect(42, 22, 40, 2));
    const QColor grip(0, 255, 0);
    EXPECT_EQ(at(image, 42, 22), grip);
    EXPECT_EQ(at(image, 81, 23), grip);
    EXPECT_NE(at(image, 41, 22), grip);
    EXPECT_NE(at(image, 82, 22), grip);
    EXPECT_NE(at(image, 42, 24), grip);
    EXPECT_NE(at(image, 42, 21), grip);
}

TEST(CaptionBar, ModesTileOrStretchAndAMissingCentreLeavesTheBack) {
    CTableSkin skin;
    skin.m_caption = {solid(4, 10, Qt::red), solid(4, 10, Qt::blue), solid(6, 10, Qt::green)};
    const auto paint = [&](const CTableSkin& s) {
        QImage image = canvas(100, 10);
        QPainter painter(&image);
        paintCaptionBar(painter, QRect(0, 0, 100, 10), s);
        return image;
    };
    QImage tiled = paint(skin);
    EXPECT_EQ(at(tiled, 0, 5), QColor(Qt::red));
    EXPECT_EQ(at(tiled, 50, 5), QColor(Qt::blue));
    EXPECT_EQ(at(tiled, 99, 5), QColor(Qt::green));

    skin.m_nCaptionMode = 1;
    QImage stretched = paint(skin);
    EXPECT_EQ(at(stretched, 99, 5), QColor(Qt::red));
    EXPECT_EQ(at(stretched, 50, 5), QColor(Qt::blue)); // the second piece, centred
    EXPECT_EQ(at(stretched, 45, 5), QColor(Qt::red));

    skin.m_caption[1] = QImage();
    QImage bare = paint(skin);
    for (int x : {0, 50, 99})
        EXPECT_EQ(at(bare, x, 5), QColor(Qt::red)) << x;
}

namespace {

// The columns and rows holding a pixel unlike the background.
QRect inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kBack)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(CaptionText, CentredAcrossTheWindowOrLeftInItsBoxOrNotAtAll) {
    CTableSkin skin;
    skin.m_nCaptionTextColour = 0xffffff;
    skin.m_nCaptionTextTop = 0;
    skin.m_nCaptionTextBottom = 30;
    const auto paint = [&] {
        QImage image = canvas(300, 40);
        QPainter painter(&image);
        paintCaptionText(painter, skin, 300, QStringLiteral("台球"));
        painter.end();
        return inked(image);
    };
    skin.m_nCaptionCentred = 1;
    const QRect centred = paint();
    ASSERT_FALSE(centred.isEmpty());
    EXPECT_NEAR(centred.center().x(), 150, 3);
    EXPECT_NEAR(centred.center().y(), 15, 3);

    skin.m_nCaptionCentred = 0;
    skin.m_nCaptionTextLeft = 40;
    skin.m_nCaptionTextRight = 200;
    const QRect left = paint();
    ASSERT_FALSE(left.isEmpty());
    EXPECT_GE(left.left(), 40);
    EXPECT_LE(left.left(), 43);

    skin.m_nCaptionTextLeft = skin.m_nCaptionTextRight = 0;
    skin.m_nCaptionTextTop = skin.m_nCaptionTextBottom = 0;
    EXPECT_TRUE(paint().isEmpty());
}

TEST(HotSpotTexts, DrawnWhiteInTheBoxesRightOfTheSpots) {
    QImage image = canvas(200, 40);
    const QRect settings(20, 8, 24, 24);
    const QRect exit(80, 8, 24, 24);
    {
        QPainter painter(&image);
        paintHotSpotTexts(painter, settings, exit);
    }
    EXPECT_EQ(hotSpotTextBox(exit), QRect(104, 8, 30, 24));
    const QRect all = inked(image);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE((hotSpotTextBox(settings) | hotSpotTextBox(exit)).contains(all));
    EXPECT_FALSE(inked(image.copy(hotSpotTextBox(settings))).isEmpty());
    EXPECT_FALSE(inked(image.copy(hotSpotTextBox(exit))).isEmpty());
}
