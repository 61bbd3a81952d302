// What a frame of the avatar board costs with both seats' avatars animated:
// the clock steps both pictures, then the board (210 × 210, laid out for a
// 1280-wide screen) and its two avatar windows paint into an image.
#include "board/control/CBoard.h"
#include "board/control/IBoard.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/board/AvatarItems.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace board;

namespace {

void BM_FrameWithTwoAnimatedAvatars(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.gif"));
    if (!testing::writeWalkingAvatar(path)) {
        state.SkipWithError("cannot write the avatar");
        return;
    }
    platform::CManualTimerDriver clock;
    CBoard board(nullptr, 1280);
    board.resize(210, 210);
    board.show();
    testing::Person me = testing::person(1, "me", "Me");
    testing::Person rival = testing::person(2, "rival", "Rival");
    CAvact_Adv_Item mine = testing::pictureItem(1, path);
    CAvact_Adv_Item theirs = testing::pictureItem(2, path);
    board.SetAvactItem(kLocOwn, &me, &mine);
    board.SetAvactItem(kLocOther, &rival, &theirs);
    (void)board.grab(); // the first paint loads both pictures
    for (auto _ : state) {
        clock.Advance(150); // both avatars step a frame
        const QPixmap frame = board.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_FrameWithTwoAnimatedAvatars)->Unit(benchmark::kMillisecond);

} // namespace
