// The windows magic actions play in: where and how big, replaying, the
// message, the hide timers; and the frame that ends up on the screen.
#include "billiards/magic/CFlashWnd.h"
#include "billiards/magic/CMagicActionWindows.h"
#include "platform/animation/CAnimationImage.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/assetgen/GifWriter.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace billiards::magic {
namespace {

// A 60 × 60 movie: a red square in the middle of transparent frames, moving
// one pixel a frame.
QString movie(const QTemporaryDir& dir, const char* name, int frames = 3) {
    std::vector<assetgen::GifFrame> gif;
    for (int f = 0; f < frames; ++f) {
        QImage image(60, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(20 + f, 20, 20, 20, Qt::red);
        gif.push_back({image, 10});
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(assetgen::writeGif(path, gif));
    return path;
}

class MagicWindows : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(800, 600);
        area.move(10, 20);
        area.show();
        rose.m_sMoviePath = QFile::encodeName(movie(dir, "rose.gif")).toStdString();
        rose.m_nShowWidth = 200;
        rose.m_nShowHeight = 150;
    }
    platform::CManualTimerDriver clock;
    QTemporaryDir dir;
    QWidget area;
    avatar::CActionItem rose;
};

TEST_F(MagicWindows, EachLocPlaysAtItsCornerWithTheShowSize) {
    CMagicActionWindows windows(&area, dir.path());
    EXPECT_EQ(windows.Window(0), nullptr);
    windows.PlayAt(1, rose, "");
    windows.PlayAt(0, rose, "");
    struct Case {
        int loc;
        QPoint corner; // in the area
    };
    for (const Case c : {Case{0, {0, 0}}, Case{1, {500, 0}}}) {
        CFlashWnd* w = windows.Window(c.loc);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->geometry(), QRect(area.mapToGlobal(c.corner), QSize(200, 150))) << c.loc;
    }
    windows.PlayAt(2, rose, ""); // no such seat
    EXPECT_EQ(windows.Window(2), nullptr);
}

TEST_F(MagicWindows, HiddenSevenSecondsAfterTheLastPlay) {
    CMagicActionWindows windows(&area, dir.path());
    windows.PlayAt(1, rose, "");
    CFlashWnd* w = windows.Window(1);
    clock.Advance(5000);
    windows.PlayAt(1, rose, platform::gbk::fromUtf8("again"));
    clock.Advance(6999);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->IsPlaying());
    clock.Advance(1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->IsPlaying());
    // The other loc's timer is its own.
    windows.PlayAt(0, rose, "");
    clock.Advance(7000);
    EXPECT_FALSE(windows.Window(0)->isVisible());
    EXPECT_EQ(windows.Window(1), w); // made once, kept
}

TEST_F(MagicWindows, SameMovieRestartsAndTheMessageIsSetOnlyWhenGiven) {
    CMagicActionWindows windows(&area, dir.path());
    windows.PlayAt(0, rose, platform::gbk::fromUtf8("你好"));
    CFlashWnd* w = windows.Window(0);
    EXPECT_EQ(w->Message(), QString::fromUtf8("你好"));
    clock.Advance(100);
    EXPECT_EQ(w->Movie()->ActiveFrame(), 1);
    windows.PlayAt(0, rose, "");
    EXPECT_EQ(w->Movie()->ActiveFrame(), 0);
    EXPECT_TRUE(w->Message().isEmpty());
    // Another movie by the same name in another case is the same movie.
    avatar::CActionItem upper = rose;
    std::transform(upper.m_sMoviePath.end() - 8, upper.m_sMoviePath.end(),
                   upper.m_sMoviePath.end() - 8, ::toupper);
    windows.PlayAt(0, upper, "");
    EXPECT_EQ(w->MoviePath(), QFile::decodeName(rose.m_sMoviePath.c_str()));
}

TEST_F(MagicWindows, OnlyTheDrawnPixelsAreInTheWindow) {
    CFlashWnd w(&area);
    w.setGeometry(0, 0, 60, 60);
    w.show();
    w.Play(movie(dir, "square.gif", 1), QString());
    const QImage frame = w.Frame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(qAlpha(frame.pixel(30, 30)), 255);
    EXPECT_EQ(qAlpha(frame.pixel(5, 5)), 0);
    EXPECT_TRUE(w.mask().xored(QRegion(20, 20, 20, 20)).isEmpty());
    // With a message its letters join the shape, below the square.
    w.Play(movie(dir, "square.gif", 1), QStringLiteral("WWWW"));
    EXPECT_TRUE(w.mask().intersects(QRect(0, 44, 60, 16)));
}

} // namespace
} // namespace billiards::magic
