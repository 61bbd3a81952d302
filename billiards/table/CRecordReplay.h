#pragma once
// Hands the table the very messages the server sent in the live game for
// the positions of a recorded game, so the desk gets the same calls,
// prompts, statuses and score display: a hand's rack, each event as the
// live table got it, the scores at a hand's end, and a whole position
// rebuilt from the last ball position the record holds (a verdict, a
// rebuilt table or the rack), as the position messages after a reconnect
// do, with what happened since applied on top. It also seats the record's
// players at the table. Where the review stands is its player's to say.

#include "desk/control/IDesk.h"
#include "game/gamerecord/GameRecord.h"

#include <cstddef>
#include <functional>

namespace billiards {

class CBilliardImp;

class CRecordReplay final {
public:
    struct Position;

    // `table` and `record` must outlive the replay.
    CRecordReplay(CBilliardImp& table, const gamerecord::GameRecord& record);

    // Called whenever the desk has been handed a whole ball position of the
    // record (a verdict, or a rebuild from one) at `step` of the hand, before
    // anything is shown over it (a game's scores).
    void SetPositionShown(std::function<void(std::size_t step, const desk::SphereRecords&)> shown) {
        m_positionShown = std::move(shown);
    }

    // The recorded players take their seats beside whoever the hall listed.
    void SeatPlayers();
    // A new game on the table with hand `hand`'s rack.
    void StartHand(std::size_t hand);
    // The start of `shot` as the live table got it: the desk animates it.
    void BeginShot(const gamerecord::Shot& shot);
    // Applies hand `hand`'s event `index` as the live table got it (a shot:
    // its verdict).
    void ApplyLive(std::size_t hand, std::size_t index);
    // The scores at the end of hand `hand`, over its last position.
    void ShowScores(std::size_t hand);
    // The desk anew at `step` of hand `hand`.
    void Rebuild(std::size_t hand, std::size_t step);

private:
    void ShowRack(std::size_t hand);
    // The shot's verdict as the live table got it.
    void ReplayVerdict(const gamerecord::Shot& shot);
    void ShowPosition(std::size_t hand, const Position& position);
    int16_t WinsBefore(std::size_t hand, int seat) const;

    CBilliardImp& m_table;
    desk::IDesk* m_pDesk;
    const gamerecord::GameRecord& m_record;
    std::function<void(std::size_t, const desk::SphereRecords&)> m_positionShown;
};

} // namespace billiards
