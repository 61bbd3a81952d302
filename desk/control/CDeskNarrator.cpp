// The commentary: lines made from what the desk took in, and its state as
// one sentence.
#include "desk/control/CDeskNarrator.h"

#include "desk/control/CDeskTurns.h"
#include "desk/control/DeskNarration.h"
#include "desk/model/SphereRecords.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace desk::control {

namespace {

// The statuses of sixteen records; nothing when the host handed fewer (the
// desk refuses those as well).
std::optional<BallStatuses> statusesFrom(SphereRecordSpan info) {
    const auto records = firstSphereRecords(info);
    if (!records)
        return std::nullopt;
    BallStatuses statuses{};
    for (int i = 0; i < kBallCount; ++i)
        statuses[static_cast<std::size_t>(i)] = (*records)[static_cast<std::size_t>(i)].m_nStatus;
    return statuses;
}

// Balls pocketed in the shot just judged stay down: before the next shot
// they count as pocketed earlier.
BallStatuses settled(BallStatuses statuses) {
    for (int16_t& s : statuses)
        if (s == kPocketedThisShot)
            s = kPocketedEarlier;
    return statuses;
}

} // namespace

CDeskNarrator::CDeskNarrator(const DeskState& desk, const CDeskTurns& turns)
    : m_desk(desk), m_turns(turns) {}

std::array<std::string, 2> CDeskNarrator::Names() const {
    return {platform::gbk::toUtf8(m_desk.NameOf(0)), platform::gbk::toUtf8(m_desk.NameOf(1))};
}

void CDeskNarrator::Announce(std::string utf8) {
    if (utf8.empty())
        return;
    m_lines.push_back({++m_nSerial, std::move(utf8)});
    while (m_lines.size() > kKeptLines)
        m_lines.pop_front();
    if (m_listener)
        m_listener();
}

void CDeskNarrator::Rack(int breakerLoc, SphereRecordSpan info, bool recover) {
    const auto statuses = statusesFrom(info);
    if (!m_desk.Ready() || !statuses)
        return;
    m_balls = settled(*statuses);
    m_bBreakNext = !recover;
    if (!recover)
        Announce(narration::RackText(breakerLoc, Names(), m_desk.m_bWatching));
    Prompt();
}

void CDeskNarrator::ShotJudged(int shooterLoc, SphereRecordSpan info, bool foul) {
    const auto after = statusesFrom(info);
    if (!m_desk.Ready() || !after)
        return;
    narration::ShotFacts shot;
    shot.bBreak = m_bBreakNext;
    // Loc 0's group is this desk's (the watched seat's, for a watcher).
    shot.shooterGroup = shooterLoc == 0 ? m_desk.m_nMyGroup : otherGroup(m_desk.m_nMyGroup);
    shot.before = m_balls.value_or(BallStatuses{});
    shot.after = *after;
    // The desk stepped the shot itself when it was struck or replayed here;
    // its record is used only when it is a record of this shot.
    if (!m_desk.m_bShotRunning && narration::JudgeMatches(m_desk.m_engine->Judge(), *after))
        shot.judge = m_desk.m_engine->Judge();
    Announce(narration::ShotResultText(shooterLoc, Names(), m_desk.m_bWatching, *after, foul,
                                       foul ? narration::FoulReasons(shot)
                                            : std::vector<narration::FoulReason>{}));
    m_balls = settled(*after);
    m_bBreakNext = false;
    Prompt();
}

void CDeskNarrator::Prompt() {
    if (m_desk.m_banner.shown)
        Announce(platform::gbk::toUtf8(m_desk.m_banner.text));
}

void CDeskNarrator::GameOver() {
    const std::string verdict = platform::gbk::toUtf8(m_desk.m_scoreList.verdict);
    Announce(verdict.empty() ? std::string("本局结束") : "本局结束，" + verdict);
}

std::string CDeskNarrator::StatusText() const {
    narration::DeskFacts facts;
    facts.status = m_desk.m_nStatus;
    facts.bWatching = m_desk.m_bWatching;
    facts.bShotRunning = m_desk.m_bShotRunning;
    facts.turnLoc = m_desk.m_turnClock.TurnLoc();
    facts.names = Names();
    facts.myGroup = m_desk.m_nMyGroup;
    if (m_turns.Timed() && m_desk.m_turnClock.Running())
        facts.secondsLeft = CTurnClock::kLimit - m_desk.m_turnClock.Seconds();
    const bool aiming = IsAiming(m_desk.m_nStatus) && facts.turnLoc == 0 && !facts.bWatching &&
                        !facts.bShotRunning && m_desk.Ready();
    if (aiming) {
        facts.power = m_desk.m_power.power;
        facts.angleDegrees = narration::AimDegrees(m_desk.m_nCueArc);
    }
    facts.balls = m_balls;
    return narration::StatusText(facts);
}

} // namespace desk::control
