#pragma once
// The table's chat: sends the player's lines (typed or picked as quick
// phrases) through the table's connection and shows the chat lines the
// server relays, all through the hosted chat control. A line of the player is
// shown only when the server sends it back.

#include "billiards/table/IChatListener.h"
#include "billiards/table/IChatPanel.h"
#include "billiards/table/IChatView.h"
#include "components/chat/CPhraseTable.h"
#include "lobby/ChatTextFormat.h"

#include <string>

namespace billiards {

class CChatWrapper final : public IChatPanel, private IChatListener {
public:
    // `view` outlives the wrapper.
    explicit CChatWrapper(IChatView& view);
    ~CChatWrapper() override;
    CChatWrapper(const CChatWrapper&) = delete;
    CChatWrapper& operator=(const CChatWrapper&) = delete;

    // ---- IChatPanel -------------------------------------------------------
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override;
    void Start(CBilliardImp& table) override;
    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    void ApplyAppearance() override;
    // Sends a line of the player's (the table has checked the ban) with the
    // format of the line being sent, the default one for the table's own.
    void SendLine(int item, int flag, const std::string& text) override;

    // Loads the quick phrases from `path` and offers their keys; a file that
    // cannot be read leaves the table as it was. Whether it was read.
    bool LoadPhrases(const std::string& path);
    const components::chat::CPhraseTable& Phrases() const { return m_Phrases; }

private:
    void OnTyped(const CHAT_TEXT_FORMAT& format, std::string_view text) override;
    void OnPhrase(const CHAT_TEXT_FORMAT& format, std::string_view key) override;

    IChatView& m_View;
    CBilliardImp* m_pTable = nullptr;
    components::chat::CPhraseTable m_Phrases;
    CHAT_TEXT_FORMAT m_Sending; // the format of the line on its way out
};

} // namespace billiards
