// billiards-server: the game server of the eight-ball tables. See
// tools/server/README.md for the connection flow and how to run it.

#include "platform/timers/CWindowTimers.h"
#include "tools/server/CClientLink.h"
#include "tools/server/CGameServer.h"
#include "tools/server/CServerConfig.h"
#include "tools/server/ServerLog.h"
#include "tools/servicekit/ServiceLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    server::CServerConfig config;
    QString error;
    bool help = false;
    if (!server::ParseCommandLine(args, config, error, help)) {
        std::fprintf(stderr, "billiards-server: %s\n\n%s", qPrintable(error),
                     qPrintable(server::UsageText()));
        return 2;
    }
    if (help) {
        std::fputs(qPrintable(server::UsageText()), stdout);
        return 0;
    }

    // A folder that cannot be made is a mistake worth stopping for; a write
    // that fails later is only logged.
    if (!config.recordsDir.isEmpty() && !QDir().mkpath(config.recordsDir)) {
        std::fprintf(stderr, "billiards-server: cannot make the records folder %s\n",
                     qPrintable(config.recordsDir));
        return 2;
    }

    // Thousands of connections each hold a watchdog, and every table its
    // turn timers: one deadline queue for all of them rather than a Qt timer each.
    platform::CWindowTimers::UseThreadQueue();
    server::CGameServer gameServer(config);
    if (!config.accountsFile.isEmpty() && !gameServer.Accounts().Load(config.accountsFile, error)) {
        std::fprintf(stderr, "billiards-server: %s\n", qPrintable(error));
        return 2;
    }
    if (!gameServer.Listen(error)) {
        std::fprintf(stderr, "billiards-server: cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("listening %s:%u\n", qPrintable(gameServer.Address().toString()),
                unsigned(gameServer.Port()));
    std::fflush(stdout);

    // Every client hears that the server stops; the sockets of the closed
    // connections then hand over their last bytes, a couple of seconds at most.
    return servicekit::RunUntilSignalled("billiards-server", [&] {
        server::LogLine(QStringLiteral("signal received, shutting down"));
        gameServer.Shutdown([] {
            servicekit::QuitWhen([] { return server::CClientLink::LingeringSockets() == 0; }, 2000);
        });
    });
}
