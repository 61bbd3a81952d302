#pragma once
// Games through a bad network: a billiards-server, and for each game a fault
// proxy in this process with two billiards-bot players (a strong one at seat
// 0, a weaker one at seat 1) and a watching bot behind it, all of them
// leaving after that one game. What every game showed is added up: games
// finished, reconnects, stalls, reports that differ from the server's
// replay, clients' replays that differ from the verdict, fouls, crashes and
// the server's memory. Runs on the calling thread's event loop.
//
// With `programs` set, the two players are Billiards programs whose seats
// play themselves, each brought up by billiards-hall on a bus of its own and
// shown on the display; the watcher stays a bot. Their table traces give
// each desk's comparison with every verdict, the give-ups they showed and
// whether they lived to the end.

#include "tests/support/faults/CFaultProxy.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace faults {

struct CProgramSeats {
    QString program;     // Billiards
    QString hall;        // billiards-hall
    QString resourceDir; // the hall's resource packs
};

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
    std::optional<CProgramSeats> programs;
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
    // Programs only: verdicts a desk did not come to, and the games a
    // program ended because the other was given up, with those whose end
    // box said something other than who was lost.
    int desyncs = 0;
    int giveUps = 0;
    int giveUpTextsWrong = 0;
    int strongWins = 0;
    int serverPeakKiB = 0;
    int injected = 0; // one-off faults that happened
    QString trouble;  // the logs of what went wrong, for a reader
    QString serverLog;
};

CFaultRunFigures RunFaultGames(const CFaultRunSetup& setup);

// How long the plan's one-off fault keeps a client waiting on top of its
// game, whatever the machine's speed: a reset connection is noticed only by
// the client's receive watchdog, and a black hole holds everything for as
// long as it lasts, up to that watchdog.
int FaultWaitMs(const CFaultPlan& plan);

} // namespace faults
