// What a full relayout and repaint of the table window's chrome costs at
// 1280 × 1024: layout, frames, header strips, caption bar and texts into an
// off-screen image. Argument 1 keeps the chrome (and so its frames) between
// repaints, as an unchanged window does; 0 paints every frame anew, as after
// a resize.
#include "billiards/tablewnd/CTableChrome.h"
#include "platform/resources/CResourcePack.h"

#include <QPainter>
#include <benchmark/benchmark.h>

using namespace billiards::tablewnd;

namespace {

void BM_LayoutAndPaint(benchmark::State& state) {
    const platform::CResourcePack pack = platform::CResourcePack::Open(
        QStringLiteral("billiardres01.rcc"), {QStringLiteral(BILLIARDS_RESOURCE_DIR)});
    if (!pack.IsLoaded()) {
        state.SkipWithError("no billiardres01.rcc");
        return;
    }
    const CTableSkin skin = loadTableSkin(pack, QString(), 1024);
    const bool keep = state.range(0) != 0;
    const QRect client(0, 0, 1280, 1024);
    QImage buffer(client.size(), QImage::Format_ARGB32_Premultiplied);
    CTableChrome kept(skin);
    for (auto _ : state) {
        CPanelState panels = initialPanels(client.width());
        const CTableLayout layout = layoutTable(
            skin, {client, rightColumnWidth(client.width()), skin.HeaderHeight(), QSize(800, 600)},
            panels);
        CTableChrome fresh(keep ? CTableSkin{} : skin);
        CTableChrome& chrome = keep ? kept : fresh;
        QPainter painter(&buffer);
        chrome.PaintWindow(painter, client, layout, QStringLiteral("台球"));
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_LayoutAndPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
