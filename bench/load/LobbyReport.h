#pragma once
// The report of a lobby run: the totals as a direct run reports them, the
// lobby's own figures (sign-ins, the way from a sit to the table login, its
// CPU and memory) and each table server's share.

#include "bench/load/LoadStats.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace load {

struct CServerFigures {
    QString name; // where the lobby sent its players, HOST:PORT
    int64_t tablesPeak = 0;
    double shotsPerS = 0;
    CLatency verdict;
    int64_t rssEmptyKb = -1; // after it registered, no table
    int64_t rssFullKb = -1;  // at the end of the window
    double cpuPercent = -1;  // over the window

    double KbPerTable() const;
};

struct CLobbyReport {
    CLoadReport load; // every server together
    int servers = 0;
    int accountsCreated = 0;
    double accountSetupS = 0;
    int64_t signIns = 0;
    double signInS = 0;
    double signInsPerS = 0;
    CLatency signIn;                   // sign-in sent → welcome
    double lobbyCpuSignInPercent = -1; // the lobby over the sign-in phase
    double lobbyCpuMsPerSignIn = -1;
    double lobbyWaitSignInPercent = -1; // its main thread ready to run without a processor
    int64_t lobbyRssSignedInKb = -1;
    CLatency sit;         // sit or watch sent → seat (the grant held by the table server)
    CLatency seatToLogin; // seat → table login answered
    CLatency sitToLogin;
    double lobbyCpuPercent = -1; // over the window
    int64_t lobbyRssEndKb = -1;
    int64_t retries = 0;
    int64_t failedPlayers = 0;
    QString firstFailure;
    std::vector<CServerFigures> perServer;

    QString Text() const;
    // Flat, as the direct run's: the servers' figures under s1…, s2… keys.
    QJsonObject Json() const;
};

} // namespace load
