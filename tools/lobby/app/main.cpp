// billiards-lobby: accounts, rooms, tables and room chat for the players,
// the grants that admit them at the table servers. See tools/lobby/PROTOCOL.md.

#include "tools/lobby/service/CBotLauncher.h"
#include "tools/lobby/service/CLobbyConfig.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CLobbyServer.h"
#include "tools/lobby/service/LobbyLog.h"
#include "tools/lobby/store/CLobbyStore.h"
#include "tools/servicekit/ServiceLoop.h"

#include <QCoreApplication>
#include <cstdio>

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
        // The sessions close; the loop ends once every connection has, a
        // couple of seconds at most.
        rc = servicekit::RunUntilSignalled("billiards-lobby", [&] {
            lobby::LogLine(QStringLiteral("signal received, shutting down"));
            server.Shutdown();
            servicekit::QuitWhen([&server] { return server.Connections() == 0; }, 2000);
        });
    }
    lobby::LogLine(QStringLiteral("stopped"));
    return rc;
}
