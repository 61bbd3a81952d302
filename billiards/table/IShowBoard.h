#pragma once
// The show board beside the desk, as the game manager sees it. It is
// optional: when the window side cannot make it, it is null and the game
// goes on without it.

#include "board/control/AvactItem.h"
#include "lobby/TablePerson.h"

#include <cstdint>

namespace billiards {

class IMagicActions;
class IReviewListing;

class IShowBoard {
public:
    virtual ~IShowBoard() = default;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // A folded panel hides its board (and whatever goes with it); an
    // unfolded one shows it again once it is active.
    virtual void SetShown(bool shown) = 0;
    // Shows the avatar `item` and the names of `person` at `loc` (0: the own
    // seat, 1: the other). Both records are read in place while the board
    // paints: they must live as long as the show board.
    virtual void SetAvactItem(int16_t loc, const TablePerson* person,
                              const board::CAvact_Adv_Item* item) = 0;
    // The windows magic actions play in beside this board; null when the
    // board comes without them.
    virtual IMagicActions* MagicActions() { return nullptr; }
    // Where a reviewed game lists its steps; null when the board has no list.
    virtual IReviewListing* ReviewListing() { return nullptr; }
};

} // namespace billiards
