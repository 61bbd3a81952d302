/*
 * Runs the shots at one table. It relays the aim and the strike of the player to move, starts the
 * flight clock, and then judges the shot by a replay on the host. The shooter's report, the flight
 * timer or a dropped shooter can each start that replay. The verdict from m_judge is sent to every
 * desk, recorded and logged, and then either ends the game through the listener or moves the stage
 * to Aim or BallInHand and restarts the turn clock. m_strike, m_bJudging, m_nReplayTicket and
 * m_nShots carry state between these steps; StartRack opens a rack and EndRack closes it.
 */
#include "tools/server/CTableShots.h"

#include "game/protocol/RecordMessages.h"
#include "game/protocol/SeatNumbers.h"
#include "game/referee/ReportCheck.h"
#include "tools/server/CServerStats.h"
#include "tools/server/CTableContext.h"

namespace server {

using namespace protocol;
using Stage = CTableCodes::Stage;

namespace {

// The break and play variants of the turn and strike relays share one
// layout; only the message type differs.
template <class TTurn> TTurn turnMessage(int seat, int32_t arc) {
    TTurn m;
    m.m_nSeatNo = static_cast<uint16_t>(seat);
    m.arc = arc;
    return m;
}

// Copies the strike into a begin message; the desk status the caller passes travels as the 16-bit
// status field.
template <class TBegin> TBegin beginMessage(int seat, const CRecoverShot& shot, int status) {
    TBegin m;
    m.m_nSeatNo = static_cast<uint16_t>(seat);
    m.arc = shot.arc;
    m.speed = shot.speed;
    m.x = shot.x;
    m.y = shot.y;
    m.z = shot.z;
    m.m_nStatus = static_cast<int16_t>(status);
    return m;
}

// The time-out verdicts of aiming and of placing share one layout too.
template <class TTimeOut> TTimeOut timeOutMessage(const referee::Verdict& v) {
    // Fills the shooter who timed out, the seat that plays next and that seat's number of chances.
    TTimeOut m;
    m.m_nSeatNo = static_cast<uint16_t>(v.shooter);
    m.m_nSeatNo_Next = static_cast<uint16_t>(v.nextSeat);
    m.num = static_cast<int16_t>(v.chances);
    return m;
}

} // namespace

CTableShots::CTableShots(CTableContext& table, IListener& listener)
    : m_table(table), m_listener(listener) {}

// A replay still pending holds a callback that captures this, so it is cancelled together with the
// object.
CTableShots::~CTableShots() {
    CancelJudging();
}

uint16_t CTableShots::SolidsSeatWire() const {
    return SeatToWire(Referee().SolidsSeat());
}

uint16_t CTableShots::StripesSeatWire() const {
    return SeatToWire(Referee().StripesSeat());
}

// Any pending judging is cancelled first, so a verdict from the previous rack cannot be applied to
// the new one.
void CTableShots::StartRack(int breaker, const desk::SphereRecords& rack) {
    CancelJudging();
    m_judge.StartRack(breaker, rack);
}

void CTableShots::EndRack() {
    // A verdict still on its way belongs to a game that is over.
    CancelJudging();
    m_judge.Abandon();
    // Resetting the counter makes the shot limit count per game.
    m_nShots = 0;
}

void CTableShots::TableRebuilt() {
    // The rebuilt position and the player to move go into the record before the judge hears of the
    // rebuild.
    m_table.Recorder().Add(
        gamerecord::Rebuild{Position().DisplayRecords(), static_cast<uint16_t>(ToPlay())});
    m_judge.TableRebuilt();
}

// ---- the turn and the strike ------------------------------------------------------

void CTableShots::OnTurn(int seat, uint16_t type, int32_t arc) {
    const bool breakTurn = type == msg::Turn_InStart;
    // A break turn is accepted only in the Break stage and a play turn only in Aim, and only from
    // the player to move. For example, a Turn_InPlay message that arrives during Break is dropped
    // without a reply.
    if (seat != ToPlay() || m_table.CurrentStage() != (breakTurn ? Stage::Break : Stage::Aim))
        return;
    if (breakTurn)
        m_table.Send().ToAll(turnMessage<CTurn_InStart>(seat, arc));
    else
        m_table.Send().ToAll(turnMessage<CTurn_InPlay>(seat, arc));
}

void CTableShots::OnStrike(int seat, Shot kind, const CRecoverShot& shot) {
    const Stage expected = kind == Shot::Break ? Stage::Break : Stage::Aim;
    if (seat != ToPlay() || m_table.CurrentStage() != expected) {
        m_table.Log(m_table.Who(seat) + QStringLiteral(" struck out of turn (") +
                    QLatin1String(CTableCodes::StageName(m_table.CurrentStage())) +
                    QLatin1Char(')'));
        return;
    }
    // The strike is kept for the replay job and for the shot record. Moving the stage into flight
    // makes a second strike fail the check above.
    m_strike = shot;
    m_table.Timers().KillTimer(CTableCodes::kTurnTimer);
    m_table.Timers().SetTimer(CTableCodes::kFlightTimer, m_table.Limits().flightMs);
    if (kind == Shot::Break) {
        m_table.SetStage(Stage::BreakFlight);
        m_table.Send().ToAll(
            beginMessage<CCrash_Begin_InStart>(seat, shot, desk::DeskStatus::BreakInFlight));
    } else {
        m_table.SetStage(Stage::Flight);
        m_table.Send().ToAll(
            beginMessage<CCrash_Begin_InPlay>(seat, shot, desk::DeskStatus::InFlight));
    }
}

// ---- reports and verdicts ----------------------------------------------------------

void CTableShots::OnBreakReport(int seat, const CCrash_End_InStart& m) {
    // While a replay is already running, for instance one started by the flight timer, a late
    // report is ignored and the running replay decides.
    if (seat != ToPlay() || m_table.CurrentStage() != Stage::BreakFlight || m_bJudging)
        return;
    JudgeReport(seat, Shot::Break, billiards::recordmsg::ReportOf(m));
}

void CTableShots::OnShotReport(int seat, const CCrash_End_InPlay& m) {
    if (seat != ToPlay() || m_table.CurrentStage() != Stage::Flight || m_bJudging)
        return;
    JudgeReport(seat, Shot::Play, billiards::recordmsg::ReportOf(m));
}

// The stage stays in flight until the verdict is applied: nothing that needs
// the verdict is taken before it (a strike, a placement, a time-out, a
// newcomer's table), and the clocks are stopped. A game or table that ends
// meanwhile cancels the replay.
void CTableShots::JudgeStrike(Shot kind, const referee::ReportedShot* report, Judged then) {
    const bool isBreak = kind == Shot::Break;
    m_table.Timers().KillTimer(CTableCodes::kFlightTimer);
    m_bJudging = true;
    m_nReplayTicket = 0;
    const uint64_t ticket = m_table.Host().Replay(
        m_judge.JobFor(isBreak, {m_strike.arc, m_strike.speed, m_strike.z}, report),
        [this, isBreak, then = std::move(then)](referee::JudgedReport replayed) {
            m_bJudging = false;
            m_nReplayTicket = 0;
            // A table that ended while the replay ran gets no verdict.
            if (!m_table.Ended())
                then(m_judge.Apply(isBreak, std::move(replayed)));
        });
    // If the callback already ran inside Replay, m_bJudging is false again, and the ticket is not
    // kept; a kept ticket would then point at a replay that no longer exists.
    if (m_bJudging)
        m_nReplayTicket = ticket;
}

void CTableShots::CancelJudging() {
    if (!m_bJudging)
        return;
    m_table.Host().CancelReplay(m_nReplayTicket);
    m_bJudging = false;
    m_nReplayTicket = 0;
}

void CTableShots::JudgeReport(int seat, Shot kind, const gamerecord::Report& received) {
    const referee::ReportedShot report = referee::ReportedOf(received, kind == Shot::Break);
    JudgeStrike(kind, &report, [this, seat, kind, received](const referee::JudgedShot& shot) {
        const referee::JudgedReport& j = shot.judged;
        CServerStats& stats = m_table.Host().Counters();
        ++stats.shotsJudged;
        // A report that differs from the replay but passes the check is only counted and logged;
        // the verdict is still judged from the report.
        if (!j.identical) {
            ++stats.reportDifferences;
            if (j.check.Ok())
                m_table.Log(m_table.Who(seat) +
                            QStringLiteral(" report differs from the replay; it stands"));
        }
        if (j.Replaced()) {
            ++stats.reportsReplaced;
            m_table.Log(m_table.Who(seat) + QStringLiteral(" reported an impossible shot (") +
                        QString::fromUtf8(referee::ReportProblemName(j.check.problem)) +
                        QStringLiteral(", ball %1): judged from the replay").arg(j.check.ball));
        }
        Judge(kind, shot, &received);
    });
}

void CTableShots::JudgeWithReplay(const QString& why) {
    // A report already being judged decides the shot.
    if (m_bJudging)
        return;
    // The stage at call time picks the kind: BreakFlight judges a break, and any other stage
    // judges a shot in play. The shooter is captured now so that the log names him after the
    // verdict.
    const Shot kind = m_table.CurrentStage() == Stage::BreakFlight ? Shot::Break : Shot::Play;
    const int shooter = ToPlay();
    JudgeStrike(kind, nullptr, [this, kind, shooter, why](const referee::JudgedShot& shot) {
        ++m_table.Host().Counters().shotsJudged;
        m_table.Log(m_table.Who(shooter) + QStringLiteral(": shot judged from the replay: ") + why);
        Judge(kind, shot, nullptr);
    });
}

void CTableShots::Judge(Shot kind, const referee::JudgedShot& j, const gamerecord::Report* report) {
    const referee::Verdict& v = j.verdict;
    ++m_nShots;
    const int limit = m_table.Config().maxShotsPerGame;
    // A limit of 0 or less means no limit. For example, with a limit of 60, the 60th judged shot
    // decides the game by ShotLimitWinner even when the verdict would let play go on.
    const bool limitReached = limit > 0 && m_nShots >= limit;
    const bool goesOn = !v.GameOver() && !v.rerack && !limitReached;
    // The verdict of a shot in play has no room for the groups, and a
    // newcomer's table can only be rebuilt with everybody's: then every desk
    // rebuilds from the position message after the verdict. The verdict
    // itself takes input from everybody, so that no strike can be made from
    // the table before the rebuilt one; the position message hands on the
    // turn.
    const bool rebuild =
        goesOn && ((v.groupsDecided && kind == Shot::Play) || m_listener.NewcomersWaiting());
    const gamerecord::Verdict sent =
        SendVerdict(kind, v, j.judged.balls, rebuild ? desk::DeskStatus::NoInput : v.nextStatus);
    LogVerdict(kind, v);
    RecordShot(kind, v, report, sent);

    // The checks run in this order: a decided game comes first, then a re-rack, then the shot
    // limit.
    if (v.GameOver()) {
        m_listener.GameDecided(v.winner, QStringLiteral("the black"));
        return;
    }
    if (v.rerack) {
        m_table.Recorder().EndHand(referee::kNoSeat, QStringLiteral("the black on the break"),
                                   std::nullopt);
        m_listener.Rerack(v.shooter);
        return;
    }
    if (limitReached) {
        m_listener.GameDecided(ShotLimitWinner(), QStringLiteral("shot limit"));
        return;
    }
    // The stage is set before ResyncAll, because the position message that goes out then is built
    // from the current stage.
    m_table.SetStage(v.nextStatus == desk::DeskStatus::BallInHand ? Stage::BallInHand : Stage::Aim);
    if (rebuild)
        m_listener.ResyncAll();
    // The turn clock starts for whoever ToPlay now names.
    ArmTurnTimer();
}

gamerecord::Verdict CTableShots::SendVerdict(Shot kind, const referee::Verdict& v,
                                             const desk::SphereRecords& balls, int16_t status) {
    // iserror is 1 on a foul and 0 otherwise. The seat in the message is the one HandedTo picks
    // from the verdict.
    const int16_t error = v.IsFoul() ? 1 : 0;
    const auto next = static_cast<uint16_t>(referee::HandedTo(v));
    // Only the break verdict carries the solids and stripes seats.
    if (kind == Shot::Break) {
        CCrash_End_InStart_Server m;
        m.m_Sphere = balls;
        m.m_nSeatNo = next;
        m.gan_num = static_cast<int16_t>(v.chances);
        m.m_nSeatNo_Mono = SolidsSeatWire();
        m.m_nSeatNo_Hua = StripesSeatWire();
        m.m_nStatus = status;
        m.iserror = error;
        m_table.Send().ToAll(m);
        return billiards::recordmsg::VerdictOf(m);
    }
    CCrash_End_InPlay_Server m;
    m.m_Sphere = balls;
    m.m_nSeatNo = next;
    m.gan_num = static_cast<int16_t>(v.chances);
    m.m_nStatus = status;
    m.iserror = error;
    m_table.Send().ToAll(m);
    // The record repeats the groups known so far on every verdict.
    gamerecord::Verdict sent = billiards::recordmsg::VerdictOf(m);
    sent.solidsSeat = SolidsSeatWire();
    sent.stripesSeat = StripesSeatWire();
    return sent;
}

void CTableShots::RecordShot(Shot kind, const referee::Verdict& v, const gamerecord::Report* report,
                             const gamerecord::Verdict& sent) {
    gamerecord::Shot shot;
    shot.shooter = static_cast<int16_t>(v.shooter);
    shot.isBreak = kind == Shot::Break;
    shot.strike = {m_strike.arc, m_strike.speed, m_strike.x, m_strike.y, m_strike.z};
    // The begin status is rebuilt from the kind and matches what OnStrike sent. A replay judged
    // without a report leaves the report empty.
    shot.beginStatus =
        kind == Shot::Break ? desk::DeskStatus::BreakInFlight : desk::DeskStatus::InFlight;
    if (report)
        shot.report = *report;
    shot.verdict = sent;
    m_table.Recorder().Add(std::move(shot));
}

void CTableShots::LogVerdict(Shot kind, const referee::Verdict& v) const {
    QString line =
        m_table.Who(v.shooter) + (kind == Shot::Break ? QStringLiteral(" break: ")
                                                      : QStringLiteral(" shot %1: ").arg(m_nShots));
    line += v.IsFoul() ? QStringLiteral("foul (") + QString::fromUtf8(referee::FoulName(v.foul)) +
                             QLatin1Char(')')
                       : QStringLiteral("fair");
    if (v.GameOver())
        line += QStringLiteral(", game won by seat %1").arg(v.winner);
    else if (v.rerack)
        line += QStringLiteral(", black on the break: re-rack");
    else
        line += QStringLiteral(", seat %1 to play with %2 chance(s), status %3")
                    .arg(v.nextSeat)
                    .arg(v.chances)
                    .arg(v.nextStatus);
    if (v.groupsDecided)
        line += QStringLiteral(", seat %1 takes the solids").arg(v.solidsSeat);
    m_table.Log(line);
}

// For example, with 3 balls left against 5, seat 0 wins. With 4 against 4 and fouls 2 against 1,
// seat 1 wins. If everything ties and seat 0 broke, seat 1 wins.
int CTableShots::ShotLimitWinner() const {
    // Fewer own balls left wins; then fewer fouls; then the player who did
    // not break, who had the harder start.
    const int left0 = Referee().BallsLeft(0);
    const int left1 = Referee().BallsLeft(1);
    if (left0 != left1)
        return left0 < left1 ? 0 : 1;
    const int fouls0 = Referee().Fouls(0);
    const int fouls1 = Referee().Fouls(1);
    if (fouls0 != fouls1)
        return fouls0 < fouls1 ? 0 : 1;
    return 1 - Referee().Breaker();
}

// ---- ball in hand ------------------------------------------------------------------

void CTableShots::OnMoving(int seat, const CBall_Moving& m) {
    if (seat != ToPlay() || m_table.CurrentStage() != Stage::BallInHand)
        return;
    CBall_Moving relay = m;
    relay.m_nSeatNo = static_cast<uint16_t>(seat);
    // Every desk except the mover's gets the relay; nothing goes into the record until the ball is
    // placed.
    m_table.Send().ToAllBut(m_table.Roster().Link(seat), relay);
}

void CTableShots::OnMoved(int seat, const CBall_Moved& m) {
    if (seat != ToPlay() || m_table.CurrentStage() != Stage::BallInHand)
        return;
    const referee::CheckResult check = m_judge.PlaceCueBall({m.x, m.y});
    if (!check.Ok()) {
        // The desk only offers legal spots; the placer tries again from the
        // position repeated to everybody.
        m_table.Log(m_table.Who(seat) +
                    QStringLiteral(" placed the cue ball illegally (ball %1)").arg(check.ball));
        // The stage stays BallInHand, and the turn timer is not re-armed here.
        m_listener.ResyncAll();
        return;
    }
    // The placement is recorded and the stage becomes Aim before the relay, which reaches the
    // placer too, carrying the Aiming status. The placer then gets a fresh turn clock.
    m_table.Recorder().Add(gamerecord::Placement{static_cast<int16_t>(seat), m.x, m.y, m.z});
    m_table.SetStage(Stage::Aim);
    CBall_Moved relay = m;
    relay.m_nSeatNo = static_cast<uint16_t>(seat);
    relay.m_nStatus = desk::DeskStatus::Aiming;
    m_table.Send().ToAll(relay);
    ArmTurnTimer();
}

// ---- the clocks --------------------------------------------------------------------

void CTableShots::OnTimeOut(int seat, bool placing) {
    // A time-out declared by a desk counts only from the player to move, and only in a matching
    // stage: BallInHand when placing, Break or Aim otherwise.
    if (seat != ToPlay())
        return;
    const Stage stage = m_table.CurrentStage();
    if (placing ? stage != Stage::BallInHand : (stage != Stage::Aim && stage != Stage::Break))
        return;
    ApplyTimeOut(placing, m_table.Who(seat) + QStringLiteral(" let the turn clock run out"));
}

void CTableShots::ApplyTimeOut(bool placing, const QString& why) {
    const referee::Verdict v = m_judge.TimeOut();
    // A verdict with no shooter leaves everything unchanged: nothing is sent, recorded or logged.
    if (v.shooter < 0)
        return;
    if (placing)
        m_table.Send().ToAll(timeOutMessage<CGuo_InMoving_Server>(v));
    else
        m_table.Send().ToAll(timeOutMessage<CGuo_InPlay_Server>(v));
    m_table.Recorder().Add(gamerecord::TimeOut{static_cast<int16_t>(v.shooter), placing,
                                               static_cast<uint16_t>(v.nextSeat),
                                               static_cast<int16_t>(v.chances)});
    m_table.Log(why + QStringLiteral(": foul (time out), seat %1 to play with %2 chance(s)")
                          .arg(v.nextSeat)
                          .arg(v.chances));
    // The listener hears that the turn passed before the clock restarts for the next player.
    m_listener.TurnPassed();
    ArmTurnTimer();
}

void CTableShots::ArmTurnTimer() {
    const int s = ToPlay();
    // A player who is away, or a table with nobody to move, gets no turn clock.
    if (s >= 0 && m_table.Roster().Link(s))
        m_table.Timers().SetTimer(CTableCodes::kTurnTimer, m_table.Limits().turnMs);
    else
        m_table.Timers().KillTimer(CTableCodes::kTurnTimer);
}

void CTableShots::StopClocks() {
    m_table.Timers().KillTimer(CTableCodes::kTurnTimer);
    m_table.Timers().KillTimer(CTableCodes::kFlightTimer);
}

// The stage decides which time-out is applied; in the flight stages and any other stage the timer
// does nothing.
void CTableShots::OnTurnTimer() {
    const Stage stage = m_table.CurrentStage();
    if (stage == Stage::Break || stage == Stage::Aim)
        ApplyTimeOut(false, QStringLiteral("turn limit"));
    else if (stage == Stage::BallInHand)
        ApplyTimeOut(true, QStringLiteral("turn limit"));
}

void CTableShots::OnFlightTimer() {
    // This fires when no report came within the flight limit. It does nothing when a replay is
    // already running or the shot is no longer in flight.
    if (m_table.ShotInFlight() && !m_bJudging)
        JudgeWithReplay(QStringLiteral("no report within the flight limit"));
}

} // namespace server
