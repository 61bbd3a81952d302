#pragma once
// The magic-action windows and the dialogs in which the player picks an
// action, and what they reach of the table. The table decides what plays
// where; what they draw is theirs. A table without them works the same.

#include "billiards/avatar/CAction_Manager.h"
#include "lobby/TablePerson.h"

#include <memory>
#include <string>
#include <vector>

namespace billiards {

// What the action dialogs take from the table and ask of it.
class IMagicActionTable {
public:
    virtual ~IMagicActionTable() = default;
    // The catalogue's actions in file order.
    virtual const std::vector<std::unique_ptr<avatar::CActionItem>>& ActionList() const = 0;
    // The persons at the table, in list order.
    virtual std::vector<const TablePerson*> Persons() const = 0;
    // The person the player last picked in the person list; null for none.
    virtual const TablePerson* LastPickedPerson() const = 0;
    // Sends the action (to −1: everybody) once the game has started.
    virtual void SendMagicAction(int32_t targetId, int16_t value, const avatar::CActionItem& action,
                                 const std::string& text) = 0;
    // Plays the action over the own seat, for the player alone.
    virtual void PreviewMagicAction(int32_t targetId, const avatar::CActionItem& action,
                                    const std::string& text) = 0;
};

class IMagicActions {
public:
    virtual ~IMagicActions() = default;
    // The table the dialogs send through; null when it goes.
    virtual void SetTable(IMagicActionTable* table) = 0;
    // Plays `action` over the seat `loc` (0: own, 1: other) with the
    // sender's message (GBK, empty for none).
    virtual void PlayAt(int loc, const avatar::CActionItem& action, const std::string& text) = 0;
    // Opens the window in which the player picks an action.
    virtual void OpenActionWindow() = 0;
    // Hides it (once an action went out).
    virtual void HideActionWindow() = 0;
};

} // namespace billiards
