#pragma once
// A desk as a client that follows the protocol keeps it, fed one message at
// a time with what a fake link was sent: the table mirror of the link's
// person, what the desk may do from it, and every shot it stepped against
// the verdict. A test lets a player read only until he may act and act at
// once: whatever was sent to him after that crosses what he sends.

#include "CFakeTableLink.h"
#include "desk/records/DeskStatus.h"
#include "game/tableview/CTableMirror.h"

#include <vector>

namespace server::testing {

class CDeskMirror {
public:
    // A player at `seat`, or a watcher of it.
    CDeskMirror(const CFakeTableLink& link, int seat, bool watcher)
        : m_link(link), m_mirror(link.PersonId(), seat, watcher) {}

    // Takes the next message; false when everything has been read.
    bool ReadOne() {
        const auto& all = m_link.Messages();
        if (m_nRead >= all.size())
            return false;
        const CFakeTableLink::Sent& m = all[m_nRead++];
        const tableview::CTakeResult taken = m_mirror.Take(m.type, m.body);
        // A shot replayed from a rebuilt table is one the others stepped
        // from theirs: it counts as shown, like any other.
        if (taken.checked)
            m_shots.push_back(taken.checked->identical);
        return true;
    }
    void ReadAll() {
        while (ReadOne()) {
        }
    }
    // Reads until this desk may act or nothing is left: whether it may act.
    bool ReadUntilItMayAct() {
        while (!MayAct() && ReadOne()) {
        }
        return MayAct();
    }

    bool MayAct() const { return MayAgree() || MayStrike() || MayPlace(); }
    bool MayAgree() const {
        const tableview::CTableView& v = m_mirror.View();
        return !v.watcher && !v.interrupted && v.gameStarted && !v.agreed[v.mySeat] &&
               v.deskStatus == desk::DeskStatus::BeforeGame;
    }
    bool MayStrike() const { return HasTurn() && desk::IsAiming(m_mirror.View().deskStatus); }
    bool MayPlace() const {
        return HasTurn() && m_mirror.View().deskStatus == desk::DeskStatus::BallInHand;
    }
    bool Breaking() const { return m_mirror.View().deskStatus == desk::DeskStatus::BreakAiming; }
    bool Interrupted() const { return m_mirror.View().interrupted; }

    const referee::CTablePosition& Position() const { return m_mirror.View().position; }
    int GroupOf(int seat) const { return m_mirror.View().GroupOfSeat(seat); }
    bool GroupsKnown() const { return m_mirror.View().solidsSeat != referee::kNoSeat; }

    // This desk strikes now from the table it holds: the outcome its report
    // carries, compared with the verdict when it comes.
    desk::ShotOutcome Strike(const desk::Strike& strike) {
        return m_mirror.Strike(strike, Breaking());
    }
    void Placed() { m_mirror.Placed(); }
    void Agreed() { m_mirror.Agreed(); }

    // The shot this desk stepped and awaits the verdict of, if any.
    const desk::ShotOutcome* Pending() const { return m_mirror.Pending(); }

    // The shots this desk stepped, in order: whether each equalled its verdict.
    const std::vector<bool>& Shots() const { return m_shots; }
    void ForgetShots() { m_shots.clear(); }
    int Mismatches() const {
        int n = 0;
        for (bool same : m_shots)
            n += same ? 0 : 1;
        return n;
    }

private:
    bool HasTurn() const { return !m_mirror.View().interrupted && m_mirror.View().MyTurn(); }

    const CFakeTableLink& m_link;
    std::size_t m_nRead = 0;
    tableview::CTableMirror m_mirror;
    std::vector<bool> m_shots;
};

} // namespace server::testing
