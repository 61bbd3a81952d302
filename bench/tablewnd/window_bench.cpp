// What the table window costs when the frame changes size at 1280 × 1024:
// the layout of every region, the parts moved to their places and the
// chrome composed into the window's buffer. Argument 1 also copies the
// buffer to the screen (a synchronous paint), as the next frame shows it.
// There is no desk: the play table's host only moves.
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/tablewnd/CTableWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace billiards;
using namespace billiards::tablewnd;

namespace {

struct CSilentPlayer : INamedSoundPlayer {
    void Play(const platform::CResourcePack&, const QString&) override {}
};

void BM_WindowRelayout(benchmark::State& state) {
    CPlaytableApp::Environment env;
    env.programDirectory = QStringLiteral(BILLIARDS_RESOURCE_DIR "/../bin");
    env.screenWidth = [] { return 1280; };
    env.screenHeight = [] { return 1024; };
    env.soundPlayer = std::make_unique<CSilentPlayer>();
    CPlaytableApp app(std::move(env));
    app.Settings().m_sDllFileName = BILLIARDS_RESOURCE_DIR "/game.so";
    CStartGame startGame(app);
    app.InitTable(&startGame);
    if (!app.m_ResourcePack.IsLoaded()) {
        state.SkipWithError("no billiardres01.rcc");
        return;
    }
    CTableWindow window(app, nullptr, {QStringLiteral("/nonexistent")});
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        window.Layout();
        if (paint)
            window.repaint();
        benchmark::DoNotOptimize(window.Buffer().cacheKey());
    }
}
BENCHMARK(BM_WindowRelayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
