#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CHAT_TEXT_FORMAT;

namespace billiards {

class IChatListener;

// The hosted chat control as the chat sees it.
class IChatView {
public:
    virtual ~IChatView() = default;
    // Null stops the reports.
    virtual void SetListener(IChatListener* listener) = 0;
    virtual void AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk) = 0;
    virtual void ShowView() = 0;
    virtual void MoveView(int x, int y, int width, int height) = 0;
    // The colour of the column after a skin reload.
    virtual void ApplySkin() = 0;
    // The quick phrases the control offers, by key.
    virtual void SetPhraseKeys(const std::vector<std::string>& keys) = 0;
};

} // namespace billiards
