#pragma once
// What the automation object asks of the open table: the join-team
// invitation, advertising and instant-message lines in the chat, and whether
// the player wants sounds. The table window implements it once it exists;
// until then these calls have nowhere to go.

#include "lobby/ChatTextFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace billiards {

class ITableWindowHooks {
public:
    virtual ~ITableWindowHooks() = default;

    // The player's sound setting: named sounds of the table play only when on.
    virtual bool IsSoundOn() const = 0;
    // Shows the invitation `text` (GBK) for `timeLimitMs`; on consent the
    // table fires AgreeOrNot with `joinedId`.
    virtual void ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                        int32_t joinedId) = 0;
    // An advertising line, with a link (GBK) or none.
    virtual void AddAdvertisingLine(const CHAT_TEXT_FORMAT& format,
                                    const std::optional<std::string>& link,
                                    const std::string& text) = 0;
    // A line from the system, such as an instant message.
    virtual void AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) = 0;
};

} // namespace billiards
