#pragma once
// What the lobby is told at start: where it listens (and with which
// certificate), its database, the table servers' shared secret, its rooms
// and its time limits. Read from one JSON file whose every key is checked.

#include "tools/lobby/service/CRoomConfig.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <vector>

namespace lobby {

struct CLobbyConfig {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 7300; // 0: any free port
    CStoreConfig store;
    // With both, the lobby listens with TLS only.
    QString certificateFile;
    QString keyFile;
    // The table servers prove they know it; never logged, never sent.
    QByteArray secret;
    std::vector<CRoomConfig> rooms = DefaultRooms();
    int grantMs = 120000;     // a granted seat waits this long for its holder
    int answerMs = 10000;     // a table server must hold a grant within this
    int chatLines = 5;        // room chat: at most this many lines ...
    int chatWindowMs = 10000; // ... within this
    QString botProgram;       // empty: billiards-bot beside the lobby
};

// Reads the command line (without argv[0]): --config FILE, --secret-file FILE, --help. The file
// is read with every key checked; the files it names (secret, database
// password) are read too. Returns false with `error` set on bad input.
bool ParseCommandLine(const QStringList& args, CLobbyConfig& config, QString& error, bool& help);
QString UsageText();
// `secretFileOverride`, when given, names the secret's file in place of the
// file's "secretFile" (which is then optional).
bool ParseConfigJson(const QByteArray& json, const QString& baseDir, CLobbyConfig& config,
                     QString& error, const QString& secretFileOverride = {});

} // namespace lobby
