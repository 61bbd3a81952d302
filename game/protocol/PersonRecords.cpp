/*
 * Reads and writes person records in five wire formats by walking tables of slots; each slot names
 * an offset, a wire layout and accessor functions for one TablePerson member. forEachSlot yields
 * the shared head and then the format's own slots. Parse fills a fresh TablePerson from big-endian
 * numbers and GBK text, Build writes the same slots into a zero-filled buffer, and ApplyTo copies
 * only the slots' members into another person. Each table's last slot must end at PersonRecordSize
 * for its format, because Parse checks only that size before reading every slot.
 */
#include "game/protocol/PersonRecords.h"

#include "platform/text/GbkBytes.h"
#include "platform/wire/BigEndian.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace protocol {

namespace {

using P = TablePerson;

// How a field is laid out on the wire.
enum class W : uint8_t {
    U32,
    I32,
    I16,
    U16,
    Low16, // i32 on the wire of which only the low 16 bits count, sign-extended
};

// One field of a record format: where it sits on the wire, and the member of
// TablePerson it fills, reached through functions made for that member.
struct Slot {
    // Byte offset from the start of the record. Numbers take 2 bytes for I16 and U16 and 4 bytes
    // for the rest (see wireWidth).
    uint16_t offset;
    W wire = W::U32;
    uint8_t width = 0; // bytes of a text field on the wire; 0 for numbers
    // Number fields.
    int64_t (*get)(const TablePerson&) = nullptr;
    void (*set)(TablePerson&, int64_t) = nullptr;
    // Text fields.
    std::span<const char> (*text)(const TablePerson&) = nullptr;
    std::span<char> (*textToFill)(TablePerson&) = nullptr;
};

template <auto Member> int64_t getMember(const TablePerson& p) {
    return int64_t(p.*Member);
}
// T(v) converts to the member's own type, so a value outside that type's range wraps as integer
// conversion does.
template <auto Member> void setMember(TablePerson& p, int64_t v) {
    using T = std::remove_reference_t<decltype(p.*Member)>;
    p.*Member = T(v);
}
// The member must be a char array. The span covers the whole array, not just the bytes carried on
// the wire.
template <auto Member> std::span<const char> textMember(const TablePerson& p) {
    return p.*Member;
}
template <auto Member> std::span<char> textToFillMember(TablePerson& p) {
    return p.*Member;
}

template <auto Member> constexpr Slot num(uint16_t offset, W wire) {
    // Only integral members may be number slots; naming a text member here fails to compile.
    static_assert(
        std::is_integral_v<std::remove_reference_t<decltype(std::declval<P&>().*Member)>>);
    return {offset, wire, 0, &getMember<Member>, &setMember<Member>};
}
template <auto Member> constexpr Slot text(uint16_t offset, uint8_t width) {
    // Text slots leave get and set null, and their wire kind is never looked at.
    return {
        offset, W::U32, width, nullptr, nullptr, &textMember<Member>, &textToFillMember<Member>};
}

// Fields every format starts with.
// clang-format off
constexpr Slot kHead[] = {
    num<&P::id>(0, W::U32),
    text<&P::username>(4, 34),
    text<&P::nickname>(38, 34),
    num<&P::sex>(72, W::I16),
    num<&P::headpicid>(74, W::I16),
};
// clang-format on

constexpr Slot kFull256[] = {
    num<&P::ismember>(76, W::I16),
    num<&P::level>(78, W::I16),
    num<&P::priority>(80, W::I16),
    num<&P::forbidtype>(82, W::U16),
    num<&P::money>(84, W::I32),
    num<&P::wealth>(88, W::I32),
    num<&P::groupid>(92, W::Low16),
    text<&P::school_name>(96, 48),
    num<&P::ip>(144, W::U32),
    num<&P::proxyip>(160, W::U32),
    num<&P::networkspeed>(164, W::I16),
    num<&P::link_num>(168, W::I32),
    num<&P::break_num>(172, W::I32),
    num<&P::startgame_num>(176, W::I32),
    num<&P::forceexit_num>(180, W::I32),
    num<&P::is_permit_watch>(188, W::I16),
    num<&P::gamescore>(192, W::I32),
    num<&P::winnum>(196, W::I32),
    num<&P::losenum>(200, W::I32),
    num<&P::equalnum>(204, W::I32),
    num<&P::score_level>(208, W::I16),
    num<&P::teamid>(212, W::I32),
    num<&P::status>(216, W::I16),
    num<&P::deskno>(218, W::I16),
    num<&P::seatno>(220, W::I16),
    num<&P::watchno>(222, W::I16),
    num<&P::extra_b>(224, W::I32),
    num<&P::extra_a>(228, W::I32),
    num<&P::extra_c>(232, W::I32),
    text<&P::extra_text>(236, 20),
};

// Matches the 256-byte table from byte 92 on, shifted by 8 bytes. Three 16-bit extras fill bytes
// 92–97, groupid moves to 100, and bubble_points takes 192–195.
constexpr Slot kWide264[] = {
    num<&P::ismember>(76, W::I16),       num<&P::level>(78, W::I16),
    num<&P::priority>(80, W::I16),       num<&P::forbidtype>(82, W::U16),
    num<&P::money>(84, W::I32),          num<&P::wealth>(88, W::I32),
    num<&P::extra_d>(92, W::I16),        num<&P::extra_e>(94, W::I16),
    num<&P::extra_f>(96, W::I16),        num<&P::groupid>(100, W::Low16),
    text<&P::school_name>(104, 48),      num<&P::ip>(152, W::U32),
    num<&P::proxyip>(168, W::U32),       num<&P::networkspeed>(172, W::I16),
    num<&P::link_num>(176, W::I32),      num<&P::break_num>(180, W::I32),
    num<&P::startgame_num>(184, W::I32), num<&P::forceexit_num>(188, W::I32),
    num<&P::bubble_points>(192, W::I32), num<&P::is_permit_watch>(196, W::I16),
    num<&P::gamescore>(200, W::I32),     num<&P::winnum>(204, W::I32),
    num<&P::losenum>(208, W::I32),       num<&P::equalnum>(212, W::I32),
    num<&P::score_level>(216, W::I16),   num<&P::teamid>(220, W::I32),
    num<&P::status>(224, W::I16),        num<&P::deskno>(226, W::I16),
    num<&P::seatno>(228, W::I16),        num<&P::watchno>(230, W::I16),
    num<&P::extra_b>(232, W::I32),       num<&P::extra_a>(236, W::I32),
    num<&P::extra_c>(240, W::I32),       text<&P::extra_text>(244, 20),
};

// No field covers bytes 76–87 after the head in this format, so Parse never reads them and Build
// leaves them 0. The school name at 180 ends at byte 228, the record size.
constexpr Slot kShort228[] = {
    num<&P::ip>(88, W::U32),
    num<&P::proxyip>(104, W::U32),
    num<&P::networkspeed>(108, W::I16),
    num<&P::flag_a>(110, W::I16),
    num<&P::flag_b>(112, W::I16),
    num<&P::flag_c>(114, W::I16),
    num<&P::flag_d>(116, W::I16),
    num<&P::is_permit_watch>(118, W::I16),
    num<&P::gamescore>(120, W::I32),
    num<&P::winnum>(124, W::I32),
    num<&P::losenum>(128, W::I32),
    num<&P::equalnum>(132, W::I32),
    num<&P::status>(136, W::I16),
    num<&P::deskno>(138, W::I16),
    num<&P::seatno>(140, W::I16),
    num<&P::watchno>(142, W::I16),
    num<&P::extra_b>(144, W::I32),
    num<&P::extra_a>(148, W::I32),
    num<&P::extra_c>(152, W::I32),
    text<&P::extra_text>(156, 20),
    num<&P::groupid>(176, W::Low16),
    text<&P::school_name>(180, 48),
};

// Connection counts are 16-bit in this format: they share the space before
// the status fields.
constexpr Slot kMid236[] = {
    num<&P::ip>(88, W::U32),
    num<&P::proxyip>(104, W::U32),
    num<&P::networkspeed>(108, W::I16),
    num<&P::flag_e>(110, W::I16),
    num<&P::flag_a>(112, W::I16),
    num<&P::flag_b>(114, W::I16),
    num<&P::flag_c>(116, W::I16),
    num<&P::is_permit_watch>(118, W::I16),
    num<&P::gamescore>(120, W::I32),
    num<&P::winnum>(124, W::I32),
    num<&P::losenum>(128, W::I32),
    num<&P::equalnum>(132, W::I32),
    num<&P::flag_f>(136, W::I16),
    num<&P::forceexit_num>(138, W::I16),
    num<&P::break_num>(140, W::I16),
    num<&P::status>(142, W::I16),
    num<&P::deskno>(144, W::I16),
    num<&P::seatno>(146, W::I16),
    num<&P::watchno>(148, W::I16),
    num<&P::extra_b>(152, W::I32),
    num<&P::extra_a>(156, W::I32),
    num<&P::extra_c>(160, W::I32),
    text<&P::extra_text>(164, 20),
    num<&P::groupid>(184, W::Low16),
    text<&P::school_name>(188, 48),
};

// The school name is shorter here: member, level and the money values follow it.
constexpr Slot kAlt228[] = {
    num<&P::ip>(88, W::U32),
    num<&P::proxyip>(104, W::U32),
    num<&P::networkspeed>(108, W::I16),
    num<&P::flag_a>(110, W::I16),
    num<&P::flag_b>(112, W::I16),
    num<&P::flag_c>(114, W::I16),
    num<&P::is_permit_watch>(116, W::I16),
    num<&P::gamescore>(120, W::I32),
    num<&P::winnum>(124, W::I32),
    num<&P::losenum>(128, W::I32),
    num<&P::equalnum>(132, W::I32),
    num<&P::status>(136, W::I16),
    num<&P::deskno>(138, W::I16),
    num<&P::seatno>(140, W::I16),
    num<&P::watchno>(142, W::I16),
    num<&P::extra_b>(144, W::I32),
    num<&P::extra_a>(148, W::I32),
    num<&P::extra_c>(152, W::I32),
    text<&P::extra_text>(156, 20),
    num<&P::groupid>(176, W::Low16),
    text<&P::school_name>(180, 34),
    num<&P::ismember>(214, W::I16),
    num<&P::level>(216, W::I16),
    num<&P::money>(220, W::I32),
    num<&P::wealth>(224, W::I32),
};

// The fields of a format in wire order: the common head, then its own.
template <class Fn> void forEachSlot(PersonFormat format, Fn&& fn) {
    // The kFull256 start applies only to a value outside the five listed formats; each listed
    // format replaces it.
    std::span<const Slot> own = kFull256;
    switch (format) {
    case PersonFormat::Full256:
        own = kFull256;
        break;
    case PersonFormat::Wide264:
        own = kWide264;
        break;
    case PersonFormat::Short228:
        own = kShort228;
        break;
    case PersonFormat::Mid236:
        own = kMid236;
        break;
    case PersonFormat::Alt228:
        own = kAlt228;
        break;
    }
    // The head always comes first, so bytes 0–75 (id, the two 34-byte names, sex and headpicid)
    // sit at the same offsets in every format.
    for (const Slot& s : kHead)
        fn(s);
    for (const Slot& s : own)
        fn(s);
}

std::size_t wireWidth(W w) {
    // Low16 counts as 4 bytes because its wire field is a full i32.
    return w == W::I16 || w == W::U16 ? 2 : 4;
}

int64_t readWire(const uint8_t* p, W w) {
    const uint32_t v = platform::readBigEndian(p, wireWidth(w));
    // The raw value is widened by its kind. For example, I16 0xFFFE gives -2 and U16 0xFFFE gives
    // 65534. Low16 drops the upper half first, so 0x0001FFFF gives -1.
    switch (w) {
    case W::U32:
    case W::U16:
        return v;
    case W::I32:
        return int32_t(v);
    case W::I16:
        return int16_t(v);
    case W::Low16:
        return int16_t(v & 0xFFFF);
    }
    return 0;
}

} // namespace

// Families other than 3 to 6, including negative or unknown ones, use the 256-byte format.
PersonFormat PersonFormatOfFamily(int k) {
    switch (k) {
    case 3:
        return PersonFormat::Wide264;
    case 4:
        return PersonFormat::Short228;
    case 5:
        return PersonFormat::Mid236;
    case 6:
        return PersonFormat::Alt228;
    default:
        return PersonFormat::Full256;
    }
}

std::size_t PersonRecordSize(PersonFormat format) {
    switch (format) {
    case PersonFormat::Full256:
        return 256;
    case PersonFormat::Wide264:
        return 264;
    case PersonFormat::Short228:
        return 228;
    case PersonFormat::Mid236:
        return 236;
    case PersonFormat::Alt228:
        return 228;
    }
    // Fallback for a value outside the enum; it matches forEachSlot's choice of the 256-byte
    // table.
    return 256;
}

bool CPersonRecord::Parse(PersonFormat format, std::span<const uint8_t> record) {
    const std::size_t size = PersonRecordSize(format);
    // This one check guards every slot read below, because each table's last field ends exactly at
    // the record size (e.g. extra_text at 236 plus 20 bytes is 256).
    if (record.size() < size)
        return false;
    m_nFormat = format;
    // Resetting first means the fields this format does not carry get TablePerson's initial
    // values, not what an earlier Parse left behind.
    m_Person = TablePerson{};
    forEachSlot(format, [&](const Slot& s) {
        const uint8_t* at = record.data() + s.offset;
        if (s.text) {
            const auto field = s.textToFill(m_Person);
            // The wire text is taken from at most `width` bytes and copied into the member's array
            // through the GBK helpers.
            platform::gbk::copyToField(
                field.data(), field.size(),
                platform::gbk::fieldText(reinterpret_cast<const char*>(at), s.width));
        } else {
            s.set(m_Person, readWire(at, s.wire));
        }
    });
    // This runs after every slot is read, because the rule needs both forbidtype and username,
    // which come from different slots.
    if (format == PersonFormat::Full256) {
        const auto nick = platform::gbk::fieldText(m_Person.nickname);
        if (nick.size() >= 5 && (m_Person.forbidtype & 0xFF) >= 192)
            std::memcpy(m_Person.nickname, m_Person.username, sizeof m_Person.nickname);
    }
    return true;
}

std::vector<uint8_t> CPersonRecord::Build() const {
    // The buffer starts zeroed, so bytes that no slot covers, such as 148–159 in the 256-byte
    // format, go out as 0.
    std::vector<uint8_t> out(PersonRecordSize(m_nFormat), 0);
    forEachSlot(m_nFormat, [&](const Slot& s) {
        uint8_t* at = out.data() + s.offset;
        if (s.text) {
            const auto field = s.text(m_Person);
            platform::gbk::copyToField(reinterpret_cast<char*>(at), s.width,
                                       platform::gbk::fieldText(field.data(), field.size()));
        } else {
            // Each number is cast to uint32_t and written big-endian in the slot's width of 2 or 4
            // bytes.
            platform::writeBigEndian(at, wireWidth(s.wire), uint32_t(s.get(m_Person)));
        }
    });
    return out;
}

void CPersonRecord::ApplyTo(TablePerson& target, int headIconCount) const {
    forEachSlot(m_nFormat, [&](const Slot& s) {
        if (s.text) {
            const auto from = s.text(m_Person);
            // The whole member array is copied, not only the part the wire carries, so target
            // receives this record's full text buffer.
            std::copy(from.begin(), from.end(), s.textToFill(target).begin());
        } else {
            s.set(target, s.get(m_Person));
        }
    });
    if (headIconCount > 0) {
        // The remainder is moved into the range 0 to count-1. For example, headpicid -3 with 10
        // icons gives -3 % 10 = -3, then 7; headpicid 23 gives 3.
        const int m = target.headpicid % headIconCount;
        target.headpicid = int16_t(m < 0 ? m + headIconCount : m);
    }
    target.ismyfriend = 0;
    target.ismydislike = 0;
}

TablePerson CRefereeRecord::ToTablePerson() const {
    // "主裁判" (chief referee) and "副裁判" in GBK.
    static constexpr char kChief[] = "\xD6\xF7\xB2\xC3\xC5\xD0";
    static constexpr char kAssistant[] = "\xB8\xB1\xB2\xC3\xC5\xD0";

    TablePerson p;
    // Every byte of p is zeroed before the fixed values are set, so any field not assigned below
    // is 0.
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    p.id = m_nRefereeId;
    platform::gbk::copyToField(p.username, platform::gbk::fieldText(m_sUserName));
    // Kind 1 picks the chief text and priority 2. Any other kind, 0 included, picks the assistant
    // text and priority 3.
    platform::gbk::copyToField(p.nickname, m_nKind == 1 ? kChief : kAssistant);
    p.priority = m_nKind == 1 ? 2 : 3;
    p.sex = 1;
    p.headpicid = 1;
    p.link_num = 1;
    p.seatno = 0;
    p.status = status;
    p.deskno = deskno;
    p.watchno = watchno;
    p.flag_a = 1;
    p.flag_b = 1;
    p.flag_c = 1;
    p.flag_d = -1;
    return p;
}

} // namespace protocol
