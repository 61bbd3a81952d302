/*
 * Referees eight-ball for two seats as a phase machine. StartRack or Resume set the state. Break,
 * Shot and TimeOut then each turn one event into a Verdict naming the next seat, its chances and
 * the desk status, while CueBallPlaced ends a ball-in-hand phase. Each shot compares the kept ball
 * statuses with the reported ones through Pocketed, picks at most one foul, then updates groups,
 * fouls, chances and the turn. A call made in the wrong phase returns a default Verdict and
 * changes nothing.
 */
#include "game/referee/CEightBallReferee.h"

namespace referee {

namespace DeskStatus = desk::DeskStatus;
using desk::kBlackBall;
using desk::kCueBall;
using desk::kObjectBallCount;
using desk::kOnTable;
using desk::kPocketedThisShot;

const char* FoulName(Foul foul) {
    switch (foul) {
    case Foul::None:
        return "none";
    case Foul::WeakBreak:
        return "weak break";
    case Foul::CueBallPocketed:
        return "cue ball pocketed";
    case Foul::TouchedNothing:
        return "touched nothing";
    case Foul::WrongFirstBall:
        return "wrong first ball";
    case Foul::OpponentBall:
        return "opponent's ball pocketed";
    case Foul::NoCushion:
        return "no cushion";
    case Foul::TimeOut:
        return "time out";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "?";
}

namespace {

int other(int seat) {
    return 1 - seat;
}

bool validSeat(int seat) {
    return seat == 0 || seat == 1;
}

// Object balls that went down in this shot: on the table before, status 2
// after. A ball the referee already had off the table never counts again.
struct Pocketed {
    bool ball[kObjectBallCount] = {};
    int count = 0;
    int lowest = -1; // lowest index other than the black

    // If only the black went down, count is 1 and lowest stays −1.
    Pocketed(const desk::BallStatuses& before, const desk::BallStatuses& after) {
        for (int i = 0; i < kObjectBallCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (before[k] == kOnTable && after[k] == kPocketedThisShot) {
                ball[i] = true;
                ++count;
                if (i != kBlackBall && lowest < 0)
                    lowest = i;
            }
        }
    }
    bool Any() const { return count > 0; }
    bool Black() const { return ball[kBlackBall]; }
    bool OfGroup(int group) const {
        for (int i = 0; i < kObjectBallCount; ++i)
            if (ball[i] && desk::groupOf(i) == group)
                return true;
        return false;
    }
};

} // namespace

// Any seat other than 0 or 1 breaks as seat 0. Foul counts are left as they are.
void CEightBallReferee::StartRack(int breaker) {
    m_nBreaker = validSeat(breaker) ? breaker : 0;
    m_nToPlay = m_nBreaker;
    m_nChances = kChancesOnTurn;
    m_group[0] = m_group[1] = desk::kOpenTable;
    m_statuses.fill(kOnTable);
    m_phase = Phase::Break;
}

// The cue ball is forced on the table, so play resumes with aiming, not ball in hand. Chances of 1
// or less become kChancesOnTurn, and the other seat takes the group opposite the shooter's.
void CEightBallReferee::Resume(int shooter, int shooterGroup, int chances,
                               const desk::BallStatuses& statuses, bool isBreak) {
    if (isBreak) {
        StartRack(shooter);
        return;
    }
    m_nToPlay = validSeat(shooter) ? shooter : 0;
    m_nBreaker = m_nToPlay;
    m_nChances = chances > 1 ? chances : kChancesOnTurn;
    m_group[m_nToPlay] = desk::normalGroup(shooterGroup);
    m_group[other(m_nToPlay)] = desk::otherGroup(m_group[m_nToPlay]);
    m_fouls[0] = m_fouls[1] = 0;
    m_statuses = statuses;
    m_statuses[kCueBall] = kOnTable;
    m_phase = Phase::Aim;
}

int CEightBallReferee::GroupOf(int seat) const {
    return validSeat(seat) ? m_group[seat] : desk::kOpenTable;
}

int CEightBallReferee::SolidsSeat() const {
    for (int s = 0; s < kSeatCount; ++s)
        if (m_group[s] == desk::kSolids)
            return s;
    return kNoSeat;
}

int CEightBallReferee::StripesSeat() const {
    for (int s = 0; s < kSeatCount; ++s)
        if (m_group[s] == desk::kStripes)
            return s;
    return kNoSeat;
}

// On an open table, every on-table ball indexed below the black counts.
int CEightBallReferee::BallsLeft(int seat) const {
    const int group = GroupOf(seat);
    int left = 0;
    for (int i = 0; i < kObjectBallCount; ++i) {
        if (m_statuses[static_cast<std::size_t>(i)] != kOnTable || i == kBlackBall)
            continue;
        if (group == desk::kOpenTable ? i < kBlackBall : desk::groupOf(i) == group)
            ++left;
    }
    return left;
}

int CEightBallReferee::Fouls(int seat) const {
    return validSeat(seat) ? m_fouls[seat] : 0;
}

// An open table is never cleared, even when no balls are left to count.
bool CEightBallReferee::GroupCleared(int seat) const {
    return GroupOf(seat) != desk::kOpenTable && BallsLeft(seat) == 0;
}

// Starts from the shooter continuing to aim with the current chances; the branches of each call
// overwrite what changes.
Verdict CEightBallReferee::VerdictFor(int shooter) const {
    Verdict v;
    v.shooter = shooter;
    v.nextSeat = shooter;
    v.chances = m_nChances;
    v.nextStatus = DeskStatus::Aiming;
    v.solidsSeat = SolidsSeat();
    v.stripesSeat = StripesSeat();
    return v;
}

void CEightBallReferee::PassTurn(Verdict& v, int chances, int16_t status) {
    m_nToPlay = other(v.shooter);
    m_nChances = chances;
    v.nextSeat = m_nToPlay;
    v.chances = chances;
    v.nextStatus = status;
}

// Phase Over makes every later Break, Shot or TimeOut return an empty Verdict.
void CEightBallReferee::EndGame(Verdict& v, int winner) {
    v.winner = winner;
    v.nextSeat = kNoSeat;
    v.chances = 0;
    v.nextStatus = DeskStatus::NoInput;
    m_phase = Phase::Over;
}

// The shooter keeps the turn, since the verdict's next seat stays as VerdictFor set it.
void CEightBallReferee::AssignGroups(int seat, int group, Verdict& v) {
    m_group[seat] = group;
    m_group[other(seat)] = desk::otherGroup(group);
    v.groupsDecided = true;
    v.solidsSeat = SolidsSeat();
    v.stripesSeat = StripesSeat();
}

Verdict CEightBallReferee::Break(const ShotFacts& facts) {
    if (m_phase != Phase::Break)
        return {};
    const int shooter = m_nToPlay;
    Verdict v = VerdictFor(shooter);
    const Pocketed down(m_statuses, facts.after);
    const bool cueDown = facts.after[kCueBall] == kPocketedThisShot;

    // The black on the break is no win and no loss: the same player breaks
    // a new rack.
    if (down.Black()) {
        v.rerack = true;
        v.chances = kChancesOnTurn;
        v.nextStatus = DeskStatus::NoInput;
        StartRack(shooter);
        return v;
    }

    // Only reached without the black; a rerack keeps the statuses StartRack reset.
    m_statuses = facts.after;
    if (cueDown)
        v.foul = Foul::CueBallPocketed;
    else if (!down.Any() && facts.cushionBalls < 4)
        v.foul = Foul::WeakBreak;

    if (v.IsFoul()) {
        ++m_fouls[shooter];
        // A pocketed cue ball gives the other seat ball in hand; a weak break leaves the balls
        // where they stopped.
        PassTurn(v, kChancesAfterFoul, cueDown ? DeskStatus::BallInHand : DeskStatus::Aiming);
    } else if (down.Any()) {
        // The breaker takes the group of the first ball that went down; a
        // first-pocketed index that names no ball pocketed in this shot
        // cannot be right, and the lowest pocketed ball stands in for it.
        int first = facts.firstPocketed;
        if (first < 0 || first >= kObjectBallCount || first == kBlackBall || !down.ball[first])
            first = down.lowest;
        AssignGroups(shooter, desk::groupOf(first), v);
    } else {
        // A clean break with nothing down passes the turn with full chances.
        PassTurn(v, kChancesOnTurn, DeskStatus::Aiming);
    }
    m_phase = v.nextStatus == DeskStatus::BallInHand ? Phase::BallInHand : Phase::Aim;
    return v;
}

// The first matching check is the only foul recorded, so a shot that touches nothing is never also
// scored as a pocketed cue ball. A wrong first ball counts only once groups are decided.
Verdict CEightBallReferee::Shot(const ShotFacts& facts) {
    if (m_phase != Phase::Aim)
        return {};
    const int shooter = m_nToPlay;
    const int group = m_group[shooter];
    Verdict v = VerdictFor(shooter);
    const Pocketed down(m_statuses, facts.after);
    const bool cueDown = facts.after[kCueBall] == kPocketedThisShot;
    // Whether the black was the legal ball is decided by the table before
    // the shot: sinking the last own ball and the black together loses.
    const bool cleared = GroupCleared(shooter);

    if (facts.touchedNothing)
        v.foul = Foul::TouchedNothing;
    else if (facts.wrongFirstBall && group != desk::kOpenTable)
        v.foul = Foul::WrongFirstBall;
    else if (cueDown)
        v.foul = Foul::CueBallPocketed;
    else if (group != desk::kOpenTable && down.OfGroup(desk::otherGroup(group)))
        v.foul = Foul::OpponentBall;
    else if (!down.Any() && facts.noCushion)
        v.foul = Foul::NoCushion;

    // The statuses are taken before the black check, so a finished game keeps the final table.
    m_statuses = facts.after;
    if (v.IsFoul())
        ++m_fouls[shooter];

    if (down.Black()) {
        // The shooter wins only with no foul and a group already cleared before the shot. Example:
        // with one own ball left, sinking it together with the black gives cleared false, and the
        // other seat wins. The black on an open table also loses.
        EndGame(v, !v.IsFoul() && cleared ? shooter : other(shooter));
        return v;
    }
    if (v.IsFoul()) {
        PassTurn(v, kChancesAfterFoul, cueDown ? DeskStatus::BallInHand : DeskStatus::Aiming);
    } else if (group == desk::kOpenTable && down.Any()) {
        // The group comes from the lowest pocketed ball other than the black, and the shooter
        // keeps the turn.
        AssignGroups(shooter, desk::groupOf(down.lowest), v);
    } else if (group != desk::kOpenTable && down.OfGroup(group)) {
        // A pot of an own ball: the turn goes on and costs no chance.
    } else if (m_nChances > 1) {
        // Example: a miss with 2 chances leaves 1 and the same seat shoots again; a miss at 1
        // passes the turn with kChancesOnTurn.
        --m_nChances;
        v.chances = m_nChances;
    } else {
        PassTurn(v, kChancesOnTurn, DeskStatus::Aiming);
    }
    m_phase = v.nextStatus == DeskStatus::BallInHand ? Phase::BallInHand : Phase::Aim;
    return v;
}

Verdict CEightBallReferee::TimeOut() {
    // A timeout is a foul in any phase where a shot is awaited.
    if (m_phase != Phase::Aim && m_phase != Phase::BallInHand && m_phase != Phase::Break)
        return {};
    const int shooter = m_nToPlay;
    Verdict v = VerdictFor(shooter);
    v.foul = Foul::TimeOut;
    ++m_fouls[shooter];
    // The position stays as it is: a player who had the cue ball in hand
    // hands it over in hand, and a breaker who never broke leaves the rack
    // to the other player's break.
    const int16_t status = m_phase == Phase::BallInHand ? DeskStatus::BallInHand
                           : m_phase == Phase::Break    ? DeskStatus::BreakAiming
                                                        : DeskStatus::Aiming;
    // PassTurn leaves m_phase unchanged, so the next seat inherits ball in hand, aiming or the
    // break.
    PassTurn(v, kChancesAfterFoul, status);
    // A breaker who timed out hands over the break itself, with full chances rather than the
    // after-foul count.
    if (m_phase == Phase::Break) {
        m_nBreaker = m_nToPlay;
        m_nChances = kChancesOnTurn;
        v.chances = kChancesOnTurn;
    }
    return v;
}

void CEightBallReferee::CueBallPlaced() {
    if (m_phase != Phase::BallInHand)
        return;
    // The cue ball goes back to on-table, so the next Pocketed comparison can see it go down
    // again.
    m_statuses[kCueBall] = kOnTable;
    m_phase = Phase::Aim;
}

} // namespace referee
