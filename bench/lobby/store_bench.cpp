// lobby-store-bench: what the lobby's store costs on SQLite, in a file of a
// temporary folder (put TMPDIR on the disk the lobby would use).
//
//   SignIn         a right password at the default cost (libsodium's
//                  interactive Argon2id: 2 passes over 64 MiB); items are
//                  sign-ins
//   SignInUnknown  a user who does not exist: should cost what SignIn does
//   StoreResult    one two-player result, committed with synchronous FULL;
//                  items are results

#include "game/lobbyproto/ControlMessages.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>

namespace {

struct CBenchStore {
    QTemporaryDir dir;
    std::unique_ptr<lobby::CLobbyStore> store;
    uint32_t alice = 0, bob = 0;

    CBenchStore() {
        lobby::CStoreConfig config;
        config.path = dir.filePath(QStringLiteral("lobby.db"));
        // Failures are what SignInUnknown measures, not what it is refused for.
        config.failuresPerAccount = config.failuresPerAddress = std::numeric_limits<int>::max();
        QString error;
        store = lobby::CLobbyStore::Open(config, error);
        if (!store) {
            std::fprintf(stderr, "lobby-store-bench: %s\n", qPrintable(error));
            std::exit(2);
        }
        alice = SignUp(QStringLiteral("alice"));
        bob = SignUp(QStringLiteral("bob"));
    }
    uint32_t SignUp(const QString& user) {
        const auto person = store->SignUp({user, QStringLiteral("password-1"), user, 0, 0});
        return std::get<lobbyproto::Person>(person).id;
    }
};

CBenchStore& Bench() {
    static CBenchStore bench;
    return bench;
}

void SignIn(benchmark::State& state) {
    CBenchStore& b = Bench();
    for (auto _ : state) {
        const auto result = b.store->SignIn(QStringLiteral("alice"), QStringLiteral("password-1"),
                                            QStringLiteral("10.0.0.1"));
        if (!std::holds_alternative<lobbyproto::Person>(result)) {
            state.SkipWithError("the sign-in was refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SignIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void SignInUnknown(benchmark::State& state) {
    CBenchStore& b = Bench();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.store->SignIn(
            QStringLiteral("nobody"), QStringLiteral("password-1"), QStringLiteral("10.0.0.2")));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SignInUnknown)->Unit(benchmark::kMillisecond)->UseRealTime();

void StoreResult(benchmark::State& state) {
    CBenchStore& b = Bench();
    static int next = 0;
    lobbyproto::Result result;
    result.desk = 1;
    result.players = {{b.alice, lobbyproto::Outcome::Win, 3},
                      {b.bob, lobbyproto::Outcome::Loss, -1}};
    QString error;
    for (auto _ : state) {
        result.result = QString::number(++next);
        if (!b.store->StoreResult(QStringLiteral("bench"), result, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreResult)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // Qt SQL finds its drivers through it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
