// What the protocol costs per message: building a shot outcome, reading a
// stream of server messages through the client's connection, and the frame
// decoder the table server reads clients with.
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/CTableConnection.h"
#include "tests/support/platform/qevsock/CFakeQevSock.h"

#include <benchmark/benchmark.h>

using namespace protocol;

namespace {

// Builds one keyed server ball snapshot numbered seq, with sphere i at x = i × 1000 and every
// other field at its default.
std::vector<uint8_t> shotFrame(uint32_t seq, uint32_t key) {
    CCrash_End_InPlay_Server m;
    for (int i = 0; i < 16; ++i)
        m.m_Sphere[std::size_t(i)].m_nX = i * 1000;
    return BuildFrame(m.kType, seq, m.Build(), TrailerKind::Keyed, key);
}

// Measures building an outcome from zeroed balls and judge record, then framing it through one
// sender reused across iterations.
void BM_BuildShotOutcome(benchmark::State& state) {
    std::array<SphereRecord, 16> balls{};
    JudgeRecord jg{};
    CFrameSender sender;
    for (auto _ : state) {
        const auto m = CCrash_End_InPlay::FromDesk(1, 16, balls.data(), jg);
        benchmark::DoNotOptimize(sender.Next(m.kType, m.Build(), TrailerKind::Keyed));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildShotOutcome);

// Serves as both the connection's reporter and its message handler: it ignores every dialog and
// only counts the messages it is handed in taken.
struct Quiet : IConnectionReporter, IMessageHandler {
    std::size_t taken = 0;
    void ShowTimedDialog(const std::string&, int) override {}
    void ShowModalMessage(const std::string&) override {}
    void ShowEndMessage(const std::string&) override {}
    void CloseTable() override {}
    bool HandleMessage(uint16_t, std::span<const uint8_t>) override {
        ++taken;
        return true;
    }
};

// Ball snapshots (1113-byte frames) through header, body, digest and dispatch.
void BM_ClientReceivesShotOutcomes(benchmark::State& state) {
    platform::CManualTimerDriver clock;
    test_support::CFakeQevSock socket(false);
    Quiet quiet;
    CTableConnection conn(socket, quiet);
    socket.Advise(&conn);
    conn.SetHandlers(&quiet, nullptr, nullptr);
    conn.OnConnect(1);
    // The key frame is pushed before timing starts, and the snapshots below are keyed with the
    // same 77.
    const uint32_t key = 77;
    CConnection_Key_Server k;
    k.m_nKey = key;
    socket.Push(BuildFrame(k.kType, 0, k.Build(), TrailerKind::Keyed, key));
    std::vector<uint8_t> batch;
    uint32_t seq = 1;
    for (auto _ : state) {
        // Building the 64 frames is kept out of the timing, so only Push, which runs them through
        // the connection, is measured; seq keeps rising across iterations, so no sequence number
        // repeats.
        state.PauseTiming();
        batch.clear();
        for (int i = 0; i < 64; ++i) {
            const auto f = shotFrame(seq++, key);
            batch.insert(batch.end(), f.begin(), f.end());
        }
        state.ResumeTiming();
        socket.Push(batch);
    }
    state.SetItemsProcessed(state.iterations() * 64);
    // batch holds the last iteration's frames, and every batch is 64 frames built the same way.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(batch.size()));
}
BENCHMARK(BM_ClientReceivesShotOutcomes);

void BM_DecoderReadsClientStream(benchmark::State& state) {
    std::vector<uint8_t> stream;
    for (uint32_t seq = 1; seq <= 64; ++seq) {
        const auto f = shotFrame(seq, 5);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    for (auto _ : state) {
        // A fresh decoder each iteration means no bytes are carried over from the previous pass.
        CFrameDecoder d;
        std::size_t frames = 0;
        // With 64 frames of 1113 bytes (71232 bytes), the stream goes in as 48 chunks of 1460 and
        // one of 1152, so frames straddle chunk boundaries, and Next is drained after every chunk.
        for (std::size_t at = 0; at < stream.size(); at += 1460) { // one TCP segment at a time
            d.Feed(std::span(stream).subspan(at, std::min<std::size_t>(1460, stream.size() - at)));
            CFrame f;
            while (d.Next(f) == CFrameDecoder::Status::Frame)
                frames += ClientTrailerMatches(f, 5) ? 1 : 0;
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * 64);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_DecoderReadsClientStream);

} // namespace
