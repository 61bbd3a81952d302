// records-bench: the cost of game records, over three real games recorded
// by the server (three_games.bgrec).
//
//   Verify      billiards-verify's work on the whole record; items are shots,
//               so the rate is shots verified per second
//   Encode      the record to bytes; counters: bytes per game and per shot
//   Decode      the checked reader over those bytes
//   WriteFile   one atomic rewrite of the whole record (temporary file,
//               rename), flushed to the disk (a hand's end on the server) or
//               only to the system (what the server pays after every verdict)

#include "game/gamerecord/GameRecord.h"
#include "tools/verify/RecordVerifier.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

const gamerecord::GameRecord& Record() {
    static const gamerecord::GameRecord record = [] {
        const gamerecord::ReadResult read = gamerecord::ReadFile(RECORD_FILE);
        if (!read.Ok()) {
            std::fprintf(stderr, "records-bench: %s\n", read.error.c_str());
            std::exit(2);
        }
        return *read.record;
    }();
    return record;
}

int ShotCount(const gamerecord::GameRecord& record) {
    int shots = 0;
    for (const gamerecord::Hand& hand : record.hands)
        for (const gamerecord::Event& e : hand.events)
            shots += std::holds_alternative<gamerecord::Shot>(e);
    return shots;
}

void Verify(benchmark::State& state) {
    const gamerecord::GameRecord& record = Record();
    desk::CShotEngine engine;
    int shots = 0;
    for (auto _ : state) {
        const verify::Outcome out = verify::VerifyRecord(record, engine);
        if (!out.Ok()) {
            state.SkipWithError("the recorded game does not verify");
            return;
        }
        shots += out.shots;
    }
    state.SetItemsProcessed(shots);
}
BENCHMARK(Verify)->Unit(benchmark::kMillisecond);

void Encode(benchmark::State& state) {
    const gamerecord::GameRecord& record = Record();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::byte> bytes = gamerecord::Encode(record);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    const double games = static_cast<double>(record.hands.size());
    state.counters["bytes_per_game"] = static_cast<double>(size) / games;
    state.counters["bytes_per_shot"] = static_cast<double>(size) / ShotCount(record);
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}
BENCHMARK(Encode)->Unit(benchmark::kMicrosecond);

void Decode(benchmark::State& state) {
    const std::vector<std::byte> bytes = gamerecord::Encode(Record());
    for (auto _ : state) {
        const gamerecord::ReadResult read = gamerecord::Decode(bytes);
        if (!read.Ok()) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(read.record->hands.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(Decode)->Unit(benchmark::kMicrosecond);

void WriteFile(benchmark::State& state) {
    const auto flush = static_cast<gamerecord::Flush>(state.range(0));
    state.SetLabel(flush == gamerecord::Flush::ToDisk ? "to disk" : "to system");
    const gamerecord::GameRecord& record = Record();
    char dir[] = "/tmp/records-bench-XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path path = std::filesystem::path(dir) / "game.bgrec";
    for (auto _ : state) {
        std::string error;
        if (!gamerecord::WriteFile(path, record, &error, flush)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(WriteFile)
    ->Arg(static_cast<int>(gamerecord::Flush::ToDisk))
    ->Arg(static_cast<int>(gamerecord::Flush::ToSystem))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
