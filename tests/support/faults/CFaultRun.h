#pragma once
// Games through a bad network: a billiards-server, and for each game a fault
// proxy in this process with two billiards-bot players (a strong one at seat
// 0, a weaker one at seat 1) and a watching bot behind it, all of them
// leaving after that one game. What every game showed is added up: games
// finished, reconnects, stalls, reports that differ from the server's
// replay, clients' replays that differ from the verdict, fouls, crashes and
// the server's memory. Runs on the calling thread's event loop.

#include "tests/support/faults/CFaultProxy.h"

#include <QString>
#include <cstdint>

namespace faults {

struct CFaultRunSetup {
    QString serverBin;
    QString botBin;
    CFaultPlan plan;
    int games = 1;    // one table each, one after the other (up to `parallel` at once)
    int parallel = 1; // tables played at the same time
    int strongLevel = 5;
    int weakLevel = 3;
    int maxShotsPerGame = 0; // 0: the black decides every game
    int gameDeadlineMs = 120000;
    uint32_t seed = 1; // the server's racks; each game's faults and aim noise follow from it
    // The one-off faults fall on a message drawn from these ranges, per game.
    int firstDown = 30;
    int lastDown = 120;
    int firstUp = 8;
    int lastUp = 30;
};

struct CFaultRunFigures {
    int games = 0;      // played
    int finished = 0;   // ended with a score list, by the server's count
    int reconnects = 0; // logins beyond the first of each client
    int stalls = 0;     // games that did not end by their deadline
    int reportsDiffering = 0;
    int replayMismatches = 0; // over both players and the watcher
    int shotsCompared = 0;
    int shotsJudged = 0;
    int fouls = 0;
    int opponentBallFouls = 0;
    int crashes = 0;
    int strongWins = 0;
    int serverPeakKiB = 0;
    int injected = 0; // one-off faults that happened
    QString trouble;  // the logs of what went wrong, for a reader
};

CFaultRunFigures RunFaultGames(const CFaultRunSetup& setup);

} // namespace faults
