// server-wake-bench: what one wake-up of the server's event loop costs with N
// idle client connections beside the one that has news, one message in and
// its wake-up, in one process:
//
//   QtSockets/N   every connection an unbuffered QTcpSocket, as the server
//                 held them before: the event loop polls each on every wake-up
//   EpollSet/N    every connection a CLinkSocket on the thread's epoll set:
//                 one descriptor on the event loop, only the busy socket read
//
// The pairs are TCP on 127.0.0.1; N + 1 of them need 2 (N + 1) descriptors,
// so the file limit is raised to the hard limit.

#include "tools/server/CLinkSocket.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

void initApp() {
    static int argc = 1;
    static char name[] = "server-wake-bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Client ends and server ends of `count` connections on 127.0.0.1.
struct Pairs {
    explicit Pairs(int count) {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at);
        ::listen(listener, 128);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        for (int i = 0; i < count; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (client < 0 ||
                ::connect(client, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
                break;
            const int server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (server < 0) {
                ::close(client);
                break;
            }
            clients.push_back(client);
            servers.push_back(server);
        }
        ::close(listener);
    }
    ~Pairs() {
        for (const int fd : clients)
            ::close(fd);
    }
    Pairs(const Pairs&) = delete;
    Pairs& operator=(const Pairs&) = delete;

    std::vector<int> clients;
    std::vector<int> servers; // taken over by the sockets
};

class CCounter final : public server::ILinkSocketReceiver {
public:
    void OnSocketBytes(std::span<const uint8_t> bytes) override { received += bytes.size(); }
    void OnSocketEnded(const QString&) override {}
    std::size_t received = 0;
};

// One byte in on the last connection, and the loop runs until it is read.
template <class Received> void WakeUps(benchmark::State& state, int busyClient, Received received) {
    const uint8_t byte = 1;
    for (auto _ : state) {
        const std::size_t before = received();
        if (::send(busyClient, &byte, 1, MSG_NOSIGNAL) != 1) {
            state.SkipWithError("send failed");
            break;
        }
        while (received() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The benchmark's idle connections and the busy one; null (the run skipped)
// when the system gives too few descriptors.
std::unique_ptr<Pairs> PairsFor(benchmark::State& state) {
    initApp();
    const auto count = static_cast<std::size_t>(state.range(0)) + 1;
    auto pairs = std::make_unique<Pairs>(static_cast<int>(count));
    if (pairs->servers.size() == count)
        return pairs;
    state.SkipWithError("not enough descriptors");
    return nullptr;
}

void QtSockets(benchmark::State& state) {
    const auto made = PairsFor(state);
    if (!made)
        return;
    const Pairs& pairs = *made;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::size_t received = 0;
    for (const int fd : pairs.servers) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* s = sockets.back().get();
        s->setSocketDescriptor(fd, QAbstractSocket::ConnectedState,
                               QIODevice::ReadWrite | QIODevice::Unbuffered);
        QObject::connect(s, &QTcpSocket::readyRead, [s, &received] {
            char buffer[64];
            const qint64 n = s->read(buffer, sizeof buffer);
            if (n > 0)
                received += std::size_t(n);
        });
    }
    WakeUps(state, pairs.clients.back(), [&] { return received; });
}
BENCHMARK(QtSockets)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void EpollSet(benchmark::State& state) {
    const auto made = PairsFor(state);
    if (!made)
        return;
    const Pairs& pairs = *made;
    CCounter counter;
    std::vector<std::unique_ptr<server::CLinkSocket>> sockets;
    for (const int fd : pairs.servers) {
        sockets.push_back(server::CLinkSocket::Adopt(fd));
        if (!sockets.back()) {
            state.SkipWithError("not watched");
            return;
        }
        sockets.back()->SetReceiver(&counter);
    }
    WakeUps(state, pairs.clients.back(), [&] { return counter.received; });
}
BENCHMARK(EpollSet)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
