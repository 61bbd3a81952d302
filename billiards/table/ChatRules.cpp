/*
 * Free functions that build the player's chat lines and read received ones. SpeakerLabel picks one
 * of three label texts from the own watch number and the watched player. ComposeText fills the
 * label into the says line, cutting through a CChat_Line's SetText. ComposeLine copies id, seat,
 * watch number, font, colour, size and styles into a chat message, with its type chosen by whether
 * a hand has started, and ReceivedFormat copies the format back out of a received line.
 */
#include "billiards/table/ChatRules.h"

#include "game/protocol/MessageTable.h"
#include "billiards/table/TableTexts.h"
#include "platform/text/GbkBytes.h"

#include <algorithm>

namespace billiards::chat {

namespace {

// Takes only 34-byte fields, the size of the name fields read here.
std::string_view field(const char (&f)[34]) {
    return platform::gbk::fieldText(f);
}

// The longest prefix of whole characters that one chat line carries.
std::string cut(std::string_view gbk) {
    // The cut is whatever SetText stores in a chat line's text field.
    protocol::CChat_Line line;
    line.SetText(gbk);
    return line.m_sText;
}

} // namespace

std::string SpeakerLabel(const TablePerson& me, const TablePerson* watchedPlayer) {
    // A watch number of −1 marks a player.
    if (me.watchno == -1)
        return texts::Fill(texts::PlayerSays(), {field(me.nickname), field(me.username)});
    if (watchedPlayer)
        return texts::Fill(texts::WatcherOfSays(), {field(me.nickname), field(me.username),
                                                    field(watchedPlayer->nickname)});
    return texts::Fill(texts::WatcherSays(), {field(me.nickname), field(me.username)});
}

std::string ComposeText(std::string_view label, std::string_view typed) {
    // The inner cut bounds the typed text to one line before filling; the outer cut then trims the
    // filled line, so it is the end of the typed text that is lost.
    return cut(texts::Fill(texts::SaysLine(), {label, cut(typed)}));
}

protocol::CChat_Line ComposeLine(const TablePerson& me, uint16_t serverSeat,
                                 const CHAT_TEXT_FORMAT& format, std::string_view text,
                                 bool handStarted) {
    protocol::CChat_Line line;
    line.m_nType = handStarted ? protocol::msg::Chat_Line : protocol::msg::Chat_Line_Plain;
    line.m_nPersonId = me.id;
    line.m_nSeatNo = int16_t(serverSeat);
    line.m_nWatchNo = me.watchno;
    platform::gbk::copyToField(line.m_sFontFace, platform::gbk::fieldText(format.m_sFontFace));
    line.m_nColor = format.m_nColor;
    line.m_nFontSize = format.m_nFontSize;
    std::copy(std::begin(format.m_nStyle), std::end(format.m_nStyle), std::begin(line.m_nStyle));
    // SetText cuts the text to what one line carries.
    line.SetText(text);
    return line;
}

bool IsChatLine(uint16_t type) {
    return type == protocol::msg::Chat_Line || type == protocol::msg::Chat_Line_Plain ||
           type == protocol::msg::Chat_Line_Server;
}

CHAT_TEXT_FORMAT ReceivedFormat(const protocol::CChat_Line& line) {
    // Value-initialised, so every field not copied below stays zero.
    CHAT_TEXT_FORMAT format{};
    format.m_nPersonId = line.m_nPersonId;
    platform::gbk::copyToField(format.m_sFontFace, platform::gbk::fieldText(line.m_sFontFace));
    format.m_nColor = line.m_nColor;
    format.m_nFontSize = line.m_nFontSize;
    std::copy(std::begin(line.m_nStyle), std::end(line.m_nStyle), std::begin(format.m_nStyle));
    return format;
}

} // namespace billiards::chat
