// The writing half of the record file (FORMAT.md).
#include "game/gamerecord/ByteStream.h"
#include "game/gamerecord/Crc32.h"
#include "game/gamerecord/FileLayout.h"
#include "game/gamerecord/GameRecord.h"
#include "platform/text/Bounded.h"

#include <algorithm>
#include <type_traits>

namespace gamerecord {

void CByteWriter::text(std::string_view gbk) {
    const std::string_view cut = platform::boundedText(gbk, kMaxTextBytes + 1);
    u8(static_cast<uint8_t>(cut.size()));
    for (const char c : cut)
        m_bytes.push_back(static_cast<std::byte>(c));
}

void CByteWriter::balls(const desk::SphereRecords& balls) {
    for (const SphereRecord& r : balls) {
        i16(r.index);
        i16(r.reserved0);
        i32(r.m_nX);
        i32(r.m_nY);
        i32(r.m_nZ);
        i16(r.m_nStatus);
        i16(r.reserved1);
        // By index: a packed record's array may sit unaligned, so no
        // reference may bind to it.
        for (std::size_t i = 0; i < std::extent_v<decltype(SphereRecord::rotation)>; ++i)
            i32(r.rotation[i]);
    }
}

void CByteWriter::patchU32(std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        m_bytes[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFFu);
}

namespace {

using layout::EventKind;

void WriteStrike(CByteWriter& w, const Strike& s) {
    w.i32(s.arc);
    w.i32(s.speed);
    w.i32(s.x);
    w.i32(s.y);
    w.i32(s.z);
}

void WriteReport(CByteWriter& w, const Report& r) {
    w.balls(r.balls);
    w.i16(r.firstPocketed);
    w.i16(r.cushionBalls);
    w.i16(r.touchedNothing);
    w.i16(r.touchedMyself);
    w.i16(r.noCushion);
}

void WriteVerdict(CByteWriter& w, const Verdict& v) {
    w.balls(v.balls);
    w.u16(v.nextSeat);
    w.i16(v.chances);
    w.i16(v.status);
    w.i16(v.foul);
    w.u16(v.solidsSeat);
    w.u16(v.stripesSeat);
}

void WriteEvent(CByteWriter& w, const Event& event) {
    std::visit(
        [&w](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Shot>) {
                w.u8(static_cast<uint8_t>(EventKind::Shot));
                w.i16(e.shooter);
                w.flag(e.isBreak);
                WriteStrike(w, e.strike);
                w.i16(e.beginStatus);
                w.flag(e.report.has_value());
                if (e.report)
                    WriteReport(w, *e.report);
                WriteVerdict(w, e.verdict);
                w.u32(e.msFromHandStart);
            } else if constexpr (std::is_same_v<T, Placement>) {
                w.u8(static_cast<uint8_t>(EventKind::Placement));
                w.i16(e.seat);
                w.i32(e.x);
                w.i32(e.y);
                w.i32(e.z);
            } else if constexpr (std::is_same_v<T, TimeOut>) {
                w.u8(static_cast<uint8_t>(EventKind::TimeOut));
                w.i16(e.seat);
                w.flag(e.placing);
                w.u16(e.nextSeat);
                w.i16(e.chances);
            } else {
                static_assert(std::is_same_v<T, Rebuild>);
                w.u8(static_cast<uint8_t>(EventKind::Rebuild));
                w.balls(e.balls);
                w.u16(e.nextSeat);
            }
        },
        event);
}

void WriteScores(CByteWriter& w, const Scores& s) {
    w.u16(s.winner);
    for (const auto* field : {s.score, s.totalScore, s.win, s.lose, s.equal})
        for (int seat = 0; seat < 2; ++seat)
            w.i32(field[seat]);
}

void WriteHand(CByteWriter& w, const Hand& hand) {
    w.u16(hand.breaker);
    w.balls(hand.rack);
    // A record past the limits keeps what a reader accepts.
    const std::size_t events = std::min(hand.events.size(), kMaxEventsPerHand);
    w.u32(static_cast<uint32_t>(events));
    for (std::size_t i = 0; i < events; ++i)
        WriteEvent(w, hand.events[i]);
    w.i16(hand.winner);
    w.text(hand.endReason);
    w.flag(hand.scores.has_value());
    if (hand.scores)
        WriteScores(w, *hand.scores);
}

} // namespace

std::vector<std::byte> Encode(const GameRecord& record) {
    CByteWriter w;
    for (const std::byte b : layout::kMagic)
        w.u8(std::to_integer<uint8_t>(b));
    w.u16(kFormatVersion);
    w.u16(0); // flags: none defined
    w.u32(0); // the body's length, patched below

    w.u32(record.tableId);
    w.i16(record.ownSeat);
    w.i64(record.startedUnixMs);
    w.text(record.recorder);

    const std::size_t persons = std::min(record.persons.size(), kMaxPersons);
    w.u16(static_cast<uint16_t>(persons));
    for (std::size_t i = 0; i < persons; ++i) {
        const Person& p = record.persons[i];
        w.u32(p.id);
        w.i16(p.seat);
        w.i16(p.status);
        w.text(p.userName);
        w.text(p.nickName);
    }

    const std::size_t hands = std::min(record.hands.size(), kMaxHands);
    w.u16(static_cast<uint16_t>(hands));
    for (std::size_t i = 0; i < hands; ++i)
        WriteHand(w, record.hands[i]);

    w.patchU32(8, static_cast<uint32_t>(w.size() - layout::kHeaderBytes));
    w.u32(Crc32(w.bytes()));
    return std::move(w.bytes());
}

} // namespace gamerecord
