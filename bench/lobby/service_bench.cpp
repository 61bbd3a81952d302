// lobby-service-bench: the lobby in process, measured through its WebSocket
// port on loopback the way players reach it: the real hub and server, the
// store on SQLite in a file of a temporary folder (put TMPDIR on the disk
// the lobby would use), and a table server on /control that holds every
// grant at once.
//
//   SignIns/N  N connections each sign in again and again, all at once, at
//              the store's default cost (libsodium's interactive Argon2id:
//              2 passes over 64 MiB); items are sign-ins
//   Seats/N    N signed-in players in one room each sit down (sit, the
//              grant to the table server, its answer, the seat) and stand
//              up again, all at once; items are seats, and sit_p50_ms /
//              sit_p99_ms the time from sending a sit to its seat

#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/Envelope.h"
#include "game/lobbyproto/PlayerMessages.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CLobbyServer.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

const QByteArray kSecret = "bench secret";
const QString kPassword = QStringLiteral("password-1");

[[noreturn]] void Fail(const QString& why) {
    std::fprintf(stderr, "lobby-service-bench: %s\n", qPrintable(why));
    std::exit(2);
}

// Runs the event loop until `done` holds.
void Pump(const std::function<bool()>& done) {
    // Sleeps between events (spinning would take a core from the workers
    // being measured); the timer wakes it to give up on a silent lobby.
    QTimer giveUp;
    bool late = false;
    QObject::connect(&giveUp, &QTimer::timeout, [&late] { late = true; });
    giveUp.start(120000);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (late)
            Fail(QStringLiteral("no answer in two minutes"));
    }
}

// A WebSocket connection to the lobby that hands every message it receives
// to `onMessage`.
class CConnection {
public:
    using Handler = std::function<void(const lobbyproto::Envelope&)>;
    // Opens the connection; a table server's challenge may come as soon as it is open.
    explicit CConnection(const QString& url, Handler handler = {}) : onMessage(std::move(handler)) {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& t) {
            QString error;
            const auto e = lobbyproto::ParseEnvelope(t.toUtf8(), error);
            if (!e)
                Fail(QStringLiteral("not a message: %1").arg(error));
            if (e->type == QLatin1String("error"))
                Fail(QStringLiteral("the lobby refused: %1").arg(t));
            if (onMessage)
                onMessage(*e);
        });
        m_socket.open(QUrl(url));
    }
    void WaitConnected() {
        Pump([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    template <class M> void Send(const M& message, std::optional<int64_t> seq = {}) {
        m_socket.sendTextMessage(QString::fromUtf8(lobbyproto::Encode(message, seq)));
    }

    Handler onMessage;

private:
    QWebSocket m_socket;
};

class CNoBots : public lobby::IBotRunner {
public:
    bool Start(const lobby::CBotStart&) override { return true; }
    void Stop(const QByteArray&) override {}
};

struct CBenchLobby {
    QTemporaryDir dir;
    lobby::CLobbyConfig config;
    std::unique_ptr<lobby::CLobbyStore> store;
    CNoBots bots;
    std::unique_ptr<lobby::CLobbyHub> hub;
    std::unique_ptr<lobby::CLobbyServer> server;
    std::unique_ptr<CConnection> tableServer;
    int accounts = 0;
    bool registered = false;

    CBenchLobby() {
        lobby::SetLogToStderr(qEnvironmentVariableIsSet("LOBBY_BENCH_LOG"));
        config.port = 0;
        config.secret = kSecret;
        config.store.path = dir.filePath(QStringLiteral("lobby.db"));
        // Every connection comes from 127.0.0.1.
        config.store.failuresPerAddress = std::numeric_limits<int>::max();
        QString error;
        store = lobby::CLobbyStore::Open(config.store, error);
        if (!store)
            Fail(error);
        hub = std::make_unique<lobby::CLobbyHub>(config, *store, bots);
        server = std::make_unique<lobby::CLobbyServer>(config, *hub);
        if (!server->Listen(error))
            Fail(error);
        StartTableServer();
    }

    QString Url(const char* path) const {
        return QStringLiteral("ws://127.0.0.1:%1%2").arg(server->Port()).arg(QLatin1String(path));
    }

    void StartTableServer() {
        tableServer =
            std::make_unique<CConnection>(Url("/control"), [this](const lobbyproto::Envelope& e) {
                QString error;
                if (const auto challenge = lobbyproto::Decode<lobbyproto::Challenge>(e, error)) {
                    tableServer->Send(lobbyproto::Register{
                        QStringLiteral("bench"), QStringLiteral("127.0.0.1"), 7100, 60,
                        lobbyproto::ControlMac(kSecret, challenge->nonce)});
                } else if (e.type == QLatin1String("registered")) {
                    registered = true;
                } else if (const auto grant = lobbyproto::Decode<lobbyproto::Grant>(e, error)) {
                    tableServer->Send(lobbyproto::Granted{grant->grant});
                }
            });
        Pump([&] { return registered; });
    }

    // A connection signed in to a new account, waiting in room 1 when `enter`.
    std::pair<std::unique_ptr<CConnection>, QString> Player(bool enter) {
        const QString user = QStringLiteral("player%1").arg(++accounts);
        if (!std::holds_alternative<lobbyproto::Person>(
                store->SignUp({user, kPassword, user, 0, 0})))
            Fail(QStringLiteral("no account for %1").arg(user));
        auto c = std::make_unique<CConnection>(Url("/"));
        c->WaitConnected();
        bool ready = false;
        c->onMessage = [&](const lobbyproto::Envelope& e) {
            if (e.type == QLatin1String("welcome") && enter)
                c->Send(lobbyproto::Enter{1});
            else if (e.type == QLatin1String(enter ? "room" : "welcome"))
                ready = true;
        };
        c->Send(lobbyproto::SignIn{user, kPassword});
        Pump([&] { return ready; });
        c->onMessage = {};
        return {std::move(c), user};
    }
};

CBenchLobby& Lobby() {
    static CBenchLobby lobby;
    return lobby;
}

void SignIns(benchmark::State& state) {
    CBenchLobby& lobby = Lobby();
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::pair<std::unique_ptr<CConnection>, QString>> players;
    int welcomes = 0;
    for (int i = 0; i < n; ++i) {
        players.push_back(lobby.Player(false));
        players.back().first->onMessage = [&](const lobbyproto::Envelope& e) {
            welcomes += e.type == QLatin1String("welcome");
        };
    }
    for (auto _ : state) {
        welcomes = 0;
        for (auto& [connection, user] : players)
            connection->Send(lobbyproto::SignIn{user, kPassword});
        Pump([&] { return welcomes == n; });
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SignIns)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

void Seats(benchmark::State& state) {
    CBenchLobby& lobby = Lobby();
    const auto n = static_cast<int>(state.range(0));
    struct CSitter {
        std::unique_ptr<CConnection> connection;
        QElapsedTimer sent;
        bool stood = false;
    };
    std::vector<CSitter> sitters(static_cast<std::size_t>(n));
    std::vector<double> latencies;
    int done = 0;
    for (int i = 0; i < n; ++i) {
        CSitter& s = sitters[static_cast<std::size_t>(i)];
        s.connection = lobby.Player(true).first;
        s.connection->onMessage = [&s, &latencies, &done](const lobbyproto::Envelope& e) {
            if (e.type == QLatin1String("seat")) {
                latencies.push_back(static_cast<double>(s.sent.nsecsElapsed()) / 1e6);
                s.connection->Send(lobbyproto::Stand{});
            } else if (e.type == QLatin1String("stood")) {
                ++done;
            }
        };
    }
    for (auto _ : state) {
        done = 0;
        for (int i = 0; i < n; ++i) {
            CSitter& s = sitters[static_cast<std::size_t>(i)];
            s.sent.start();
            s.connection->Send(lobbyproto::Sit{i + 1, 0, {}});
        }
        Pump([&] { return done == n; });
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["sit_p50_ms"] = Percentile(latencies, 0.5);
    state.counters["sit_p99_ms"] = Percentile(latencies, 0.99);
}
BENCHMARK(Seats)->Arg(1)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
