#pragma once
// The table's seat decorations, reached through interfaces: the avatar board
// and the magic-action windows. The table hands them what the server says;
// what they draw is theirs. A table without them works the same.

#include "billiards/protocol/PersonRecords.h"
#include "billiards/protocol/TableMessages.h"

#include <string>
#include <vector>

namespace billiards {

class IAvatarManager {
public:
    virtual ~IAvatarManager() = default;
    // The avatars of the players (state 4) that have none yet, with the file
    // each names under "<hall path>/kvshow"; a missing file falls back to
    // the default avatar of the person's sex.
    virtual void SetAvatars(const std::vector<protocol::CAvatarRecord>& avatars,
                            const std::vector<const TablePerson*>& persons) = 0;
};

class IMagicActions {
public:
    virtual ~IMagicActions() = default;
    // An action somebody sent (3040).
    virtual void Received(const protocol::CMagic_Action& action) = 0;
    // Hide the window in which the player picks an action (before sending).
    virtual void HideActionWindow() = 0;
};

} // namespace billiards
