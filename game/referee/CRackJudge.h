#pragma once
// The referee's side of one rack, as the table server keeps it and as the
// offline verifier replays a game record: the position every desk is in, the
// eight-ball rules, and each shot judged from its strike and the shooter's
// report (replayed, checked, the report or the replay chosen, then the rules
// applied). One path for both, so that a record verifies exactly when the
// server would have judged it alike.

#include "game/referee/CEightBallReferee.h"
#include "game/referee/ReportCheck.h"
#include "game/referee/ReportJudge.h"
#include "game/referee/ShotReplay.h"
#include "desk/physics/CShotEngine.h"

#include <optional>

namespace referee {

struct JudgedShot {
    JudgedReport judged; // the balls the verdict sends and why
    Verdict verdict;
};

// Everything the replay of one shot reads, copied off the rack: the replay
// can run on any thread with an engine of its own while the rack waits.
struct ReplayJob {
    CTablePosition position;
    int shooterGroup = desk::kOpenTable;
    desk::Strike strike{};
    std::optional<ReportedShot> report; // none: judged from the replay alone
};

// The replay and the check of the report, without the rules: the same job
// gives the same bits on every engine, whatever it ran before.
JudgedReport RunReplay(desk::CShotEngine& engine, const ReplayJob& job);

class CRackJudge {
public:
    const CEightBallReferee& Referee() const { return m_referee; }
    const CTablePosition& Position() const { return m_position; }
    int ToPlay() const { return m_referee.ToPlay(); }

    void StartRack(int breaker, const desk::SphereRecords& rack);
    // The game ends outside the rules: no more shots are judged.
    void Abandon() { m_referee.Abandon(); }
    // Every desk rebuilt its table from the position shown, as for a new rack.
    void TableRebuilt();
    // Ball in hand: the placement (interface units) is checked against the
    // balls and taken only when legal.
    CheckResult PlaceCueBall(const CuePlacement& at);
    // The shot in flight from `strike`: judged from `report` when there is
    // one (it stands when possible), else from the replay alone. The
    // position moves on to the balls the verdict sends.
    JudgedShot Judge(desk::CShotEngine& engine, bool isBreak, const desk::Strike& strike,
                     const ReportedShot* report);
    // Judge() in two halves, for a host that replays elsewhere: the job of
    // the shot in flight, then the rules on its replay. Nothing may change
    // the rack in between.
    ReplayJob JobFor(bool isBreak, const desk::Strike& strike, const ReportedShot* report) const;
    JudgedShot Apply(bool isBreak, JudgedReport judged);
    Verdict TimeOut() { return m_referee.TimeOut(); }
    // The position after a shot whose balls came from elsewhere (a verifier
    // going on from what the desks were sent).
    void ContinueAfterShot(const desk::SphereRecords& balls);

private:
    CEightBallReferee m_referee;
    CTablePosition m_position;
};

// The seat a verdict hands the table to: the shooter's own when the verdict
// names nobody (the game is over or re-racked).
int HandedTo(const Verdict& v);

} // namespace referee
