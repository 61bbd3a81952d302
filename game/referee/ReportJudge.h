#pragma once
// What the server does with a shooter's report: replay the shot from its own
// position, check the report, and decide which balls and facts the verdict
// rests on. A possible report stands; an impossible one is replaced by the
// replay.

#include "game/gamerecord/GameRecord.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/ReportCheck.h"
#include "game/referee/ShotReplay.h"
#include "desk/physics/CShotEngine.h"

namespace referee {

// The values of a 609 (break) or a 617 (shot in play).
struct ReportedShot {
    bool isBreak = false;
    desk::SphereRecords balls{};
    int firstPocketed = -1; // 609
    int cushionBalls = 0;   // 609
    int touchedNothing = 0; // 617
    int touchedMyself = 1;  // 617
    int noCushion = 0;      // 617
};

// The values of a report as a game record keeps them (the server's received
// report and a record's replayed one go through here alike).
ReportedShot ReportedOf(const gamerecord::Report& r, bool isBreak);

struct JudgedReport {
    desk::SphereRecords balls{};  // what the verdict sends to every desk
    ShotFacts facts;              // what the referee judges
    CheckResult check;            // why the report was refused, if it was
    bool identical = false;       // the report matched the replay to the bit
    desk::SphereRecords replay{}; // the balls of the server's own replay
    bool Replaced() const { return !check.Ok(); }
};

JudgedReport JudgeReport(desk::CShotEngine& engine, const CTablePosition& position,
                         int shooterGroup, const desk::Strike& strike, const ReportedShot& report);

// The facts the referee judges, read off a simulated shot: the statuses of
// its final records and the values of its shot record.
ShotFacts FactsOf(const desk::ShotOutcome& outcome);

// Whether two clients' records of a shot's end agree: every ball on the table
// to the bit, every pocketed ball by its status only — a pocketed ball lies
// in the tray under the table, whose place follows the size of the window the
// desk was made for.
bool SameOutcome(const desk::SphereRecords& a, const desk::SphereRecords& b);

// The facts of a shot that nobody reported, from the replay alone.
JudgedReport JudgeFromReplay(desk::CShotEngine& engine, const CTablePosition& position,
                             int shooterGroup, const desk::Strike& strike);

} // namespace referee
