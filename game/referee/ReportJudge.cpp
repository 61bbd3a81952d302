/*
 * Turns a shooter's report into the balls and facts the referee judges. JudgeReport replays the
 * strike from the server's position, checks the report's balls and then its judging values, and
 * notes whether it matched the replay bit for bit. A report that passes the checks stands; one
 * that fails is replaced by the replay. JudgeFromReplay handles a shot with no report, and FactsOf
 * and ReportedOf bring engine and record values into the shared forms.
 */
#include "game/referee/ReportJudge.h"

#include <cstring>

namespace referee {

ReportedShot ReportedOf(const gamerecord::Report& r, bool isBreak) {
    ReportedShot out;
    out.isBreak = isBreak;
    out.balls = r.balls;
    out.firstPocketed = r.firstPocketed;
    out.cushionBalls = r.cushionBalls;
    out.touchedNothing = r.touchedNothing;
    out.touchedMyself = r.touchedMyself;
    out.noCushion = r.noCushion;
    return out;
}

namespace {

desk::BallStatuses statusesOf(const desk::SphereRecords& r) {
    desk::BallStatuses s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = r[i].m_nStatus;
    return s;
}

} // namespace

ShotFacts FactsOf(const desk::ShotOutcome& out) {
    ShotFacts f;
    f.after = statusesOf(out.balls);
    f.firstPocketed = out.judge.m_nFirst_Gone;
    f.cushionBalls = out.judge.m_nNum_TouchDesk;
    f.touchedNothing = out.judge.m_bIsTouch_Nothing == 1;
    // The engine flags a wrong first contact directly; a report flags it inversely through
    // touchedMyself, so both reach the same fact.
    f.wrongFirstBall = out.judge.m_bIsTouch_Other == 1;
    f.noCushion = out.judge.m_bIsTouch_No_Desk == 1;
    return f;
}

bool SameOutcome(const desk::SphereRecords& a, const desk::SphereRecords& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        const SphereRecord& x = a[k];
        const SphereRecord& y = b[k];
        if (x.m_nStatus != y.m_nStatus || x.index != y.index)
            return false;
        // Balls on the table are compared byte for byte, rotation included; pocketed ones only by
        // status and index.
        if (x.m_nStatus == desk::kOnTable && std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

JudgedReport JudgeFromReplay(desk::CShotEngine& engine, const CTablePosition& position,
                             int shooterGroup, const desk::Strike& strike) {
    const desk::ShotOutcome replay = ReplayShot(engine, position, shooterGroup, strike);
    JudgedReport j;
    j.balls = replay.balls;
    j.replay = replay.balls;
    j.facts = FactsOf(replay);
    // The sent balls are the replay itself, so they match it by construction.
    j.identical = true;
    return j;
}

JudgedReport JudgeReport(desk::CShotEngine& engine, const CTablePosition& position,
                         int shooterGroup, const desk::Strike& strike, const ReportedShot& report) {
    // Statuses count a placed cue ball as on the table, as the desks do before the strike.
    const desk::BallStatuses before = position.Statuses();
    const desk::ShotOutcome replay = ReplayShot(engine, position, shooterGroup, strike);
    JudgedReport j;
    j.replay = replay.balls;
    j.check = CheckBalls(before, report.balls);
    const JudgeRecord& r = replay.judge;
    bool sameValues = false;
    if (report.isBreak) {
        // The judging values are checked only after the balls pass, so the first problem found is
        // the one kept.
        if (j.check.Ok())
            j.check =
                CheckBreakJudge(before, report.balls, report.firstPocketed, report.cushionBalls);
        sameValues =
            report.firstPocketed == r.m_nFirst_Gone && report.cushionBalls == r.m_nNum_TouchDesk;
    } else {
        if (j.check.Ok())
            j.check = CheckShotJudge(before, report.balls, report.touchedNothing,
                                     report.touchedMyself, report.noCushion);
        sameValues = report.touchedNothing == r.m_bIsTouch_Nothing &&
                     report.touchedMyself == (r.m_bIsTouch_Other == 1 ? 0 : 1) &&
                     report.noCushion == r.m_bIsTouch_No_Desk;
    }
    // Set before the check decides, so a refused report also says whether it matched.
    j.identical = sameValues && SameOutcome(report.balls, replay.balls);
    if (!j.check.Ok()) {
        // Refused: the check stays failed, so Replaced() is true.
        j.balls = replay.balls;
        j.facts = FactsOf(replay);
        return j;
    }
    // Accepted: the report stands even when it differs from the replay, and the facts come from
    // its own values.
    j.balls = report.balls;
    j.facts.after = statusesOf(report.balls);
    j.facts.firstPocketed = report.firstPocketed;
    j.facts.cushionBalls = report.cushionBalls;
    j.facts.touchedNothing = report.touchedNothing == 1;
    j.facts.wrongFirstBall = report.touchedMyself == 0;
    j.facts.noCushion = report.noCushion == 1;
    return j;
}

} // namespace referee
