/*
 * Converts the billiards verdict, report and score messages into gamerecord values, and turns
 * verdicts and scores back into server messages. The two verdict messages share five fields,
 * handled by commonVerdict and commonMessage. Only the break verdict also carries the solids and
 * stripes seats. Score lists move their five two-seat arrays through eachPair in both directions.
 */
#include "game/protocol/RecordMessages.h"

namespace billiards::recordmsg {

using namespace protocol;
namespace gr = gamerecord;

namespace {

// The fields both verdict messages share, either way.
template <class M> gr::Verdict commonVerdict(const M& m) {
    gr::Verdict v;
    v.balls = m.m_Sphere;
    v.nextSeat = m.m_nSeatNo;
    v.chances = m.gan_num;
    v.status = m.m_nStatus;
    // Any nonzero iserror becomes 1, so an iserror of 5 read here and written back by
    // commonMessage comes out as 1.
    v.foul = m.iserror != 0 ? 1 : 0;
    return v;
}

template <class M> M commonMessage(const gr::Verdict& v) {
    M m;
    m.m_Sphere = v.balls;
    m.m_nSeatNo = v.nextSeat;
    m.gan_num = v.chances;
    m.m_nStatus = v.status;
    m.iserror = v.foul;
    return m;
}

// The five pairs of values, seat 0 and seat 1, in the message's order.
template <class S, class M> void eachPair(S& scores, M& m, auto copy) {
    // One routine serves both directions: copy always receives the scores array first and the
    // message array second, and the lambda decides which of the two it writes.
    copy(scores.score, m.m_nScore);
    copy(scores.totalScore, m.m_nTotalScore);
    copy(scores.win, m.m_nWin);
    copy(scores.lose, m.m_nLose);
    copy(scores.equal, m.m_nEqual);
}

} // namespace

gr::Verdict VerdictOf(const CCrash_End_InStart_Server& m) {
    gr::Verdict v = commonVerdict(m);
    v.solidsSeat = m.m_nSeatNo_Mono;
    v.stripesSeat = m.m_nSeatNo_Hua;
    return v;
}

gr::Verdict VerdictOf(const CCrash_End_InPlay_Server& m) {
    // The play verdict has no solids or stripes seats, so those keep Verdict's initial values.
    return commonVerdict(m);
}

CCrash_End_InStart_Server BreakVerdictMessage(const gr::Verdict& v) {
    auto m = commonMessage<CCrash_End_InStart_Server>(v);
    m.m_nSeatNo_Mono = v.solidsSeat;
    m.m_nSeatNo_Hua = v.stripesSeat;
    return m;
}

CCrash_End_InPlay_Server VerdictMessage(const gr::Verdict& v) {
    return commonMessage<CCrash_End_InPlay_Server>(v);
}

// Each report message fills only its own fields; the rest of the Report keeps its initial values.
gr::Report ReportOf(const CCrash_End_InStart& m) {
    gr::Report r;
    r.balls = m.m_Sphere;
    r.firstPocketed = m.m_nFirst_Gone;
    r.cushionBalls = m.m_nNum_TouchDesk;
    return r;
}

gr::Report ReportOf(const CCrash_End_InPlay& m) {
    gr::Report r;
    r.balls = m.m_Sphere;
    r.touchedNothing = m.m_bIsTouch_Nothing;
    r.touchedMyself = m.m_bIsTouch_MySelf;
    r.noCushion = m.m_bIsTouch_No_Desk;
    return r;
}

gr::Scores ScoresOf(const CScore_List_Server& m) {
    gr::Scores s;
    s.winner = m.m_nWinner;
    eachPair(s, m, [](int32_t(&to)[2], const int32_t(&from)[2]) {
        to[0] = from[0];
        to[1] = from[1];
    });
    return s;
}

CScore_List_Server ScoreListMessage(const gr::Scores& s) {
    CScore_List_Server m;
    m.m_nWinner = s.winner;
    eachPair(s, m, [](const int32_t(&from)[2], int32_t(&to)[2]) {
        to[0] = from[0];
        to[1] = from[1];
    });
    return m;
}

} // namespace billiards::recordmsg
