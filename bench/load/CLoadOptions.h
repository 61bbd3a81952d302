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
    bool json = false;
    bool help = false;

    double HardBoundS() const { return hardBoundS > 0 ? hardBoundS : rampBoundS + durationS + 60; }
};

bool ParseLoadOptions(const QStringList& args, CLoadOptions& options, QString& error);
QString LoadUsage();

} // namespace load
