/*
 * Moves a review cursor (hand, step) over its own copy of the record and keeps the desk matching
 * it. A forward step goes through one event: a shot is started with BeginShot, m_bAnimating is
 * set, and its verdict is applied by StepOn only when EndCrash or another Next arrives. Every
 * other move calls Rebuild at the clamped target. Each arrival passes through Arrived, which stops
 * playing at the end, publishes, and arms the host's pause, whose PauseOver calls Next again.
 */
#include "billiards/table/CReviewPlayer.h"

#include "billiards/table/CBilliardImp.h"
#include "billiards/table/ReviewTexts.h"

#include <algorithm>

namespace billiards {

namespace gr = gamerecord;

// m_replay keeps a reference to the record, so it is built from the member, which the header
// declares before m_replay and so is initialised first.
CReviewPlayer::CReviewPlayer(CBilliardImp& table, gr::GameRecord record)
    : m_pDesk(table.Desk()), m_record(std::move(record)), m_replay(table, m_record) {
    // Registering as the desk's event sink is what brings EndCrash here; the destructor must undo
    // it.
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

void CReviewPlayer::Start() {
    m_replay.SeatPlayers();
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
    // With hands of sizes {4,2}: hand 0 at step 4 is not the end, because Next still moves into
    // hand 1's rack; hand 1 at step 2 is the end.
    return m_record.hands.empty() ||
           (m_nHand + 1 >= m_record.hands.size() && m_nStep >= StepCount());
}

void CReviewPlayer::Next() {
    // A second Next during a shot only cuts it short to its verdict; it does not also start the
    // following event.
    if (m_bAnimating) {
        FinishAnimation();
        return;
    }
    const gr::Hand* hand = CurrentHand();
    if (!hand)
        return;
    // No Rebuild is needed here: the desk already shows this hand's end, so the next hand just
    // starts with its rack.
    if (m_nStep >= hand->events.size()) {
        if (m_nHand + 1 >= m_record.hands.size()) {
            SetPlaying(false);
            return;
        }
        ++m_nHand;
        m_nStep = 0;
        m_replay.StartHand(m_nHand);
        Arrived();
        return;
    }
    const gr::Event& event = hand->events[m_nStep];
    if (const auto* shot = std::get_if<gr::Shot>(&event)) {
        m_bAnimating = true;
        // Publishing before BeginShot lets listeners see Animating while the desk shows the shot.
        Publish();
        m_replay.BeginShot(*shot);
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
    m_replay.ApplyLive(m_nHand, m_nStep);
    ++m_nStep;
    // Scores are shown only after the last event is applied, so they sit over the hand's final
    // position.
    if (m_nStep == hand.events.size())
        m_replay.ShowScores(m_nHand);
    Arrived();
}

void CReviewPlayer::Previous() {
    if (m_bAnimating) {
        // Back to where the shot was struck from.
        m_bAnimating = false;
        // The cursor had not moved past the shot, so rebuilding at the same step restores the
        // position it was struck from.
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
    // Clamping with hands of sizes {5,3}: JumpTo(7, 10) lands on hand 1, step 3.
    m_nHand = std::min(hand, m_record.hands.size() - 1);
    m_nStep = std::min(step, m_record.hands[m_nHand].events.size());
    m_replay.Rebuild(m_nHand, m_nStep);
    Arrived();
}

void CReviewPlayer::SetPlaying(bool playing) {
    if (playing && AtEnd())
        playing = false;
    if (playing == m_bPlaying)
        return;
    m_bPlaying = playing;
    Publish();
    // Playing starts with a step at once, not a pause; during a shot, the EndCrash path reaches
    // Arrived, which arms the pause.
    if (m_bPlaying && !m_bAnimating)
        Next();
}

void CReviewPlayer::SetPace(int times) {
    // 3 becomes 2, 0 or negative becomes 1, 8 becomes 4.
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
    // At pace 4 the pause is 900 / 4 = 225 ms.
    if (m_armPause)
        m_armPause(kPauseMs / m_nPace);
}

void CReviewPlayer::Publish() {
    if (m_pListing && CurrentHand()) {
        // int(m_nStep) - 1 is the index of the last event applied, so it is -1 at the rack.
        m_pListing->ShowListing(review::HandTitle(m_nHand), review::StepRows(m_record, m_nHand),
                                int(m_nStep) - 1);
    }
    if (m_changed)
        m_changed();
}

} // namespace billiards
