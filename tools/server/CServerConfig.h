#pragma once
// What the table server is told at start: where to listen, where the
// accounts are, and the time limits of a table. Every value has a default
// that works without any file: loopback, generated accounts.

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>

namespace server {

struct CTimeLimits {
    int startupMs = 120000;       // the second player must come within this
    int watchdogMs = 75000;       // a client silent for this long is dropped
    int reconnectGraceMs = 60000; // a dropped player may come back within this
    int turnMs = 60000;           // backstop when a desk never reports its time-out
    int flightMs = 60000;         // backstop when the shooter never reports a shot
    int exitAnswerMs = 45000;     // the other player's answer to an exit request
    int magicIntervalMs = 3000;   // one magic action per person within this
    int64_t playTimeNotice1Ms = 3LL * 3600 * 1000;
    int64_t playTimeNotice2Ms = 5LL * 3600 * 1000;
};

// The lobby this server works under: without a URL the server is open and
// admits any login; with one every table login needs the lobby's grant.
struct CLobbySettings {
    QUrl url;               // ws:// or wss://, its path /control
    QString secretFile;     // where the shared secret was read from
    QByteArray secret;      // never logged
    QString publicHost;     // how players reach this server; empty: the listen address
    quint16 publicPort = 0; // 0: the listen port
    QString name;           // empty: host:port
    int retryMinMs = 1000;  // backoff of the reconnection to the lobby
    int retryMaxMs = 30000;
    // Milliseconds since the epoch, for the grants' expiry; empty: the system clock.
    std::function<int64_t()> clock;
};

struct CServerConfig {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 7100; // 0: any free port
    QString accountsFile;
    QString configFile;
    CTimeLimits limits;
    int maxShotsPerGame = 0; // 0: no limit; otherwise the game is decided on the balls left
    int maxConnections = 1000;
    int maxTables = 500;
    uint32_t seed = 0; // racks and keys; 0: from the clock
    // Threads replaying reported shots; 0: one per processor; 1: on the
    // server's own thread.
    int judgeThreads = 0;
    // Every rack dealt from this one seed; 0: each rack drawn from `seed`'s
    // stream. A load generator plays one precomputed game on every table.
    uint32_t rackSeed = 0;
    // Persons who come to any desk as referees rather than as watchers, with
    // their kind (1 chief referee, 2 assistant).
    std::map<uint32_t, int16_t> referees;
    // Where every table writes the record of its games; empty: no records.
    QString recordsDir;
    CLobbySettings lobby;
};

// Reads the command line (without argv[0]) into `config`, then the config
// file it names. Returns false with `error` set on bad input; `help` is set
// when --help was asked for (then nothing else is read).
bool ParseCommandLine(const QStringList& args, CServerConfig& config, QString& error, bool& help);
QString UsageText();

// Reads the lobby's shared secret: the file's first line. A file that anybody
// may read, or an empty one, is refused.
bool LoadSecretFile(const QString& path, QByteArray& secret, QString& error);

// Reads the JSON config file: time limits and table settings. Keys that are
// missing keep their value; keys of the wrong type or range are errors.
bool LoadConfigFile(const QString& path, CServerConfig& config, QString& error);
bool ParseConfigJson(const QByteArray& json, CServerConfig& config, QString& error);

} // namespace server
