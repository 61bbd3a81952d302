// Animated pictures: the frames and delays read from the file, and the
// stepping through them on a numbered timer, looping.
#include "platform/animation/CAnimationImage.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/assetgen/GifWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Every picture the tests write is 8 by 6 pixels of one colour, which is the size the loader must
// report and the colour read back from the current frame.
QImage filled(QRgb colour) {
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Timer owner that logs each fired id and then advances the picture, so a frame changes only when
// the numbered timer fires; `picture` must be set before any tick arrives.
struct TickLog : ITimerOwner {
    std::vector<int> ticks;
    CAnimationImage* picture = nullptr;
    void OnTimer(int id) override {
        ticks.push_back(id);
        picture->Advance();
    }
};

class AnimationImage : public ::testing::Test {
protected:
    // Writes one frame per delay, in hundredths of a second, with colours cycling red, blue, green
    // by index; for example {5, 10} gives a red frame shown 5 cs, then a blue one shown 10 cs.
    QString Gif(const char* name, std::vector<int> delaysCs) {
        std::vector<assetgen::GifFrame> frames;
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
        for (std::size_t i = 0; i < delaysCs.size(); ++i)
            frames.push_back({filled(colours[i % 3]), delaysCs[i]});
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(assetgen::writeGif(path, frames));
        return path;
    }

    QTemporaryDir dir;
    CManualTimerDriver clock;
    TickLog log;
    // Members are built in declaration order, so `log` exists before `timers` delivers to it, and
    // `timers` exists before `picture` arms timer `kTimer` on it.
    CWindowTimers timers{log};
    static constexpr int kTimer = 230;
    CAnimationImage picture{timers, kTimer};
};

TEST_F(AnimationImage, DelaysInHundredthsBecomeMilliseconds) {
    struct Case {
        std::vector<int> cs;
        std::vector<int> ms;
    };
    // Each delay is multiplied by ten (5 cs becomes 50 ms); a single frame is a still picture and
    // has no delays to step through.
    const Case cases[] = {
        {{5, 10}, {50, 100}}, {{7, 3, 20}, {70, 30, 200}}, {{12}, {}}, // one frame: still
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(picture.Load(Gif("a.gif", c.cs)));
        EXPECT_EQ(picture.FrameCount(), static_cast<int>(c.cs.size()));
        EXPECT_EQ(picture.Delays(), c.ms);
        EXPECT_EQ(picture.Size(), QSize(8, 6));
    }
}

TEST_F(AnimationImage, StepsThroughTheFramesWithTheirDelaysAndLoops) {
    log.picture = &picture;
    ASSERT_TRUE(picture.Load(Gif("b.gif", {5, 10})));
    picture.Start();
    EXPECT_EQ(picture.ActiveFrame(), 0);
    EXPECT_EQ(timers.Interval(kTimer), 50);
    EXPECT_EQ(picture.CurrentFrame().pixel(0, 0), qRgb(255, 0, 0));

    // The first frame's delay is 50 ms, so at 49 ms nothing has fired; the tick at 50 moves to
    // frame 1 and re-arms with that frame's 100 ms.
    clock.Advance(49);
    EXPECT_EQ(picture.ActiveFrame(), 0);
    clock.Advance(1);
    EXPECT_EQ(picture.ActiveFrame(), 1);
    EXPECT_EQ(timers.Interval(kTimer), 100);
    EXPECT_EQ(picture.CurrentFrame().pixel(0, 0), qRgb(0, 0, 255));

    clock.Advance(100); // past the last frame: back to the first
    EXPECT_EQ(picture.ActiveFrame(), 0);
    EXPECT_EQ(timers.Interval(kTimer), 50);
    clock.Advance(50);
    EXPECT_EQ(picture.ActiveFrame(), 1);
    // Three ticks, at 50, 150 and 200 ms, each carrying the id the picture was built with.
    EXPECT_EQ(log.ticks, (std::vector<int>{230, 230, 230}));
}

TEST_F(AnimationImage, StillMissingAndBrokenPicturesNeverArmTheTimer) {
    const QString still = dir.filePath(QStringLiteral("still.png"));
    ASSERT_TRUE(filled(qRgb(1, 2, 3)).save(still));
    QFile broken(dir.filePath(QStringLiteral("broken.gif")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("GIF89a\x08\x00\x06");
    broken.close();

    struct Case {
        QString path;
        bool loads;
        int frames;
    };
    // A PNG loads as one frame but is still; a missing file and a file that breaks off after its
    // first bytes both fail with no frames and a null current frame, and none of them arms the
    // timer.
    for (const Case& c :
         {Case{still, true, 1}, Case{dir.filePath(QStringLiteral("none.gif")), false, 0},
          Case{broken.fileName(), false, 0}}) {
        EXPECT_EQ(picture.Load(c.path), c.loads) << c.path.toStdString();
        EXPECT_EQ(picture.FrameCount(), c.frames);
        picture.Start();
        EXPECT_FALSE(timers.IsActive(kTimer));
        EXPECT_EQ(picture.CurrentFrame().isNull(), !c.loads);
    }
}

TEST_F(AnimationImage, HugeFramesStopAtTheMemoryBudget) {
    // 2048 × 2048 × 4 bytes = 16 MiB a frame: four fit, the fifth does not.
    std::vector<assetgen::GifFrame> frames;
    for (int i = 0; i < 6; ++i) {
        QImage image(2048, 2048, QImage::Format_ARGB32);
        image.fill(i % 2 ? Qt::red : Qt::blue);
        frames.push_back({image, 10});
    }
    const QString path = dir.filePath(QStringLiteral("huge.gif"));
    ASSERT_TRUE(assetgen::writeGif(path, frames));
    // Load still succeeds when frames are dropped: six are written, the first four are kept, and
    // the delays are trimmed to match.
    ASSERT_TRUE(picture.Load(path));
    EXPECT_EQ(picture.FrameCount(), 4);
    EXPECT_EQ(picture.Delays().size(), 4u);
}

} // namespace
} // namespace platform
