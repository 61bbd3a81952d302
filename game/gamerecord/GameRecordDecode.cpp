// The reading half of the record file (FORMAT.md). The bytes are untrusted:
// the header is checked first (size, magic, version, body length, checksum),
// then every count against its limit and against what the bytes left can
// hold, so that nothing is allocated from a count the file cannot back.
#include "game/gamerecord/ByteStream.h"
#include "game/gamerecord/Crc32.h"
#include "game/gamerecord/FileLayout.h"
#include "game/gamerecord/GameRecord.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace gamerecord {

// The message for a span larger than kMaxFileBytes, which Decode refuses before any other check.
std::string layout::TooLargeError(uint64_t bytes) {
    return "record of " + std::to_string(bytes) + " bytes is larger than the " +
           std::to_string(kMaxFileBytes) + " a record may have";
}

uint64_t CByteReader::get(std::size_t width) {
    // Once failed, every read returns 0 and leaves the position alone, so callers can check Failed
    // once per section.
    if (m_bFailed || Left() < width) {
        m_bFailed = true;
        return 0;
    }
    uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v |= std::to_integer<uint64_t>(m_bytes[m_nAt + i]) << (8 * i);
    m_nAt += width;
    return v;
}

bool CByteReader::Flag() {
    const uint8_t v = U8();
    // A byte above 1 sets the failure but still returns false, so parsing continues and the
    // failure shows at the next check.
    if (v > 1)
        m_bFailed = true;
    return v == 1;
}

std::string CByteReader::Text() {
    // A text is at most 255 bytes; a length beyond the bytes left fails without consuming them and
    // yields an empty string.
    const std::size_t n = U8();
    if (m_bFailed || Left() < n) {
        m_bFailed = true;
        return {};
    }
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(m_bytes[m_nAt + i]);
    m_nAt += n;
    return s;
}

desk::SphereRecords CByteReader::Balls() {
    desk::SphereRecords out{};
    // The whole sixteen-record block is checked up front, so a short block fails with all-zero
    // records before any field is read.
    if (Left() < layout::kBallsBytes) {
        m_bFailed = true;
        return out;
    }
    for (SphereRecord& r : out) {
        r.index = I16();
        r.reserved0 = I16();
        r.m_nX = I32();
        r.m_nY = I32();
        r.m_nZ = I32();
        r.m_nStatus = I16();
        r.reserved1 = I16();
        // By index: a packed record's array may sit unaligned, so no
        // reference may bind to it.
        for (std::size_t i = 0; i < std::extent_v<decltype(SphereRecord::rotation)>; ++i)
            r.rotation[i] = I32();
    }
    return out;
}

namespace {

using layout::EventKind;

// Refuses with a message; the first failure wins.
class CDecoder {
public:
    explicit CDecoder(std::span<const std::byte> body) : m_in(body) {}

    std::optional<GameRecord> Record();
    const std::string& Error() const { return m_sError; }

private:
    // Keeps only the first reason, so a knock-on failure cannot hide the cause; returning false
    // lets callers return its result directly.
    bool Refuse(std::string why) {
        if (m_sError.empty())
            m_sError = "damaged record: " + std::move(why);
        return false;
    }
    // A count within its limit whose items, at their smallest, fit the bytes left.
    bool CountFits(std::size_t count, std::size_t limit, std::size_t minBytes,
                   const std::string& what);
    bool ReadPerson(Person& p);
    bool ReadHand(Hand& hand, const std::string& where);
    bool ReadEvent(Event& event, const std::string& where);

    CByteReader m_in;
    std::string m_sError;
};

bool CDecoder::CountFits(std::size_t count, std::size_t limit, std::size_t minBytes,
                         const std::string& what) {
    // A count read past the end is 0 and would pass the other tests, so truncation has to be
    // checked first.
    if (m_in.Failed())
        return Refuse(what + ": the count runs past the end");
    if (count > limit)
        return Refuse(what + ": " + std::to_string(count) + " is more than the limit of " +
                      std::to_string(limit));
    // Division rather than multiplication, so the product cannot overflow; e.g. 100 bytes left and
    // 8-byte minimal events allow at most 12 events.
    if (count > m_in.Left() / minBytes)
        return Refuse(what + ": " + std::to_string(count) + " cannot fit in the " +
                      std::to_string(m_in.Left()) + " bytes left");
    return true;
}

// A short read anywhere surfaces only in the final Failed check.
bool CDecoder::ReadPerson(Person& p) {
    p.id = m_in.U32();
    p.seat = m_in.I16();
    p.status = m_in.I16();
    p.userName = m_in.Text();
    p.nickName = m_in.Text();
    return !m_in.Failed();
}

bool CDecoder::ReadEvent(Event& event, const std::string& where) {
    const uint8_t kind = m_in.U8();
    // The kind byte selects the layout; every case relies on the sticky failure, which is checked
    // once after the switch.
    switch (static_cast<EventKind>(kind)) {
    case EventKind::Shot: {
        Shot s;
        s.shooter = m_in.I16();
        s.isBreak = m_in.Flag();
        s.strike.arc = m_in.I32();
        s.strike.speed = m_in.I32();
        s.strike.x = m_in.I32();
        s.strike.y = m_in.I32();
        s.strike.z = m_in.I32();
        s.beginStatus = m_in.I16();
        // A flag byte says whether the shooter's report follows; only then are its balls and
        // counters in the file.
        if (m_in.Flag()) {
            Report r;
            r.balls = m_in.Balls();
            r.firstPocketed = m_in.I16();
            r.cushionBalls = m_in.I16();
            r.touchedNothing = m_in.I16();
            r.touchedMyself = m_in.I16();
            r.noCushion = m_in.I16();
            s.report = r;
        }
        s.verdict.balls = m_in.Balls();
        s.verdict.nextSeat = m_in.U16();
        s.verdict.chances = m_in.I16();
        s.verdict.status = m_in.I16();
        s.verdict.foul = m_in.I16();
        s.verdict.solidsSeat = m_in.U16();
        s.verdict.stripesSeat = m_in.U16();
        s.msFromHandStart = m_in.U32();
        event = std::move(s);
        break;
    }
    case EventKind::Placement: {
        Placement p;
        p.seat = m_in.I16();
        p.x = m_in.I32();
        p.y = m_in.I32();
        p.z = m_in.I32();
        event = p;
        break;
    }
    case EventKind::TimeOut: {
        TimeOut t;
        t.seat = m_in.I16();
        t.placing = m_in.Flag();
        t.nextSeat = m_in.U16();
        t.chances = m_in.I16();
        event = t;
        break;
    }
    case EventKind::Rebuild: {
        Rebuild r;
        r.balls = m_in.Balls();
        r.nextSeat = m_in.U16();
        event = r;
        break;
    }
    default:
        // An unknown kind may be the 0 a short read yields, so truncation is reported before the
        // unknown-kind message.
        if (m_in.Failed())
            return Refuse(where + " runs past the end");
        return Refuse(where + " is of unknown kind " + std::to_string(kind));
    }
    if (m_in.Failed())
        return Refuse(where + " runs past the end or holds a bad flag");
    return true;
}

bool CDecoder::ReadHand(Hand& hand, const std::string& where) {
    hand.breaker = m_in.U16();
    hand.rack = m_in.Balls();
    // The 32-bit count must pass CountFits before resize allocates, so a forged count cannot force
    // a large allocation.
    const std::size_t events = m_in.U32();
    if (!CountFits(events, kMaxEventsPerHand, layout::kMinEventBytes, where + " events"))
        return false;
    hand.events.resize(events);
    for (std::size_t i = 0; i < events; ++i)
        if (!ReadEvent(hand.events[i], where + " event " + std::to_string(i + 1)))
            return false;
    hand.winner = m_in.I16();
    hand.endReason = m_in.Text();
    if (m_in.Flag()) {
        Scores s;
        s.winner = m_in.U16();
        // Five two-seat arrays, seat 0 then seat 1, in the order score, totalScore, win, lose,
        // equal.
        for (auto* field : {s.score, s.totalScore, s.win, s.lose, s.equal})
            for (int seat = 0; seat < 2; ++seat)
                field[seat] = m_in.I32();
        hand.scores = s;
    }
    if (m_in.Failed())
        return Refuse(where + ": its end runs past the end or holds a bad flag");
    return true;
}

// Reads the game header, the persons, then the hands; each count is checked before its vector is
// sized.
std::optional<GameRecord> CDecoder::Record() {
    GameRecord r;
    r.tableId = m_in.U32();
    r.ownSeat = m_in.I16();
    r.startedUnixMs = m_in.I64();
    r.recorder = m_in.Text();
    // The fixed fields and the recorder text must be present before any count is trusted.
    if (m_in.Failed()) {
        Refuse("the game's header runs past the end");
        return std::nullopt;
    }
    const std::size_t persons = m_in.U16();
    if (!CountFits(persons, kMaxPersons, layout::kMinPersonBytes, "persons"))
        return std::nullopt;
    r.persons.resize(persons);
    for (std::size_t i = 0; i < persons; ++i)
        if (!ReadPerson(r.persons[i])) {
            Refuse("person " + std::to_string(i + 1) + " runs past the end");
            return std::nullopt;
        }
    const std::size_t hands = m_in.U16();
    if (!CountFits(hands, kMaxHands, layout::kMinHandBytes, "hands"))
        return std::nullopt;
    r.hands.resize(hands);
    for (std::size_t i = 0; i < hands; ++i)
        if (!ReadHand(r.hands[i], "hand " + std::to_string(i + 1)))
            return std::nullopt;
    // The body length is exact, so bytes left after the last hand mean the layout and the file
    // disagree.
    if (m_in.Left() != 0) {
        Refuse(std::to_string(m_in.Left()) + " bytes after the last hand");
        return std::nullopt;
    }
    return r;
}

// A ReadResult that holds no record, only the given message.
ReadResult Fail(std::string error) {
    ReadResult out;
    out.error = std::move(error);
    return out;
}

} // namespace

ReadResult Decode(std::span<const std::byte> bytes) {
    // Checks run cheapest first: the size limit, magic, header, version, exact length, checksum,
    // and only then the body.
    if (bytes.size() > kMaxFileBytes)
        return Fail(layout::TooLargeError(bytes.size()));
    // Only as many magic bytes as the file has are compared, so a short file that starts right
    // falls through to the truncation message.
    const std::size_t magicBytes = std::min(bytes.size(), layout::kMagic.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicBytes),
                    layout::kMagic.begin()))
        return Fail("not a game record (bad magic)");
    CByteReader header(bytes);
    header.U32(); // the magic, checked above
    const uint16_t version = header.U16();
    header.U16(); // flags: none defined, ignored
    const uint32_t bodyLength = header.U32();
    if (header.Failed())
        return Fail("truncated record: " + std::to_string(bytes.size()) +
                    " bytes, shorter than its header");
    if (version > kFormatVersion)
        return Fail("record format version " + std::to_string(version) +
                    " is newer than this program reads (" + std::to_string(kFormatVersion) + ")");
    if (version == 0)
        return Fail("record format version 0 does not exist");
    const std::size_t expected =
        layout::kHeaderBytes + std::size_t{bodyLength} + layout::kTrailerBytes;
    if (bytes.size() < expected)
        return Fail("truncated record: " + std::to_string(bytes.size()) + " of " +
                    std::to_string(expected) + " bytes");
    if (bytes.size() > expected)
        return Fail("damaged record: " + std::to_string(bytes.size() - expected) +
                    " bytes after its end");
    // The checksum covers the header and the body, everything before the trailing four bytes.
    const auto covered = bytes.first(expected - layout::kTrailerBytes);
    CByteReader trailer(bytes.subspan(covered.size()));
    if (trailer.U32() != Crc32(covered))
        return Fail("damaged record: checksum mismatch");

    // The decoder sees only the body, so its final test for bytes left means the stated body
    // length is used in full.
    CDecoder decoder(bytes.subspan(layout::kHeaderBytes, bodyLength));
    ReadResult out;
    out.record = decoder.Record();
    if (!out.record)
        out.error = decoder.Error();
    return out;
}

} // namespace gamerecord
