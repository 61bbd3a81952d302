/*
 * Runs the asset generator once into a temporary folder for the whole suite and checks its output
 * through the desk's own loaders. It covers sheet sizes and drawn frames, the table picture's
 * cloth, pockets, panel and head string, and the sounds as short, loud, mono 16-bit PCM waves. It
 * also checks that a second run writes identical files and that a blocked output folder is
 * reported. SetUpTestSuite fills the shared temporary folder, file list and media directory before
 * any test reads them.
 */
#include "desk/media/PictureLoader.h"
#include "desk/model/CuePlacement.h"
#include "tools/assetgen/AssetGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace desk::media;

namespace {

class AssetGenerator : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Allocated on the heap so the folder outlives each test; TearDownTestSuite deletes it,
        // and s_files and s_dir refer to files inside it.
        s_tmp = new QTemporaryDir;
        QString error;
        s_files = assetgen::generateResources(s_tmp->path(), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(s_dir.Set(s_tmp->path().toStdString()));
    }
    static void TearDownTestSuite() { delete s_tmp; }

    static QTemporaryDir* s_tmp;
    static QStringList s_files;
    static CMediaDirectory s_dir;
};
QTemporaryDir* AssetGenerator::s_tmp = nullptr;
QStringList AssetGenerator::s_files;
CMediaDirectory AssetGenerator::s_dir;

// QRect's right() and bottom() are the last pixels of the frame, so the bounds are inclusive; the
// scan stops at the first pixel with any alpha.
bool frameHasPixels(const QImage& image, const QRect& frame) {
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST_F(AssetGenerator, EverySheetHasItsSizeAndEveryFrameIsDrawn) {
    for (const PictureSheet& sheet : pictureSheets()) {
        const PictureImage picture = loadPicture(s_dir, sheet);
        ASSERT_FALSE(picture.IsEmpty()) << sheet.file;
        EXPECT_EQ(picture.image.size(), QSize(sheet.sheetWidth, sheet.sheetHeight)) << sheet.file;
        for (int k = 0; k < sheet.frames; ++k)
            EXPECT_TRUE(frameHasPixels(picture.image, picture.grid.Frame(k)))
                << sheet.file << " frame " << k;
    }
    for (int i = 0; i < kBallCount; ++i) {
        const QImage ball = loadTexture(s_dir, ballFile(i));
        ASSERT_FALSE(ball.isNull()) << i;
        // A width twice the height, such as 512 × 256, spreads 360 degrees of longitude over 180
        // of latitude.
        EXPECT_EQ(ball.width(), 2 * ball.height()) << "longitude runs twice as far as latitude";
    }
    EXPECT_FALSE(loadTexture(s_dir, kCueFile).isNull());
    // The list the generator returns holds one file per picture, per ball, per sound, and one for
    // the cue, so an extra or missing file breaks the count.
    EXPECT_EQ(s_files.size(), kPictureCount + kBallCount + 1 + kSoundCount);
}

TEST_F(AssetGenerator, TheTablePictureMatchesTheTable) {
    const PictureImage desk = loadPicture(s_dir, pictureSheet(PictureId::Desk));
    ASSERT_FALSE(desk.IsEmpty());
    // Outside the 800 × 600 picture and in the corners round the rails: transparent.
    EXPECT_EQ(qAlpha(desk.image.pixel(900, 100)), 0);
    EXPECT_EQ(qAlpha(desk.image.pixel(100, 700)), 0);
    EXPECT_EQ(qAlpha(desk.image.pixel(0, 0)), 0);
    // Cloth in the middle of the playing area.
    const QRgb cloth = desk.image.pixel(400, 230);
    EXPECT_GT(qGreen(cloth), qRed(cloth) + 40);
    // The pockets are dark where balls drop: the middle of each pocket zone.
    const QPoint pockets[6] = {{36, 45}, {395, 25}, {754, 45}, {754, 406}, {395, 420}, {36, 406}};
    for (const QPoint& p : pockets) {
        EXPECT_EQ(qAlpha(desk.image.pixel(p)), 255) << p.x() << "," << p.y();
        EXPECT_LT(qGray(desk.image.pixel(p)), 40) << p.x() << "," << p.y();
    }
    // The player panel is light so that black names read on it.
    EXPECT_GT(qGray(desk.image.pixel(150, 520)), 180);
}

// The faint head string is drawn where the ball in hand stops.
TEST_F(AssetGenerator, TheHeadStringIsTheLineThePlacementEndsAt) {
    const PictureImage desk = loadPicture(s_dir, pictureSheet(PictureId::Desk));
    ASSERT_FALSE(desk.IsEmpty());
    // Averages one column's green over rows 150 to 349, 200 samples, so a drawn line shows as a
    // column greener than its neighbours.
    const auto columnGreen = [&desk](int x) {
        long sum = 0;
        for (int y = 150; y < 350; ++y)
            sum += qGreen(desk.image.pixel(x, y));
        return double(sum) / 200;
    };
    const int line = desk::kHeadStringDesignX;
    // The line must beat the columns three pixels to either side by more than 10; the +19 against
    // +16 check fails if another bright column lies further right.
    EXPECT_GT(columnGreen(line), columnGreen(line - 3) + 10);
    EXPECT_GT(columnGreen(line), columnGreen(line + 3) + 10);
    EXPECT_LT(columnGreen(line + 19), columnGreen(line + 16) + 10) << "no second line";
}

TEST_F(AssetGenerator, SoundsAreShortPcmWaves) {
    for (SoundId id : soundLoadOrder()) {
        const auto name = soundFile(id);
        QFile file(QString::fromStdString(*s_dir.SoundPath(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray wav = file.readAll();
        ASSERT_GE(wav.size(), 44) << name;
        // Fields sit at the fixed offsets of the 44-byte canonical WAV header: RIFF size at 4,
        // format at 20, channels at 22, rate at 24, bits at 34 and data size at 40.
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(4), quint32(wav.size() - 8));
        EXPECT_EQ(u16(20), 1) << "PCM";
        EXPECT_EQ(u16(22), 1) << "mono";
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16);
        EXPECT_EQ(u32(40), quint32(wav.size() - 44));
        // Mono 16-bit samples take 2 bytes each, so 22050 data bytes last 0.5 s; the bounds admit
        // about 2205 to 66150 data bytes.
        const double seconds = double(u32(40)) / (22050 * 2);
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 1.5) << name;
        int loudest = 0;
        // Reads the samples as signed 16-bit values; a peak above 20000 of 32767 rules out
        // near-silent sounds.
        for (int i = 44; i + 1 < wav.size(); i += 2)
            loudest =
                std::max(loudest, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + i))));
        EXPECT_GT(loudest, 20000) << name;
    }
}

TEST_F(AssetGenerator, TheSameBuildWritesTheSameFiles) {
    QTemporaryDir again;
    QString error;
    // The fresh run must list the same names in the same order before each file is compared byte
    // for byte.
    ASSERT_EQ(assetgen::generateResources(again.path(), &error), s_files);
    for (const QString& name : s_files) {
        QFile a(s_tmp->filePath(name)), b(again.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
    }
}

TEST(AssetGeneratorErrors, AnUnwritableDirectoryIsReported) {
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath(QStringLiteral("res")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the directory should be
    blocker.close();
    QString error;
    // On failure the generator returns an empty list and sets the error text.
    EXPECT_TRUE(assetgen::generateResources(tmp.filePath(QStringLiteral("res")), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
