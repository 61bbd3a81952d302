#pragma once

#include <string_view>

struct CHAT_TEXT_FORMAT;

namespace billiards {

// What the player does in the hosted chat control, as its host reports it.
class IChatListener {
public:
    // A typed line (GBK) with the format of the control's input line.
    virtual void OnTyped(const CHAT_TEXT_FORMAT& format, std::string_view text) = 0;
    // A quick phrase picked by its key (GBK).
    virtual void OnPhrase(const CHAT_TEXT_FORMAT& format, std::string_view key) = 0;

protected:
    ~IChatListener() = default;
};

} // namespace billiards
