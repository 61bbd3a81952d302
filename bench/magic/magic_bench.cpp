// What a frame of a magic action's window costs at 300 × 300 with a message
// over the movie: the frame rendered over black and over white, its alpha
// derived from the two, and the region of its opaque pixels the window is
// shaped to.
#include "billiards/magic/AlphaRules.h"
#include "billiards/magic/CFlashWnd.h"
#include "tools/assetgen/GifWriter.h"

#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace billiards::magic;

namespace {

void BM_FrameAt300Pixels(benchmark::State& state) {
    // A 60 × 60 movie: a red square on transparent ground.
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(20, 20, 20, 20, Qt::red);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.gif"));
    if (!assetgen::writeGif(path, {{image, 10}})) {
        state.SkipWithError("cannot write the movie");
        return;
    }
    QWidget area;
    area.resize(800, 600);
    area.show();
    CFlashWnd window(&area);
    window.setGeometry(0, 0, 300, 300);
    window.show();
    window.Play(path, QStringLiteral("a message over the movie"));
    for (auto _ : state) {
        const QRegion shape = alphaToRegion(window.RenderFrame());
        benchmark::DoNotOptimize(shape.rectCount());
    }
}
BENCHMARK(BM_FrameAt300Pixels)->Unit(benchmark::kMillisecond);

} // namespace
