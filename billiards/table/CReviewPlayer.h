#pragma once
// Shows a recorded game again on the table's desk. It holds the cursor (a
// hand and a step in it: step 0 is the hand's rack, step k the position
// after the hand's k-th event) and moves the desk through CRecordReplay,
// which hands the table the very messages the server sent in the live game.
// A shot going forward is animated by the desk as another player's shot is;
// any other move rebuilds the desk from the last ball position the record
// holds and then applies what happened since. So a position reached by
// stepping back and forth is the one a straight replay reaches.
//
// No socket and no timers of its own: while playing, the host arms one
// pause between steps and reports its end (PauseOver), and the desk reports
// the end of each animated shot through its EndCrash event.

#include "billiards/table/CRecordReplay.h"
#include "billiards/table/IReviewListing.h"
#include "desk/control/IDesk.h"
#include "game/gamerecord/GameRecord.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace billiards {

class CBilliardImp;

class CReviewPlayer final : private desk::_IDeskEvents {
public:
    // The pause between two steps while playing, at pace 1.
    static constexpr int kPauseMs = 900;

    // `table` must outlive the player and have its desk.
    CReviewPlayer(CBilliardImp& table, gamerecord::GameRecord record);
    ~CReviewPlayer() override;
    CReviewPlayer(const CReviewPlayer&) = delete;
    CReviewPlayer& operator=(const CReviewPlayer&) = delete;

    // Where the list of the current hand's steps goes (null: nowhere).
    void SetListing(IReviewListing* listing);
    // Arms the host's single pause of `ms`; the host calls PauseOver when it
    // has run out. A new arming replaces the one pending.
    void SetPauseTimer(std::function<void(int ms)> arm) { m_armPause = std::move(arm); }
    // Called after every move of the cursor and every change of mode or pace.
    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Called whenever the desk has been handed a whole ball position of the
    // record (a verdict, or a rebuild from one) at `step` of the current
    // hand, before anything is shown over it (a game's scores).
    void SetPositionShown(std::function<void(std::size_t step, const desk::SphereRecords&)> shown) {
        m_replay.SetPositionShown(std::move(shown));
    }

    // Seats the record's players at the table and shows the first hand's rack.
    void Start();

    const gamerecord::GameRecord& Record() const { return m_record; }
    std::size_t HandCount() const { return m_record.hands.size(); }
    std::size_t Hand() const { return m_nHand; }
    std::size_t Step() const { return m_nStep; }
    // The steps of the current hand besides its rack.
    std::size_t StepCount() const;
    bool AtStart() const { return m_nHand == 0 && m_nStep == 0; }
    bool AtEnd() const;
    // A shot is being shown; the cursor moves onto it when the desk is done.
    bool Animating() const { return m_bAnimating; }
    bool Playing() const { return m_bPlaying; }
    int Pace() const { return m_nPace; }

    // One step on: a shot is animated (a shot still being animated is cut
    // short to its verdict first), anything else is applied at once; from
    // a hand's last step into the next hand's rack.
    void Next();
    // One step back (from a rack to the previous hand's last step).
    void Previous();
    // Straight to the position; out-of-range values are clamped.
    void JumpTo(std::size_t hand, std::size_t step);
    void Home() { JumpTo(0, 0); }
    void End();
    void SetPlaying(bool playing);
    void TogglePlaying() { SetPlaying(!m_bPlaying); }
    // 1, 2 or 4 (others are clamped): the desk shows shots that much faster
    // and the pauses between steps are that much shorter.
    void SetPace(int times);
    void PauseOver();

private:
    // The desk has finished showing a shot.
    void EndCrash() override;

    const gamerecord::Hand* CurrentHand() const;
    void FinishAnimation();
    // Applies the current event at once and moves the cursor past it.
    void StepOn();
    void Arrived();
    void Publish();
    void ArmPause();

    desk::IDesk* m_pDesk;
    gamerecord::GameRecord m_record;
    CRecordReplay m_replay; // after the record it reads
    IReviewListing* m_pListing = nullptr;
    std::function<void(int)> m_armPause;
    std::function<void()> m_changed;
    std::size_t m_nHand = 0;
    std::size_t m_nStep = 0;
    bool m_bAnimating = false;
    bool m_bPlaying = false;
    int m_nPace = 1;
};

} // namespace billiards
