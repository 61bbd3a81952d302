#include "billiards/table/CRecordReplay.h"

#include "billiards/table/CBilliardImp.h"
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/RecordMessages.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

#include <algorithm>

namespace billiards {

using namespace protocol;
namespace DS = desk::DeskStatus;
namespace gr = gamerecord;

namespace {
template <class> inline constexpr bool kAlwaysFalse = false;
} // namespace

// The position the record holds last at or before a step, and what came
// after it that does not move the object balls.
struct CRecordReplay::Position {
    const desk::SphereRecords* balls = nullptr; // null: the rack
    const gr::Shot* shot = nullptr;             // when the balls are this shot's verdict
    uint16_t nextSeat = 0;
    int16_t chances = 1;
    int16_t status = DS::BreakAiming;
    // The groups as the desks were told them: by a break's verdict or a
    // rebuilt table. A verdict in play names them too, but the desks learn
    // groups decided in play only from the rebuilt table that follows.
    uint16_t solidsSeat = kNoSeatWire;
    uint16_t stripesSeat = kNoSeatWire;
    uint16_t knownSolids = kNoSeatWire;
    uint16_t knownStripes = kNoSeatWire;
    std::size_t after = 0; // the events from here to the step are replayed on top
};

namespace {

using Position = CRecordReplay::Position;

Position positionAt(const gr::Hand& hand, std::size_t step) {
    Position p;
    p.nextSeat = hand.breaker;
    for (std::size_t i = 0; i < step; ++i) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, gr::Shot>) {
                    p.balls = &e.verdict.balls;
                    p.shot = &e;
                    p.nextSeat = e.verdict.nextSeat;
                    p.chances = e.verdict.chances;
                    p.status = e.verdict.status;
                    p.knownSolids = e.verdict.solidsSeat;
                    p.knownStripes = e.verdict.stripesSeat;
                    if (e.isBreak) {
                        p.solidsSeat = p.knownSolids;
                        p.stripesSeat = p.knownStripes;
                    }
                    p.after = i + 1;
                } else if constexpr (std::is_same_v<E, gr::Rebuild>) {
                    p.balls = &e.balls;
                    p.shot = nullptr;
                    p.nextSeat = e.nextSeat;
                    p.solidsSeat = p.knownSolids;
                    p.stripesSeat = p.knownStripes;
                    p.after = i + 1;
                } else if constexpr (std::is_same_v<E, gr::Placement>) {
                    p.status = DS::Aiming;
                } else if constexpr (std::is_same_v<E, gr::TimeOut>) {
                    p.nextSeat = e.nextSeat;
                    p.chances = e.chances;
                }
            },
            hand.events[i]);
    }
    return p;
}

template <class M>
void fillHead(M& m, const desk::SphereRecords& balls, uint16_t next, const int16_t (&score)[2]) {
    m.m_Sphere = balls;
    m.m_nNext = next;
    m.m_nScore[0] = score[0];
    m.m_nScore[1] = score[1];
}

} // namespace

CRecordReplay::CRecordReplay(CBilliardImp& table, const gr::GameRecord& record)
    : m_table(table), m_pDesk(table.Desk()), m_record(record) {}

// ---- the table's persons --------------------------------------------------------

void CRecordReplay::SeatPlayers() {
    // The recorded players take their seats beside whoever the hall listed
    // (records already listed stay where they are: the window holds them).
    // Without an own player the desk is seen from the recording seat.
    CTableSettings& settings = m_table.Settings();
    // Whoever the hall seated watches: the seats belong to the record's players.
    if (!m_record.persons.empty())
        for (std::size_t i = 0; i < settings.m_Persons.size(); ++i) {
            TablePerson& listed = settings.m_Persons[i];
            const bool recorded =
                std::any_of(m_record.persons.begin(), m_record.persons.end(),
                            [&](const gr::Person& p) { return p.id == listed.id; });
            if (!recorded && listed.status != PersonState::Watcher)
                listed.status = PersonState::Watcher;
        }
    const int16_t own = m_record.ownSeat >= 0 && m_record.ownSeat < 2 ? m_record.ownSeat : 0;
    for (const gr::Person& person : m_record.persons) {
        TablePerson p;
        p.id = person.id;
        platform::gbk::copyToField(p.username, person.userName);
        platform::gbk::copyToField(p.nickname, person.nickName);
        p.seatno = person.seat;
        p.deskno = settings.m_nDeskNo;
        // Anybody but a watcher played: the desk finds players at their seats.
        const bool watcher = person.status == PersonState::Watcher;
        p.status = watcher ? PersonState::Watcher : PersonState::AtSeat;
        TablePerson* added = settings.m_Persons.AddRecord(p);
        if (added && !settings.m_Me && person.seat == own && !watcher)
            settings.m_Me = added;
    }
    // A viewer the hall named watches from the recording seat.
    if (settings.m_Me && settings.m_Me->status == PersonState::Watcher)
        settings.m_Me->seatno = own;
    if (settings.m_nSeatNum < 2)
        settings.m_nSeatNum = 2;
    m_table.PersonInfo(0);
    m_table.PersonInfo(1);
}

void CRecordReplay::StartHand(std::size_t hand) {
    // Every game of the live table began with the game-start message.
    m_table.ReplayMessage(CGame_Start_Server{});
    ShowRack(hand);
}

void CRecordReplay::BeginShot(const gr::Shot& shot) {
    const int16_t flight = shot.isBreak ? DS::BreakInFlight : DS::InFlight;
    const auto begin = [&](auto m) {
        m.m_nSeatNo = uint16_t(shot.shooter);
        m.arc = shot.strike.arc;
        m.speed = shot.strike.speed;
        m.x = shot.strike.x;
        m.y = shot.strike.y;
        m.z = shot.strike.z;
        m.m_nStatus = shot.beginStatus >= 0 ? shot.beginStatus : flight;
        m_table.ReplayMessage(m);
    };
    if (shot.isBreak)
        begin(CCrash_Begin_InStart{});
    else
        begin(CCrash_Begin_InPlay{});
}

// ---- the desk ------------------------------------------------------------------------

void CRecordReplay::ApplyLive(std::size_t handIndex, std::size_t index) {
    const gr::Hand& hand = m_record.hands[handIndex];
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, gr::Shot>) {
                ReplayVerdict(e);
                if (m_positionShown)
                    m_positionShown(index + 1, e.verdict.balls);
            } else if constexpr (std::is_same_v<E, gr::Placement>) {
                CBall_Moved m;
                m.m_nSeatNo = uint16_t(e.seat);
                m.x = e.x;
                m.y = e.y;
                m.z = e.z;
                m.m_nStatus = DS::Aiming;
                m_table.ReplayMessage(m);
            } else if constexpr (std::is_same_v<E, gr::TimeOut>) {
                if (e.placing) {
                    CGuo_InMoving_Server m;
                    m.m_nSeatNo = uint16_t(e.seat);
                    m.m_nSeatNo_Next = e.nextSeat;
                    m.num = e.chances;
                    m_table.ReplayMessage(m);
                } else {
                    CGuo_InPlay_Server m;
                    m.m_nSeatNo = uint16_t(e.seat);
                    m.m_nSeatNo_Next = e.nextSeat;
                    m.num = e.chances;
                    m_table.ReplayMessage(m);
                }
            } else if constexpr (std::is_same_v<E, gr::Rebuild>) {
                // A rebuilt table in the live game: the position message the
                // desks got, with the turn as it stood.
                ShowPosition(handIndex, positionAt(hand, index + 1));
            } else {
                static_assert(kAlwaysFalse<E>);
            }
        },
        hand.events[index]);
}

void CRecordReplay::ShowRack(std::size_t index) {
    const gr::Hand& hand = m_record.hands[index];
    COneHand_Start_Server m;
    m.m_Sphere = hand.rack;
    m.m_nSeatNo = hand.breaker;
    m_table.ReplayMessage(m);
}

void CRecordReplay::ReplayVerdict(const gr::Shot& shot) {
    if (shot.isBreak)
        m_table.ReplayMessage(recordmsg::BreakVerdictMessage(shot.verdict));
    else
        m_table.ReplayMessage(recordmsg::VerdictMessage(shot.verdict));
}

void CRecordReplay::ShowScores(std::size_t handIndex) {
    const gr::Hand& hand = m_record.hands[handIndex];
    if (!hand.scores)
        return;
    m_table.ReplayMessage(recordmsg::ScoreListMessage(*hand.scores));
    // The live desk clears its table for the next game with the scores; a
    // review stays on the hand's last position under them: its last verdict
    // once more, and what came after it, with nobody's turn running.
    const Position p = positionAt(hand, hand.events.size());
    if (!p.shot)
        return;
    ReplayVerdict(*p.shot);
    for (std::size_t i = p.after; i < hand.events.size(); ++i)
        ApplyLive(handIndex, i);
    if (m_pDesk)
        m_pDesk->ExitChoice();
}

// The position message for a position with balls: the one that matches the
// turn it hands on.
void CRecordReplay::ShowPosition(std::size_t hand, const Position& p) {
    const int16_t score[2] = {WinsBefore(hand, 0), WinsBefore(hand, 1)};
    if (p.status == DS::BreakAiming) {
        CRecover_Turn_OnKai m;
        fillHead(m, *p.balls, p.nextSeat, score);
        m.num = p.chances;
        m_table.ReplayMessage(m);
    } else if (p.status == DS::BallInHand) {
        CRecover_Moving m;
        fillHead(m, *p.balls, p.nextSeat, score);
        m.m_nSeatNo_Mono = p.solidsSeat;
        m.m_nSeatNo_Hua = p.stripesSeat;
        m_table.ReplayMessage(m);
    } else {
        CRecover_Turn_OnPlay m;
        fillHead(m, *p.balls, p.nextSeat, score);
        m.num = p.chances;
        m.m_nSeatNo_Mono = p.solidsSeat;
        m.m_nSeatNo_Hua = p.stripesSeat;
        m_table.ReplayMessage(m);
    }
}

int16_t CRecordReplay::WinsBefore(std::size_t hand, int seat) const {
    int16_t wins = 0;
    for (std::size_t i = 0; i < hand && i < m_record.hands.size(); ++i)
        if (m_record.hands[i].scores && m_record.hands[i].scores->winner == seat)
            ++wins;
    return wins;
}

// The desk anew: a game with nobody's group and the scores the finished
// hands gave, then the last ball position the record holds, then what
// happened since.
void CRecordReplay::Rebuild(std::size_t handIndex, std::size_t step) {
    const gr::Hand& hand = m_record.hands[handIndex];
    m_table.ReplayMessage(CGame_Start_Server{});
    CRecover_Idle idle;
    idle.m_nScore[0] = WinsBefore(handIndex, 0);
    idle.m_nScore[1] = WinsBefore(handIndex, 1);
    m_table.ReplayMessage(idle);

    const Position p = positionAt(hand, step);
    if (p.balls)
        ShowPosition(handIndex, p);
    else
        ShowRack(handIndex);
    // The verdict once more over the rebuilt table: the desk places the balls
    // from a verdict as it did in the straight replay (a rebuilt table puts a
    // cue ball pocketed by the shot back on the table, ready for the hand).
    if (p.shot)
        ApplyLive(handIndex, p.after - 1);
    else if (p.balls && m_positionShown)
        m_positionShown(p.after, *p.balls);
    for (std::size_t i = p.after; i < step; ++i)
        ApplyLive(handIndex, i);
    if (step == hand.events.size())
        ShowScores(handIndex);
}

} // namespace billiards