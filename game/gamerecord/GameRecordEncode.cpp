// The writing half of the record file (FORMAT.md).
#include "game/gamerecord/ByteStream.h"
#include "game/gamerecord/Crc32.h"
#include "game/gamerecord/FileLayout.h"
#include "game/gamerecord/GameRecord.h"
#include "platform/text/Bounded.h"

#include <algorithm>
#include <type_traits>

namespace gamerecord {

// Writes a one-byte length and then the raw bytes, with no terminator. The text is first cut by
// boundedText to at most kMaxTextBytes + 1 bytes, so the length comes from the cut view and not
// from the input.
void CByteWriter::Text(std::string_view gbk) {
    const std::string_view cut = platform::boundedText(gbk, kMaxTextBytes + 1);
    U8(static_cast<uint8_t>(cut.size()));
    for (const char c : cut)
        m_bytes.push_back(static_cast<std::byte>(c));
}

// No count comes before the records, so a reader must already know how many follow. Each record is
// written field by field in a fixed order: index, reserved0, x, y, z, status, reserved1, then
// every rotation element.
void CByteWriter::Balls(const desk::SphereRecords& balls) {
    for (const SphereRecord& r : balls) {
        I16(r.index);
        I16(r.reserved0);
        I32(r.m_nX);
        I32(r.m_nY);
        I32(r.m_nZ);
        I16(r.m_nStatus);
        I16(r.reserved1);
        // By index: a packed record's array may sit unaligned, so no
        // reference may bind to it.
        for (std::size_t i = 0; i < std::extent_v<decltype(SphereRecord::rotation)>; ++i)
            I32(r.rotation[i]);
    }
}

// Overwrites four bytes that are already written, lowest byte first. For example, v = 0x01020304
// gives the bytes 04 03 02 01. The range at to at + 3 must lie inside the buffer.
void CByteWriter::PatchU32(std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        m_bytes[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFFu);
}

namespace {

using layout::EventKind;

void WriteStrike(CByteWriter& w, const Strike& s) {
    w.I32(s.arc);
    w.I32(s.speed);
    w.I32(s.x);
    w.I32(s.y);
    w.I32(s.z);
}

void WriteReport(CByteWriter& w, const Report& r) {
    w.Balls(r.balls);
    w.I16(r.firstPocketed);
    w.I16(r.cushionBalls);
    w.I16(r.touchedNothing);
    w.I16(r.touchedMyself);
    w.I16(r.noCushion);
}

void WriteVerdict(CByteWriter& w, const Verdict& v) {
    w.Balls(v.balls);
    w.U16(v.nextSeat);
    w.I16(v.chances);
    w.I16(v.status);
    w.I16(v.foul);
    w.U16(v.solidsSeat);
    w.U16(v.stripesSeat);
}

// Each event starts with a one-byte EventKind tag that tells a reader which field layout follows.
// The static_assert stops the build if the variant gains an alternative that this function does
// not handle.
void WriteEvent(CByteWriter& w, const Event& event) {
    std::visit(
        [&w](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Shot>) {
                w.U8(static_cast<uint8_t>(EventKind::Shot));
                w.I16(e.shooter);
                w.Flag(e.isBreak);
                WriteStrike(w, e.strike);
                w.I16(e.beginStatus);
                // The presence flag comes before the optional report, because the reader needs it
                // to know whether report bytes follow before the verdict.
                w.Flag(e.report.has_value());
                if (e.report)
                    WriteReport(w, *e.report);
                WriteVerdict(w, e.verdict);
                w.U32(e.msFromHandStart);
            } else if constexpr (std::is_same_v<T, Placement>) {
                w.U8(static_cast<uint8_t>(EventKind::Placement));
                w.I16(e.seat);
                w.I32(e.x);
                w.I32(e.y);
                w.I32(e.z);
            } else if constexpr (std::is_same_v<T, TimeOut>) {
                w.U8(static_cast<uint8_t>(EventKind::TimeOut));
                w.I16(e.seat);
                w.Flag(e.placing);
                w.U16(e.nextSeat);
                w.I16(e.chances);
            } else {
                static_assert(std::is_same_v<T, Rebuild>);
                w.U8(static_cast<uint8_t>(EventKind::Rebuild));
                w.Balls(e.balls);
                w.U16(e.nextSeat);
            }
        },
        event);
}

// Writes the winner, then five two-seat arrays in the order score, totalScore, win, lose, equal,
// with seat 0 before seat 1. That is 2 + 5 × 2 × 4 = 42 bytes.
void WriteScores(CByteWriter& w, const Scores& s) {
    w.U16(s.winner);
    for (const auto* field : {s.score, s.totalScore, s.win, s.lose, s.equal})
        for (int seat = 0; seat < 2; ++seat)
            w.I32(field[seat]);
}

void WriteHand(CByteWriter& w, const Hand& hand) {
    w.U16(hand.breaker);
    w.Balls(hand.rack);
    // A record past the limits keeps what a reader accepts.
    const std::size_t events = std::min(hand.events.size(), kMaxEventsPerHand);
    // The count written is the capped count, so it always matches the number of events that
    // follow.
    w.U32(static_cast<uint32_t>(events));
    for (std::size_t i = 0; i < events; ++i)
        WriteEvent(w, hand.events[i]);
    w.I16(hand.winner);
    w.Text(hand.endReason);
    w.Flag(hand.scores.has_value());
    if (hand.scores)
        WriteScores(w, *hand.scores);
}

} // namespace

// The header holds the magic, the version, the flags and a body-length slot that starts as zero.
// The body follows, then the length is patched in, and a CRC of everything is appended last.
std::vector<std::byte> Encode(const GameRecord& record) {
    CByteWriter w;
    for (const std::byte b : layout::kMagic)
        w.U8(std::to_integer<uint8_t>(b));
    w.U16(kFormatVersion);
    w.U16(0); // flags: none defined
    // PatchU32(8, …) overwrites this slot, so the slot must start at byte 8. Version and flags
    // take 4 bytes, which leaves the magic 4 bytes.
    w.U32(0); // the body's length, patched below

    w.U32(record.tableId);
    w.I16(record.ownSeat);
    w.I64(record.startedUnixMs);
    w.Text(record.recorder);

    // Persons and hands are capped like events, and the count written is the capped one.
    const std::size_t persons = std::min(record.persons.size(), kMaxPersons);
    w.U16(static_cast<uint16_t>(persons));
    for (std::size_t i = 0; i < persons; ++i) {
        const Person& p = record.persons[i];
        w.U32(p.id);
        w.I16(p.seat);
        w.I16(p.status);
        w.Text(p.userName);
        w.Text(p.nickName);
    }

    const std::size_t hands = std::min(record.hands.size(), kMaxHands);
    w.U16(static_cast<uint16_t>(hands));
    for (std::size_t i = 0; i < hands; ++i)
        WriteHand(w, record.hands[i]);

    // The body length counts everything after kHeaderBytes and before the CRC. For example, a
    // 12-byte header and 112 bytes written so far give 100.
    w.PatchU32(8, static_cast<uint32_t>(w.size() - layout::kHeaderBytes));
    // The CRC covers the header and the body, including the patched length, and is not counted in
    // that length.
    w.U32(Crc32(w.Bytes()));
    return std::move(w.Bytes());
}

} // namespace gamerecord
