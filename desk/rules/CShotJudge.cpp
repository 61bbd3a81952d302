/*
 * Keeps one JudgeRecord per shot. Reset gives the start values. CueTouched and Pocketed write the
 * record while the shot runs, and Complete turns its pocket flags into statuses and adds the
 * summaries. CueTouched acts only while the nothing-touched flag is 1, so each contact after the
 * first leaves the record as it is.
 */
#include "desk/rules/CShotJudge.h"

namespace desk {

void CShotJudge::Reset() {
    m_record = JudgeRecord{};
    m_record.m_bIsTouch_Nothing = 1;
    m_record.m_nFirst_Gone = -1;
    m_record.m_nFirst_Touch = -1;
}

void CShotJudge::CueTouched(int other, int myGroup, const BallStatuses& statuses) {
    if (m_record.m_bIsTouch_Nothing != 1 || other < 0 || other >= kBallCount)
        return;
    m_record.m_nFirst_Touch = static_cast<int16_t>(other);
    // An open table has no illegal first ball; otherwise a first contact is
    // illegal exactly when the ball is not a legal target for the shooter.
    m_record.m_bIsTouch_Other =
        (isGroup(myGroup) && !isLegalTarget(other, myGroup, statuses)) ? 1 : 0;
    m_record.m_bIsTouch_Nothing = 0;
}

void CShotJudge::Pocketed(int ball) {
    if (ball == kCueBall) {
        m_record.m_bWhiteGone = 1;
        return;
    }
    if (ball < 0 || ball >= kObjectBallCount)
        return;
    // Only the first object ball to be pocketed is kept; the cue ball never sets m_nFirst_Gone.
    if (m_record.m_nFirst_Gone == -1)
        m_record.m_nFirst_Gone = static_cast<int16_t>(ball);
    m_record.m_bGone[ball] = 1;
}

bool CShotJudge::IsGone(int ball) const {
    if (ball == kCueBall)
        return m_record.m_bWhiteGone == 1;
    return ball >= 0 && ball < kObjectBallCount && m_record.m_bGone[ball] == 1;
}

void CShotJudge::Complete(int myGroup, const std::array<bool, kBallCount>& touchedCushion,
                          BallStatuses& statuses) {
    for (int i = 0; i < kBallCount; ++i) {
        if (!IsGone(i))
            continue;
        statuses[static_cast<std::size_t>(i)] = kPocketedThisShot;
        // With an open table, where myGroup is not a group, m_bOtherGone is never set here.
        if (isGroup(myGroup) && groupOf(i) == otherGroup(myGroup))
            m_record.m_bOtherGone = 1;
    }
    int16_t cushions = 0;
    // Only the first kObjectBallCount flags are counted. With no cushion contact at all,
    // m_bIsTouch_No_Desk becomes 1.
    for (int i = 0; i < kObjectBallCount; ++i)
        if (touchedCushion[static_cast<std::size_t>(i)])
            ++cushions;
    m_record.m_nNum_TouchDesk = cushions;
    m_record.m_bIsTouch_No_Desk = cushions == 0 ? 1 : 0;
}

} // namespace desk
