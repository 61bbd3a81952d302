#pragma once
// The command line of billiards-load.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace load {

struct CLoadOptions {
    int tables = 100;
    int watchers = 1;        // per table
    double paceS = 5;        // one strike per table in this
    double durationS = 30;   // the measuring window, once every table plays
    double rampBoundS = 120; // the tables that play by then are what was reached
    double hardBoundS = 0;   // the whole run; 0: ramp bound + duration + 60 s
    int connectRate = 1000;  // connections started per second
    QString spawnServer;     // path of billiards-server to start
    QString serverLog;       // where a spawned server's log goes; empty: nowhere
    QString host = QStringLiteral("127.0.0.1");
    long port = 0;
    qint64 serverPid = 0;
    uint32_t rackSeed = 1;
    // Lobby mode: every player signs in at the lobby, sits and logs in at
    // the table server its grant names.
    bool lobby = false;     // start billiards-lobby and `servers` table servers
    QString lobbyProgram;   // the billiards-lobby started; empty: the one beside this program
    QString lobbyUrl;       // or use the lobby at ws://HOST:PORT
    qint64 lobbyPid = 0;    // that lobby's process, for its memory and CPU time
    QString lobbyDb;        // the started lobby's SQLite file, kept; empty: a temporary one
    QString lobbyLog;       // the started lobby's log; empty: a temporary file
    int servers = 1;        // table servers started under the lobby
    double signInRate = 20; // sign-ins started per second
    int roomTables = 0;     // tables per room of a started lobby; 0: 90 persons, or more if needed
    bool signUp = false;    // sign the accounts up through a running lobby first
    bool json = false;
    bool help = false;

    double HardBoundS() const { return hardBoundS > 0 ? hardBoundS : rampBoundS + durationS + 60; }
    bool LobbyMode() const { return lobby || !lobbyUrl.isEmpty(); }
    int Players() const { return tables * (2 + watchers); }
    // In lobby mode the sign-ins at their rate come before the ramp's bound.
    double SignInS() const { return LobbyMode() ? Players() / signInRate : 0; }
};

bool ParseLoadOptions(const QStringList& args, CLoadOptions& options, QString& error);
QString LoadUsage();

} // namespace load
