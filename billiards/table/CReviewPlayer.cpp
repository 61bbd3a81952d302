#include "billiards/table/CReviewPlayer.h"

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/RecordMessages.h"
#include "game/protocol/TableCodes.h"
#include "billiards/table/CBilliardImp.h"
#include "billiards/table/ReviewTexts.h"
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
struct CReviewPlayer::Position {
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

using Position = CReviewPlayer::Position;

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

CReviewPlayer::CReviewPlayer(CBilliardImp& table, gr::GameRecord record)
    : m_table(table), m_pDesk(table.Desk()), m_record(std::move(record)) {
    if (m_pDesk)
        m_pDesk->Advise(this);
}

CReviewPlayer::~CReviewPlayer() {
    if (m_pDesk)
        m_pDesk->Unadvise(this);
}

void CReviewPlayer::SetListing(IReviewListing* listing) {
    m_pListing = listing;
    Publish();
}

// ---- the table's persons --------------------------------------------------------

void CReviewPlayer::Start() {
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
    JumpTo(0, 0);
}

// ---- the cursor --------------------------------------------------------------------

const gr::Hand* CReviewPlayer::CurrentHand() const {
    return m_nHand < m_record.hands.size() ? &m_record.hands[m_nHand] : nullptr;
}

std::size_t CReviewPlayer::StepCount() const {
    const gr::Hand* hand = CurrentHand();
    return hand ? hand->events.size() : 0;
}

bool CReviewPlayer::AtEnd() const {
    return m_record.hands.empty() ||
           (m_nHand + 1 >= m_record.hands.size() && m_nStep >= StepCount());
}

void CReviewPlayer::Next() {
    if (m_bAnimating) {
        FinishAnimation();
        return;
    }
    const gr::Hand* hand = CurrentHand();
    if (!hand)
        return;
    if (m_nStep >= hand->events.size()) {
        if (m_nHand + 1 >= m_record.hands.size()) {
            SetPlaying(false);
            return;
        }
        ++m_nHand;
        m_nStep = 0;
        // Every game of the live table began with the game-start message.
        m_table.ReplayMessage(CGame_Start_Server{});
        ShowRack(m_nHand);
        Arrived();
        return;
    }
    const gr::Event& event = hand->events[m_nStep];
    if (const auto* shot = std::get_if<gr::Shot>(&event)) {
        const int16_t flight = shot->isBreak ? DS::BreakInFlight : DS::InFlight;
        const auto begin = [&](auto m) {
            m.m_nSeatNo = uint16_t(shot->shooter);
            m.arc = shot->strike.arc;
            m.speed = shot->strike.speed;
            m.x = shot->strike.x;
            m.y = shot->strike.y;
            m.z = shot->strike.z;
            m.m_nStatus = shot->beginStatus >= 0 ? shot->beginStatus : flight;
            m_table.ReplayMessage(m);
        };
        m_bAnimating = true;
        Publish();
        if (shot->isBreak)
            begin(CCrash_Begin_InStart{});
        else
            begin(CCrash_Begin_InPlay{});
        // A desk that shows nothing (or already finished) is not waited for.
        if (!m_pDesk && m_bAnimating)
            FinishAnimation();
        return;
    }
    StepOn();
}

void CReviewPlayer::EndCrash() {
    if (m_bAnimating)
        FinishAnimation();
}

void CReviewPlayer::FinishAnimation() {
    m_bAnimating = false;
    const gr::Hand* hand = CurrentHand();
    if (hand && m_nStep < hand->events.size())
        StepOn();
}

void CReviewPlayer::StepOn() {
    const gr::Hand& hand = m_record.hands[m_nHand];
    ApplyLive(m_nStep);
    ++m_nStep;
    if (m_nStep == hand.events.size())
        ShowScores(hand);
    Arrived();
}

void CReviewPlayer::Previous() {
    if (m_bAnimating) {
        // Back to where the shot was struck from.
        m_bAnimating = false;
        JumpTo(m_nHand, m_nStep);
        return;
    }
    if (m_nStep > 0)
        JumpTo(m_nHand, m_nStep - 1);
    else if (m_nHand > 0)
        JumpTo(m_nHand - 1, m_record.hands[m_nHand - 1].events.size());
}

void CReviewPlayer::End() {
    if (m_record.hands.empty())
        return;
    JumpTo(m_record.hands.size() - 1, m_record.hands.back().events.size());
}

void CReviewPlayer::JumpTo(std::size_t hand, std::size_t step) {
    m_bAnimating = false;
    if (m_record.hands.empty()) {
        Publish();
        return;
    }
    m_nHand = std::min(hand, m_record.hands.size() - 1);
    m_nStep = std::min(step, m_record.hands[m_nHand].events.size());
    Rebuild();
    Arrived();
}

void CReviewPlayer::SetPlaying(bool playing) {
    if (playing && AtEnd())
        playing = false;
    if (playing == m_bPlaying)
        return;
    m_bPlaying = playing;
    Publish();
    if (m_bPlaying && !m_bAnimating)
        Next();
}

void CReviewPlayer::SetPace(int times) {
    m_nPace = times >= 4 ? 4 : times >= 2 ? 2 : 1;
    if (m_pDesk)
        m_pDesk->SetPace(int16_t(m_nPace));
    Publish();
}

void CReviewPlayer::PauseOver() {
    if (m_bPlaying && !m_bAnimating)
        Next();
}

void CReviewPlayer::Arrived() {
    if (m_bPlaying && AtEnd())
        m_bPlaying = false;
    Publish();
    if (m_bPlaying)
        ArmPause();
}

void CReviewPlayer::ArmPause() {
    if (m_armPause)
        m_armPause(kPauseMs / m_nPace);
}

void CReviewPlayer::Publish() {
    if (m_pListing && CurrentHand()) {
        m_pListing->ShowListing(review::HandTitle(m_nHand), review::StepRows(m_record, m_nHand),
                                int(m_nStep) - 1);
    }
    if (m_changed)
        m_changed();
}

// ---- the desk ------------------------------------------------------------------------

void CReviewPlayer::ApplyLive(std::size_t index) {
    const gr::Hand& hand = m_record.hands[m_nHand];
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
                ShowPosition(positionAt(hand, index + 1));
            } else {
                static_assert(kAlwaysFalse<E>);
            }
        },
        hand.events[index]);
}

void CReviewPlayer::ShowRack(std::size_t index) {
    const gr::Hand& hand = m_record.hands[index];
    COneHand_Start_Server m;
    m.m_Sphere = hand.rack;
    m.m_nSeatNo = hand.breaker;
    m_table.ReplayMessage(m);
}

void CReviewPlayer::ReplayVerdict(const gr::Shot& shot) {
    if (shot.isBreak)
        m_table.ReplayMessage(recordmsg::BreakVerdictMessage(shot.verdict));
    else
        m_table.ReplayMessage(recordmsg::VerdictMessage(shot.verdict));
}

void CReviewPlayer::ShowScores(const gr::Hand& hand) {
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
        ApplyLive(i);
    if (m_pDesk)
        m_pDesk->ExitChoice();
}

// The position message for a position with balls: the one that matches the
// turn it hands on.
void CReviewPlayer::ShowPosition(const Position& p) {
    const int16_t score[2] = {WinsBefore(m_nHand, 0), WinsBefore(m_nHand, 1)};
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

int16_t CReviewPlayer::WinsBefore(std::size_t hand, int seat) const {
    int16_t wins = 0;
    for (std::size_t i = 0; i < hand && i < m_record.hands.size(); ++i)
        if (m_record.hands[i].scores && m_record.hands[i].scores->winner == seat)
            ++wins;
    return wins;
}

// The desk anew: a game with nobody's group and the scores the finished
// hands gave, then the last ball position the record holds, then what
// happened since.
void CReviewPlayer::Rebuild() {
    const gr::Hand& hand = m_record.hands[m_nHand];
    m_table.ReplayMessage(CGame_Start_Server{});
    CRecover_Idle idle;
    idle.m_nScore[0] = WinsBefore(m_nHand, 0);
    idle.m_nScore[1] = WinsBefore(m_nHand, 1);
    m_table.ReplayMessage(idle);

    const Position p = positionAt(hand, m_nStep);
    if (p.balls)
        ShowPosition(p);
    else
        ShowRack(m_nHand);
    // The verdict once more over the rebuilt table: the desk places the balls
    // from a verdict as it did in the straight replay (a rebuilt table puts a
    // cue ball pocketed by the shot back on the table, ready for the hand).
    if (p.shot)
        ApplyLive(p.after - 1);
    else if (p.balls && m_positionShown)
        m_positionShown(p.after, *p.balls);
    for (std::size_t i = p.after; i < m_nStep; ++i)
        ApplyLive(i);
    if (m_nStep == hand.events.size())
        ShowScores(hand);
}

} // namespace billiards
