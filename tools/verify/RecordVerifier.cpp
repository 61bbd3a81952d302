/*
 * Replays a saved game record hand by hand through a fresh rack judge and the given shot engine.
 * It compares each recorded shot, placement, time-out and rebuild with what the rules and the
 * replay give. VerifyRecord makes one CHandCheck per hand; Run starts the rack, visits the events
 * in their recorded order and ends with CheckEnd. Each shot adds one line to the Outcome; the
 * other events add one only when they disagree. After each shot the judge goes on from the balls
 * the verdict sent, so a wrong verdict is counted once, not again in every later shot.
 */
#include "tools/verify/RecordVerifier.h"

#include "game/protocol/SeatNumbers.h"
#include "game/referee/CRackJudge.h"
#include "desk/model/Balls.h"
#include "desk/records/DeskStatus.h"

#include <cstring>
#include <type_traits>

namespace verify {

namespace {

// A ball as the players know it: by the number on it.
std::string BallName(int index) {
    // The name comes from desk::ballNumber of the index, and number 0 reads as the cue ball.
    const int number = desk::ballNumber(index);
    return number == 0 ? "the cue ball" : "ball " + std::to_string(number);
}

// `before` and the ball a check names, or nothing when it names none.
std::string BallConcerned(const char* before, int index) {
    // An index outside 0 to kBallCount−1, such as a negative one, yields an empty string, so the
    // caller's text gets no ball clause at all.
    return index >= 0 && index < desk::kBallCount ? before + BallName(index) : std::string();
}

using gamerecord::Event;
using gamerecord::Hand;

std::string SeatName(int wire) {
    // kNoSeatWire reads as nobody; any other wire value is printed as a seat number as it stands.
    return wire == protocol::kNoSeatWire ? std::string("nobody") : "seat " + std::to_string(wire);
}

// The first ball whose record differs, −1 when all sixteen agree to the bit.
int FirstDifferentBall(const desk::SphereRecords& a, const desk::SphereRecords& b) {
    // Compares the raw bytes of each record, so a one-bit difference in any field counts. It walks
    // a's size, so b must hold at least as many records.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::memcmp(&a[k], &b[k], sizeof(SphereRecord)) != 0)
            return static_cast<int>(k);
    return -1;
}

// A report that stands may still not follow from the strike: the server lets
// it stand (a desk of another size may step a shot a little differently), the
// verifier names it.
std::string ReportDifference(const desk::SphereRecords& report, const desk::SphereRecords& replay) {
    // Puts one ball at a time into otherwise zeroed sets, so SameOutcome weighs that ball alone,
    // and names the first ball that disagrees. If no single ball disagrees, the generic message is
    // returned.
    for (std::size_t k = 0; k < report.size(); ++k) {
        desk::SphereRecords a{}, b{};
        a[k] = report[k];
        b[k] = replay[k];
        if (!referee::SameOutcome(a, b))
            return BallName(int(k)) + " of the report differs from the replay";
    }
    return "the report's judging values differ from the replay";
}

// One hand replayed event by event.
class CHandCheck {
public:
    CHandCheck(const gamerecord::GameRecord& record, desk::CShotEngine& engine, Outcome& out,
               int handNo)
        : m_engine(engine), m_out(out), m_nHand(handNo),
          // A program keeps no report of the other player's shots, and his
          // desk may have stepped them a little differently: a verdict
          // without a report is held to the replay's outcome, not its bits.
          m_bStrict(record.recorder != "program") {}

    // Events are numbered from 1 in recorded order. std::visit picks the Check overload for the
    // event's type, so each kind of event gets its own checks.
    void Run(const Hand& hand) {
        m_judge.StartRack(hand.breaker, hand.rack);
        for (std::size_t i = 0; i < hand.events.size(); ++i)
            std::visit([this, i](const auto& e) { Check(e, static_cast<int>(i) + 1); },
                       hand.events[i]);
        CheckEnd(hand);
    }

private:
    // Every call adds exactly one line. With no problems the text ends in "ok". Otherwise it ends
    // in "MISMATCH: " and the problems joined by "; ", and mismatches goes up by one however many
    // problems there are. For example, two problems a and b give "…: MISMATCH: a; b" and one more
    // mismatch.
    void Emit(const std::string& where, const std::vector<std::string>& problems) {
        Line line;
        line.mismatch = !problems.empty();
        line.text = where + ": ";
        if (problems.empty()) {
            line.text += "ok";
        } else {
            line.text += "MISMATCH: ";
            for (std::size_t i = 0; i < problems.size(); ++i)
                line.text += (i ? "; " : "") + problems[i];
            ++m_out.mismatches;
        }
        m_out.lines.push_back(std::move(line));
    }
    std::string EventName(const char* kind, int eventNo, int seat) const {
        return "hand " + std::to_string(m_nHand) + " " + kind + " (event " +
               std::to_string(eventNo) + ", seat " + std::to_string(seat) + ")";
    }

    // The turn and phase are read before the shot is judged. A wrong shooter or phase only adds a
    // problem; the shot is still judged and counted.
    void Check(const gamerecord::Shot& shot, int /*eventNo*/) {
        ++m_nShot;
        ++m_out.shots;
        std::vector<std::string> problems;
        const int toPlay = m_judge.ToPlay();
        const auto phase = m_judge.Referee().CurrentPhase();
        using Phase = referee::CEightBallReferee::Phase;
        if (shot.shooter != toPlay)
            problems.push_back("seat " + std::to_string(toPlay) + " was to play");
        if (phase != (shot.isBreak ? Phase::Break : Phase::Aim))
            problems.push_back(shot.isBreak ? "no break was due" : "no shot in play was due");

        // The record's report, if any, is converted for the referee; without one the judge works
        // from the replay alone.
        std::optional<referee::ReportedShot> report;
        if (shot.report)
            report = referee::ReportedOf(*shot.report, shot.isBreak);
        const referee::JudgedShot j = m_judge.Judge(
            m_engine, shot.isBreak, {shot.strike.arc, shot.strike.speed, shot.strike.z},
            report ? &*report : nullptr);
        // A replaced report failed the judge's check, so its problem and ball are named. A report
        // that passed but is not bit-identical to the replay gets only the per-ball difference.
        if (report && j.judged.Replaced())
            problems.push_back(std::string("the report is impossible (") +
                               referee::ReportProblemName(j.judged.check.problem) +
                               BallConcerned(", ", j.judged.check.ball) + ")");
        else if (report && !j.judged.identical)
            problems.push_back(ReportDifference(report->balls, j.judged.replay));
        // reportStands picks whether the message names the report or the replay as the source the
        // verdict's balls are held to.
        CheckBalls(shot, report.has_value() && !j.judged.Replaced(), j.judged, problems);
        CheckVerdict(shot.verdict, j.verdict, problems);
        // Keeps the rules' latest verdict so that CheckEnd can tell how the hand ended.
        m_last = j.verdict;
        // The desks go on from what they were sent; so does the check, so
        // that one wrong verdict is reported once.
        m_judge.ContinueAfterShot(shot.verdict.balls);
        Emit("hand " + std::to_string(m_nHand) + " shot " + std::to_string(m_nShot) + " (seat " +
                 std::to_string(shot.shooter) + ")",
             problems);
    }

    void CheckBalls(const gamerecord::Shot& shot, bool reportStands,
                    const referee::JudgedReport& judged, std::vector<std::string>& problems) const {
        const char* source = reportStands ? "the report" : "the replay";
        // Only a shot with no report, in a record made by a program, needs just the same outcome.
        // Otherwise, or when the outcomes differ, the first ball that differs bitwise is named.
        const bool lenient = !shot.report && !m_bStrict;
        if (lenient && referee::SameOutcome(shot.verdict.balls, judged.balls))
            return;
        const int ball = FirstDifferentBall(shot.verdict.balls, judged.balls);
        if (ball >= 0)
            problems.push_back(BallName(ball) + " of the verdict differs from " + source);
    }

    void CheckVerdict(const gamerecord::Verdict& sent, const referee::Verdict& v,
                      std::vector<std::string>& problems) const {
        // A negative shooter means the rules took no shot, so there is nothing to compare the
        // other fields with.
        if (v.shooter < 0) {
            problems.push_back("the rules took no shot here");
            return;
        }
        // The expected seat comes from HandedTo on the rules' verdict, cast to the 16-bit form the
        // record keeps.
        const auto next = static_cast<uint16_t>(referee::HandedTo(v));
        if (sent.nextSeat != next)
            problems.push_back("the verdict hands the table to " + SeatName(sent.nextSeat) +
                               ", the rules to " + SeatName(next));
        if (sent.chances != v.chances)
            problems.push_back("the verdict gives " + std::to_string(sent.chances) +
                               " chance(s), the rules " + std::to_string(v.chances));
        // Only whether the shot is a foul is compared, not which foul; any nonzero sent.foul
        // counts as a foul.
        if ((sent.foul != 0) != v.IsFoul())
            problems.push_back(std::string("the verdict calls the shot ") +
                               (sent.foul ? "a foul" : "fair") + ", the rules " +
                               (v.IsFoul()
                                    ? std::string("a foul (") + referee::FoulName(v.foul) + ")"
                                    : std::string("fair")));
        // Both group seats go through SeatToWire, so they are compared in the same wire form the
        // verdict records.
        const uint16_t solids = protocol::SeatToWire(m_judge.Referee().SolidsSeat());
        const uint16_t stripes = protocol::SeatToWire(m_judge.Referee().StripesSeat());
        if (sent.solidsSeat != solids || sent.stripesSeat != stripes)
            problems.push_back("the verdict gives the solids to " + SeatName(sent.solidsSeat) +
                               " and the stripes to " + SeatName(sent.stripesSeat) +
                               ", the rules to " + SeatName(solids) + " and " + SeatName(stripes));
        // A verdict that rebuilds every table hands on no input; the
        // position message after it hands on the turn.
        if (sent.status != v.nextStatus && sent.status != desk::DeskStatus::NoInput)
            problems.push_back("the verdict hands on desk status " + std::to_string(sent.status) +
                               ", the rules " + std::to_string(v.nextStatus));
    }

    // The seat and the phase are checked, and the judge is still asked to place the cue ball
    // either way. A line is emitted only when something is wrong.
    void Check(const gamerecord::Placement& p, int eventNo) {
        std::vector<std::string> problems;
        if (p.seat != m_judge.ToPlay())
            problems.push_back("seat " + std::to_string(m_judge.ToPlay()) + " was to play");
        if (m_judge.Referee().CurrentPhase() != referee::CEightBallReferee::Phase::BallInHand)
            problems.push_back("no ball in hand was due");
        const referee::CheckResult check = m_judge.PlaceCueBall({p.x, p.y});
        // The ball clause opens with " (" and closes only when a ball is named, so a check that
        // names no ball adds no brackets.
        if (!check.Ok())
            problems.push_back("the placement is illegal" + BallConcerned(" (", check.ball) +
                               (check.ball >= 0 ? ")" : ""));
        if (!problems.empty())
            Emit(EventName("placement", eventNo, p.seat), problems);
    }

    void Check(const gamerecord::TimeOut& t, int eventNo) {
        std::vector<std::string> problems;
        if (t.seat != m_judge.ToPlay())
            problems.push_back("seat " + std::to_string(m_judge.ToPlay()) + " was to play");
        // The time-out is applied whatever the seat check found. Its verdict becomes m_last, so a
        // time-out can be what CheckEnd judges the hand by.
        const referee::Verdict v = m_judge.TimeOut();
        m_last = v;
        if (v.shooter < 0) {
            problems.push_back("the rules took no time-out here");
        } else {
            // Here the rules' nextSeat is compared directly, cast to 16 bits, not through HandedTo
            // as for a shot.
            if (t.nextSeat != static_cast<uint16_t>(v.nextSeat))
                problems.push_back("the time-out hands the table to " + SeatName(t.nextSeat) +
                                   ", the rules to " + SeatName(v.nextSeat));
            if (t.chances != v.chances)
                problems.push_back("the time-out gives " + std::to_string(t.chances) +
                                   " chance(s), the rules " + std::to_string(v.chances));
        }
        if (!problems.empty())
            Emit(EventName("time-out", eventNo, t.seat), problems);
    }

    void Check(const gamerecord::Rebuild& r, int eventNo) {
        std::vector<std::string> problems;
        // The rebuilt table must match the judge's display records byte for byte. It must also
        // hand the turn to the seat the rules have to play.
        const int ball = FirstDifferentBall(r.balls, m_judge.Position().DisplayRecords());
        if (ball >= 0)
            problems.push_back(BallName(ball) + " of the rebuilt table differs from the position");
        if (r.nextSeat != static_cast<uint16_t>(m_judge.ToPlay()))
            problems.push_back("the rebuilt table hands the turn to " + SeatName(r.nextSeat) +
                               ", the rules to seat " + std::to_string(m_judge.ToPlay()));
        // TableRebuilt comes after the comparisons, which read the judge as it stood before the
        // rebuild.
        m_judge.TableRebuilt();
        if (!problems.empty())
            Emit(EventName("rebuild", eventNo, r.nextSeat), problems);
    }

    // The rules decide a hand only by the black (or re-rack it); a hand ended
    // otherwise (a player left, the shot limit) is not theirs to check.
    void CheckEnd(const Hand& hand) {
        // Adds no line when no verdict was seen, or when the last one neither ended the game nor
        // re-racked. Otherwise the hand's winner must match, with −1 standing for a re-rack. For
        // example, a last verdict that re-racks against a hand.winner of 0 gives "the hand records
        // seat 0 as the winner, the rules a re-rack".
        if (!m_last || (!m_last->GameOver() && !m_last->rerack))
            return;
        const int winner = m_last->GameOver() ? m_last->winner : -1;
        if (hand.winner != winner)
            Emit("hand " + std::to_string(m_nHand),
                 {"the hand records " +
                  std::string(hand.winner < 0
                                  ? "no winner"
                                  : "seat " + std::to_string(hand.winner) + " as the winner") +
                  ", the rules " +
                  (winner < 0 ? std::string("a re-rack") : "seat " + std::to_string(winner))});
    }

    // Each hand gets its own judge, so no rules state carries over between hands. The engine and
    // the outcome are shared across every hand of the record.
    referee::CRackJudge m_judge;
    desk::CShotEngine& m_engine;
    Outcome& m_out;
    int m_nHand;
    bool m_bStrict;
    int m_nShot = 0;
    std::optional<referee::Verdict> m_last;
};

} // namespace

// Hands are numbered from 1. A record with no hands yields an Outcome with zero hands and no
// lines.
Outcome VerifyRecord(const gamerecord::GameRecord& record, desk::CShotEngine& engine) {
    Outcome out;
    for (std::size_t h = 0; h < record.hands.size(); ++h) {
        ++out.hands;
        CHandCheck(record, engine, out, static_cast<int>(h) + 1).Run(record.hands[h]);
    }
    return out;
}

} // namespace verify
