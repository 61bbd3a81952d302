#include "game/referee/CRackJudge.h"

namespace referee {

void CRackJudge::StartRack(int breaker, const desk::SphereRecords& rack) {
    m_position = CTablePosition::Rack(rack);
    m_referee.StartRack(breaker);
}

void CRackJudge::TableRebuilt() {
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

JudgedShot CRackJudge::Judge(desk::CShotEngine& engine, bool isBreak, const desk::Strike& strike,
                             const ReportedShot* report) {
    const int group = isBreak ? desk::kOpenTable : m_referee.GroupOf(ToPlay());
    JudgedShot out;
    out.judged = report ? JudgeReport(engine, m_position, group, strike, *report)
                        : JudgeFromReplay(engine, m_position, group, strike);
    out.verdict = isBreak ? m_referee.Break(out.judged.facts) : m_referee.Shot(out.judged.facts);
    m_position = CTablePosition::AfterShot(out.judged.balls);
    return out;
}

void CRackJudge::ContinueAfterShot(const desk::SphereRecords& balls) {
    m_position = CTablePosition::AfterShot(balls);
}

int HandedTo(const Verdict& v) {
    return v.nextSeat < 0 ? v.shooter : v.nextSeat;
}

} // namespace referee
