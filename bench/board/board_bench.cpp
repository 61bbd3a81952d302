// What a frame of the avatar board costs with both seats' avatars animated:
// the clock steps both pictures, then the board (210 × 210, laid out for a
// 1280-wide screen) and its two avatar windows paint into an image.
#include "board/control/CBoard.h"
#include "board/control/IBoard.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/assetgen/GifWriter.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

using namespace board;

namespace {

// The head of the program's person record, as the board reads it.
struct Person {
    uint32_t id = 0;
    char username[34] = {};
    char nickname[34] = {};
};

Person person(uint32_t id, const char* name) {
    Person p;
    p.id = id;
    std::strncpy(p.username, name, sizeof p.username - 1);
    std::strncpy(p.nickname, name, sizeof p.nickname - 1);
    return p;
}

CAvact_Adv_Item pictureItem(int32_t personId, const QString& path) {
    CAvact_Adv_Item item;
    item.m_nPersonId = personId;
    item.m_nKind = kAvactKindPicture;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(item.m_szPath, bytes.constData(), kAvactPathCopy);
    return item;
}

// Six avatar-sized frames of 150 ms, a figure moving a pixel a frame.
bool writeWalk(const QString& path) {
    std::vector<assetgen::GifFrame> frames;
    for (int f = 0; f < 6; ++f) {
        QImage image(90, 160, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(10 + f, 10, 60, 140, QColor(200, 80, 40));
        frames.push_back({image, 15});
    }
    return assetgen::writeGif(path, frames);
}

void BM_FrameWithTwoAnimatedAvatars(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.gif"));
    if (!writeWalk(path)) {
        state.SkipWithError("cannot write the avatar");
        return;
    }
    platform::CManualTimerDriver clock;
    CBoard board(nullptr, 1280);
    board.resize(210, 210);
    board.show();
    Person me = person(1, "me"), rival = person(2, "rival");
    CAvact_Adv_Item mine = pictureItem(1, path), theirs = pictureItem(2, path);
    board.SetAvactItem(kLocOwn, &me, &mine);
    board.SetAvactItem(kLocOther, &rival, &theirs);
    (void)board.grab(); // the first paint loads both pictures
    for (auto _ : state) {
        clock.advance(150); // both avatars step a frame
        const QPixmap frame = board.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_FrameWithTwoAnimatedAvatars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Off screen: the board needs fonts and a backing store, not a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
