// Stores results in the SQLite store given until it is killed, writing each
// result's id to stdout once StoreResult has returned (it is acknowledged).
// Arguments: database file, prefix of the result ids, winner's id, loser's id.

#include "game/lobbyproto/ControlMessages.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: store-writer DB PREFIX WINNER LOSER\n", stderr);
        return 2;
    }
    lobby::CStoreConfig config;
    config.path = args[1];
    QString error;
    auto store = lobby::CLobbyStore::Open(config, error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    lobbyproto::Result result;
    result.desk = 1;
    result.players = {{args[3].toUInt(), lobbyproto::Outcome::Win, 3},
                      {args[4].toUInt(), lobbyproto::Outcome::Loss, -1}};
    for (int i = 0; i < 1000000; ++i) {
        result.result = QStringLiteral("%1-%2").arg(args[2]).arg(i);
        if (!store->StoreResult(QStringLiteral("kill-test"), result, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(result.result));
        std::fflush(stdout);
    }
    return 0;
}
