// BM_WindowRelayout: what the table window costs when the frame changes
// size at 1280 × 1024: the layout of every region, the parts moved to their
// places and the chrome composed into the window's buffer. Argument 1 also copies the
// buffer to the screen (a synchronous paint), as the next frame shows it.
// There is no desk: the play table's host only moves.
//
// BM_WholeTableFrame: one frame of the whole table window at 1280 × 1024
// as the player's screen shows it: the window's chrome, the chat, the person
// list, the boards and the desk drawn by the GL driver, painted and put on
// the screen synchronously. The window is built the way the program builds
// it, with the generated skin and the desk plugin, showing a table on its own
// (no connection). Needs a display with GL: run it under Xvfb with
// QT_QPA_PLATFORM=xcb (software GL there is what the figures are about).
//
// Real time is the frame as the player waits for it; the CPU time is that of
// every thread of the process, the driver's included, which is the steadier
// figure on a shared machine.
//
// Arg 0: the whole window repainted (the chrome from its kept picture);
// Arg 1: the layout made and the chrome composed again first, as after a
// change of size or a panel opened. BENCH_PLUGIN_DIR names another folder of
// plugins (an earlier build's, to compare the desk against).
#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/tablewnd/CTableWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace billiards;
using namespace billiards::tablewnd;

namespace {

struct CSilentPlayer : INamedSoundPlayer {
    void Play(const platform::CResourcePack&, const QString&) override {}
};

// The program's application on a 1280 × 1024 screen, quiet, with the
// generated packs.
CPlaytableApp::Environment benchEnvironment() {
    CPlaytableApp::Environment env;
    env.programDirectory = QStringLiteral(BILLIARDS_RESOURCE_DIR "/../bin");
    env.screenWidth = [] { return 1280; };
    env.screenHeight = [] { return 1024; };
    env.soundPlayer = std::make_unique<CSilentPlayer>();
    return env;
}

void BM_WindowRelayout(benchmark::State& state) {
    CPlaytableApp app(benchEnvironment());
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
        benchmark::DoNotOptimize(window.Layouts());
    }
}
BENCHMARK(BM_WindowRelayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WholeTableFrame(benchmark::State& state) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a display with GL (QT_QPA_PLATFORM=xcb under Xvfb)");
        return;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    CPlaytableApp app(benchEnvironment());
    app.Settings().m_sDllFileName = BILLIARDS_RESOURCE_DIR "/game.so";
    app.Settings().m_bReviewMode = 1; // no connection: the table stays on its own
    app.Settings().m_nSeatNum = 2;
    CStartGame startGame(app);
    app.InitTable(&startGame);
    if (!app.m_ResourcePack.IsLoaded()) {
        state.SkipWithError("no billiardres01.rcc");
        return;
    }
    CMainFrame frame(app.Settings());
    const QString plugins = qEnvironmentVariableIsEmpty("BENCH_PLUGIN_DIR")
                                ? QStringLiteral(BILLIARDS_PLUGIN_DIR)
                                : qEnvironmentVariable("BENCH_PLUGIN_DIR");
    auto* window = new CTableWindow(app, &frame, {plugins});
    frame.setCentralWidget(window);
    frame.setGeometry(0, 0, 1280, 1024);
    frame.showMaximized();
    frame.resize(1280, 1024);
    if (!window->Start()) {
        state.SkipWithError("the table could not be built");
        return;
    }
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const bool relayout = state.range(0) != 0;
    for (auto _ : state) {
        if (relayout)
            window->Layout();
        window->repaint();
        QApplication::sync(); // until the X server has the frame
    }
    state.counters["width"] = frame.width();
    state.counters["height"] = frame.height();
}
BENCHMARK(BM_WholeTableFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime() // the driver draws on threads of its own
    ->UseRealTime();

} // namespace
