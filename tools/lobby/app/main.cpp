// billiards-lobby: accounts, rooms, tables and room chat for the players,
// the grants that admit them at the table servers. See tools/lobby/PROTOCOL.md.

#include "tools/lobby/service/CBotLauncher.h"
#include "tools/lobby/service/CLobbyConfig.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CLobbyServer.h"
#include "tools/lobby/service/LobbyLog.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop does the rest.
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}

// Quits once every connection has closed, at most a couple of seconds after
// the lobby began to close them.
void quitWhenClosed(const lobby::CLobbyServer& server, QElapsedTimer started) {
    if (server.Connections() == 0 || started.elapsed() > 2000) {
        QCoreApplication::quit();
        return;
    }
    QTimer::singleShot(10, [&server, started] { quitWhenClosed(server, started); });
}

int runUntilSignalled(lobby::CLobbyServer& server) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        std::perror("billiards-lobby: socketpair");
        return 1;
    }
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    bool stopping = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        if (stopping)
            return;
        stopping = true;
        lobby::LogLine(QStringLiteral("signal received, shutting down"));
        server.Shutdown();
        QElapsedTimer started;
        started.start();
        quitWhenClosed(server, started);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const int rc = QCoreApplication::exec();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    lobby::CLobbyConfig config;
    QString error;
    bool help = false;
    if (!lobby::ParseCommandLine(args, config, error, help)) {
        std::fprintf(stderr, "billiards-lobby: %s\n\n%s", qPrintable(error),
                     qPrintable(lobby::UsageText()));
        return 2;
    }
    if (help) {
        std::fputs(qPrintable(lobby::UsageText()), stdout);
        return 0;
    }
    if (config.botProgram.isEmpty())
        config.botProgram = lobby::CBotLauncher::DefaultProgram();

    const std::unique_ptr<lobby::CLobbyStore> store = lobby::CLobbyStore::Open(config.store, error);
    if (!store) {
        std::fprintf(stderr, "billiards-lobby: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    int rc = 0;
    {
        // The sessions and bots end before the store closes: no transaction
        // is left behind it.
        lobby::CBotLauncher bots(config.botProgram);
        lobby::CLobbyHub hub(config, *store, bots);
        lobby::CLobbyServer server(config, hub);
        if (!server.Listen(error)) {
            std::fprintf(stderr, "billiards-lobby: cannot listen: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("listening %s:%u\n", qPrintable(server.Address().toString()),
                    unsigned(server.Port()));
        std::fflush(stdout);
        rc = runUntilSignalled(server);
    }
    lobby::LogLine(QStringLiteral("stopped"));
    return rc;
}
