#pragma once
// The magic-action windows and the dialogs in which the player picks an
// action, as the table reaches them. The table decides what plays where;
// what they draw is theirs. A table without them works the same.

#include "billiards/avatar/CAction_Manager.h"

#include <string>

namespace billiards {

class IMagicActions {
public:
    virtual ~IMagicActions() = default;
    // Plays `action` over the seat `loc` (0: own, 1: other) with the
    // sender's message (GBK, empty for none).
    virtual void PlayAt(int loc, const avatar::CActionItem& action, const std::string& text) = 0;
    // Hide the window in which the player picks an action (before sending).
    virtual void HideActionWindow() = 0;
};

} // namespace billiards
