/*
 * Joins the hosted chat view to the table: it listens to the view from construction until
 * destruction, shows each chat line the server relays, and sends the player's typed lines and
 * quick phrases. An outgoing line goes from OnTyped through the table's ChatLine, which checks the
 * chat ban and calls back SendLine; m_Sending carries the line's format across that call. Nothing
 * is sent until Start has given it the table.
 */
#include "billiards/table/CChatWrapper.h"

#include "billiards/table/CBilliardImp.h"
#include "billiards/table/ChatRules.h"
#include "game/protocol/TableCodes.h"

namespace billiards {

CChatWrapper::CChatWrapper(IChatView& view) : m_View(view), m_Sending(defaultChatTextFormat()) {
    m_View.SetListener(this);
}

CChatWrapper::~CChatWrapper() {
    m_View.SetListener(nullptr);
}

bool CChatWrapper::HandleMessage(uint16_t type, std::span<const uint8_t> body) {
    // Other message types return false so that another handler can read them.
    if (!chat::IsChatLine(type))
        return false;
    protocol::CChat_Line line;
    // A broken line is dropped; the connection reads the next header either way.
    if (line.Parse(body))
        m_View.AddLine(chat::ReceivedFormat(line), line.m_sText);
    return true;
}

void CChatWrapper::Start(CBilliardImp& table) {
    m_pTable = &table;
}

void CChatWrapper::Activate() {
    m_View.ShowView();
}

void CChatWrapper::Resize(int x, int y, int width, int height) {
    m_View.MoveView(x, y, width, height);
}

void CChatWrapper::ApplyAppearance() {
    m_View.ApplySkin();
}

void CChatWrapper::SendLine(int, int, const std::string& text) {
    const CHAT_TEXT_FORMAT format = m_Sending;
    // Reset at once, so a line the table sends on its own, such as a version notice, uses the
    // default format.
    m_Sending = defaultChatTextFormat();
    // With no table or own person the line is dropped, the format already reset.
    if (!m_pTable || !m_pTable->TablePersons().Me())
        return;
    const TablePerson& me = *m_pTable->TablePersons().Me();
    // A watcher names the player of the seat he watches, as the table's own
    // lines about watchers do.
    const TablePerson* watched =
        me.watchno == -1 ? nullptr
                         : m_pTable->TablePersons().PlayerAtSeat(protocol::Seat(me.seatno),
                                                                 protocol::PersonState::AtSeat);
    const std::string line = chat::ComposeText(chat::SpeakerLabel(me, watched), text);
    m_pTable->Send(chat::ComposeLine(me, protocol::FieldOf(m_pTable->Seats().MyServerSeat()),
                                     format, line, m_pTable->HandStarted()));
}

bool CChatWrapper::LoadPhrases(const std::string& path) {
    if (!m_Phrases.Load(path))
        return false;
    m_View.SetPhraseKeys(m_Phrases.Keys());
    return true;
}

void CChatWrapper::OnTyped(const CHAT_TEXT_FORMAT& format, std::string_view text) {
    if (!m_pTable || text.empty())
        return;
    m_Sending = format;
    // Through the table: it refuses the line while the player may not chat.
    m_pTable->ChatLine(0, 0, std::string(text));
    // Reset again because a refused line never reaches SendLine.
    m_Sending = defaultChatTextFormat();
}

void CChatWrapper::OnPhrase(const CHAT_TEXT_FORMAT& format, std::string_view key) {
    // An unknown key does nothing; a found phrase takes the typed path and its ban check.
    if (const components::chat::CPhraseTable::Phrase* phrase = m_Phrases.Find(key))
        OnTyped(format, phrase->text);
}

} // namespace billiards
