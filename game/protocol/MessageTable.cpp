/*
 * Expands the message list macro into one static table of rows and answers per-type questions from
 * it. Each query finds the row by a linear scan. For numbers the table lacks it falls back to a
 * neutral answer: no name, Unknown group, a checked trailer, Keyed, no flags and a zero minimum
 * body. PersonFamilyOf alone works by arithmetic on the number instead of the table.
 */
#include "game/protocol/MessageTable.h"

#include "game/protocol/Messages.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace protocol {

namespace {

// The spellings the table uses for its columns.
constexpr MessageGroup Table = MessageGroup::Table;
constexpr MessageGroup Chat = MessageGroup::Chat;
constexpr MessageGroup Billiards = MessageGroup::Billiards;
// These fill receiveExempt, so Exempt is the true value.
constexpr bool Checked = false;
constexpr bool Exempt = true;
constexpr TrailerKind Keyed = TrailerKind::Keyed;
constexpr TrailerKind Fixed = TrailerKind::Fixed;

// A class with MinBodySizeFor takes its size per type number and others give kMinBodySize, so
// CChat_Line rows get 48; a missing direction gets 0.
template <class C> uint32_t minBody(uint16_t type) {
    if constexpr (std::is_same_v<C, CNone>)
        return 0;
    else if constexpr (requires { C::MinBodySizeFor(type); })
        return uint32_t(C::MinBodySizeFor(type));
    else
        return uint32_t(C::kMinBodySize);
}

const std::vector<MessageInfo>& rows() {
    // Built once, on the first call, by the lambda; the rows never change afterwards, so pointers
    // into them stay valid.
    static const std::vector<MessageInfo> table = [] {
        std::vector<MessageInfo> t{
#define BILLIARDS_MESSAGE_ROW(name, number, cli, srv, group, receive, trailer, flags)              \
    MessageInfo{uint16_t(number),                                                                  \
                #name,                                                                             \
                std::is_same_v<cli, CNone> ? "" : #cli,                                            \
                std::is_same_v<srv, CNone> ? "" : #srv,                                            \
                group,                                                                             \
                receive,                                                                           \
                trailer,                                                                           \
                uint8_t(flags),                                                                    \
                minBody<cli>(uint16_t(number)),                                                    \
                minBody<srv>(uint16_t(number))},
            BILLIARDS_MESSAGES(BILLIARDS_MESSAGE_ROW)
#undef BILLIARDS_MESSAGE_ROW
        };
        return t;
    }();
    return table;
}

} // namespace

const MessageInfo* FindMessage(uint16_t type) {
    const auto& t = rows();
    const auto it =
        std::find_if(t.begin(), t.end(), [type](const auto& r) { return r.type == type; });
    return it == t.end() ? nullptr : &*it;
}

const MessageInfo* MessageRows(std::size_t& count) {
    count = rows().size();
    return rows().data();
}

const char* MessageName(uint16_t type, bool fromServer) {
    const MessageInfo* r = FindMessage(type);
    if (!r)
        return "";
    const char* name = fromServer ? r->serverName : r->clientName;
    // For 609 seen from the server, the server class is CNone, stored as "", so the constant's
    // name Crash_End_InStart comes back.
    return *name ? name : r->constant;
}

MessageGroup GroupOf(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    return r ? r->group : MessageGroup::Unknown;
}

bool IsTrailerExempt(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    // A type with no row yields false, so its trailer is compared.
    return r && r->receiveExempt;
}

TrailerKind ClientTrailerKind(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    return r ? r->clientTrailer : TrailerKind::Keyed;
}

uint8_t SendFlagsOf(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    return r ? r->sendFlags : 0;
}

uint32_t ServerMinBody(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    return r ? r->serverMinBody : 0;
}

uint32_t ClientMinBody(uint16_t type) {
    const MessageInfo* r = FindMessage(type);
    return r ? r->clientMinBody : 0;
}

int PersonFamilyOf(uint16_t type) {
    if (type < 3106 || type > 3511)
        return -1;
    // 3256 gives offset 156 % 50 = 6 and family 156 / 50 = 3; 3508 has offset 8 and is refused.
    const int offset = (type - 3100) % 50;
    if (offset != 6 && offset != 7 && offset != 10 && offset != 11)
        return -1;
    return (type - 3100) / 50;
}

} // namespace protocol
