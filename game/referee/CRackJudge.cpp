/*
 * Keeps one rack's position and its referee in step. StartRack builds a rack position and starts
 * the referee; PlaceCueBall passes a legal placement to both. Judge copies the position into a
 * ReplayJob, replays it through RunReplay, and then Apply gives the facts to the referee and moves
 * the position on to the judged balls. JobFor and Apply may run apart, but the rack must stay
 * unchanged between them.
 */
#include "game/referee/CRackJudge.h"

#include <utility>

namespace referee {

void CRackJudge::StartRack(int breaker, const desk::SphereRecords& rack) {
    m_position = CTablePosition::Rack(rack);
    m_referee.StartRack(breaker);
}

void CRackJudge::TableRebuilt() {
    // Rebuilding from DisplayRecords folds a placed cue ball into the records and resets every
    // orientation to the start, as a new rack would.
    m_position = CTablePosition::Rack(m_position.DisplayRecords());
}

CheckResult CRackJudge::PlaceCueBall(const CuePlacement& at) {
    const CheckResult check = CheckCuePlacement(m_position.Records(), at.x, at.y);
    if (check.Ok()) {
        m_position.PlaceCueBall(at);
        m_referee.CueBallPlaced();
    }
    return check;
}

JudgedReport RunReplay(desk::CShotEngine& engine, const ReplayJob& job) {
    // With a report, the report is checked against the replay and may stand; without one, the
    // replay alone decides.
    return job.report ? JudgeReport(engine, job.position, job.shooterGroup, job.strike, *job.report)
                      : JudgeFromReplay(engine, job.position, job.shooterGroup, job.strike);
}

ReplayJob CRackJudge::JobFor(bool isBreak, const desk::Strike& strike,
                             const ReportedShot* report) const {
    ReplayJob job;
    job.position = m_position;
    // The break is always struck with the table open, whatever groups the referee holds.
    job.shooterGroup = isBreak ? desk::kOpenTable : m_referee.GroupOf(ToPlay());
    job.strike = strike;
    if (report)
        job.report = *report;
    return job;
}

JudgedShot CRackJudge::Apply(bool isBreak, JudgedReport judged) {
    JudgedShot out;
    out.judged = std::move(judged);
    out.verdict = isBreak ? m_referee.Break(out.judged.facts) : m_referee.Shot(out.judged.facts);
    // The referee judges before the position moves on; the new AfterShot position carries no cue
    // placement.
    m_position = CTablePosition::AfterShot(out.judged.balls);
    return out;
}

JudgedShot CRackJudge::Judge(desk::CShotEngine& engine, bool isBreak, const desk::Strike& strike,
                             const ReportedShot* report) {
    return Apply(isBreak, RunReplay(engine, JobFor(isBreak, strike, report)));
}

void CRackJudge::ContinueAfterShot(const desk::SphereRecords& balls) {
    m_position = CTablePosition::AfterShot(balls);
}

int HandedTo(const Verdict& v) {
    // kNoSeat is -1, so any negative nextSeat falls back to the shooter.
    return v.nextSeat < 0 ? v.shooter : v.nextSeat;
}

} // namespace referee
