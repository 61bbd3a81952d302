/*
 * Checks that Encode and Decode keep every field of a GameRecord, and that Decode refuses bad
 * input with an error naming the fault. An encoded record starts with a header: the magic, the
 * format version at offset 4 and the body length at offset 8. The body starts at offset 12 and
 * holds the persons, then the hands with their events. A trailer holding a CRC-32 of everything
 * before it ends the file. To reach a particular body check, tests edit bytes at offsets worked
 * out for a known record, then call Reseal so the length and checksum agree again.
 */
#include "game/gamerecord/GameRecord.h"

#include "SampleRecord.h"
#include "game/gamerecord/Crc32.h"
#include "game/gamerecord/FileLayout.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace gamerecord {
namespace {

using Bytes = std::vector<std::byte>;

bool SameBalls(const desk::SphereRecords& a, const desk::SphereRecords& b) {
    // Compares the ball arrays byte for byte, so every field, the rotation array included, must
    // match.
    return std::memcmp(a.data(), b.data(), sizeof(SphereRecord) * a.size()) == 0;
}

// Each Fields overload ties a struct's members into a tuple, so one EXPECT_EQ compares them all
// and prints both sides on failure.
auto Fields(const Strike& s) {
    return std::tie(s.arc, s.speed, s.x, s.y, s.z);
}
auto Fields(const Placement& p) {
    return std::tie(p.seat, p.x, p.y, p.z);
}
auto Fields(const TimeOut& t) {
    return std::tie(t.seat, t.placing, t.nextSeat, t.chances);
}
auto Fields(const Person& p) {
    return std::tie(p.id, p.seat, p.status, p.userName, p.nickName);
}
auto Fields(const Verdict& v) {
    return std::tie(v.nextSeat, v.chances, v.status, v.foul, v.solidsSeat, v.stripesSeat);
}
auto Fields(const Report& r) {
    return std::tie(r.firstPocketed, r.cushionBalls, r.touchedNothing, r.touchedMyself,
                    r.noCushion);
}
auto Fields(const Scores& s) {
    // Each pair of per-seat values is copied into a vector, so the tuple compares and prints them
    // as values.
    return std::make_tuple(s.winner, std::vector<int32_t>{s.score[0], s.score[1]},
                           std::vector<int32_t>{s.totalScore[0], s.totalScore[1]},
                           std::vector<int32_t>{s.win[0], s.win[1]},
                           std::vector<int32_t>{s.lose[0], s.lose[1]},
                           std::vector<int32_t>{s.equal[0], s.equal[1]});
}

void ExpectSameEvent(const Event& want, const Event& got, const std::string& where) {
    SCOPED_TRACE(where);
    // The same alternative must be held first; ASSERT returns early, so the std::get calls below
    // cannot throw on a mismatch.
    ASSERT_EQ(want.index(), got.index());
    if (const auto* w = std::get_if<Shot>(&want)) {
        const auto& g = std::get<Shot>(got);
        EXPECT_EQ(std::tie(w->shooter, w->isBreak, w->beginStatus, w->msFromHandStart),
                  std::tie(g.shooter, g.isBreak, g.beginStatus, g.msFromHandStart));
        EXPECT_EQ(Fields(w->strike), Fields(g.strike));
        // Whether the report is present must match before it is dereferenced.
        ASSERT_EQ(w->report.has_value(), g.report.has_value());
        if (w->report) {
            EXPECT_EQ(Fields(*w->report), Fields(*g.report));
            EXPECT_TRUE(SameBalls(w->report->balls, g.report->balls));
        }
        EXPECT_EQ(Fields(w->verdict), Fields(g.verdict));
        EXPECT_TRUE(SameBalls(w->verdict.balls, g.verdict.balls));
    } else if (const auto* p = std::get_if<Placement>(&want)) {
        EXPECT_EQ(Fields(*p), Fields(std::get<Placement>(got)));
    } else if (const auto* t = std::get_if<TimeOut>(&want)) {
        EXPECT_EQ(Fields(*t), Fields(std::get<TimeOut>(got)));
    } else {
        // Anything that is not a Shot, a Placement or a TimeOut is taken to be a Rebuild.
        const auto& w2 = std::get<Rebuild>(want);
        const auto& g2 = std::get<Rebuild>(got);
        EXPECT_EQ(w2.nextSeat, g2.nextSeat);
        EXPECT_TRUE(SameBalls(w2.balls, g2.balls));
    }
}

void ExpectSameRecord(const GameRecord& want, const GameRecord& got) {
    EXPECT_EQ(std::tie(want.tableId, want.ownSeat, want.startedUnixMs, want.recorder),
              std::tie(got.tableId, got.ownSeat, got.startedUnixMs, got.recorder));
    // Sizes are asserted before the loops so that indexing got stays in range.
    ASSERT_EQ(want.persons.size(), got.persons.size());
    for (std::size_t i = 0; i < want.persons.size(); ++i)
        EXPECT_EQ(Fields(want.persons[i]), Fields(got.persons[i])) << "person " << i;
    ASSERT_EQ(want.hands.size(), got.hands.size());
    for (std::size_t h = 0; h < want.hands.size(); ++h) {
        const Hand& w = want.hands[h];
        const Hand& g = got.hands[h];
        SCOPED_TRACE("hand " + std::to_string(h));
        EXPECT_EQ(std::tie(w.breaker, w.winner, w.endReason),
                  std::tie(g.breaker, g.winner, g.endReason));
        EXPECT_TRUE(SameBalls(w.rack, g.rack));
        ASSERT_EQ(w.scores.has_value(), g.scores.has_value());
        if (w.scores) {
            EXPECT_EQ(Fields(*w.scores), Fields(*g.scores));
        }
        ASSERT_EQ(w.events.size(), g.events.size());
        for (std::size_t e = 0; e < w.events.size(); ++e)
            ExpectSameEvent(w.events[e], g.events[e], "event " + std::to_string(e));
    }
}

// Offsets in the file of a record whose recorder text is empty.
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kBodyAt = 12;
// These offsets hold only while the recorder text is empty, as it is in BodyFaultsAreRefused,
// because that text comes before the person count.
constexpr std::size_t kPersonCountAt = kBodyAt + 4 + 2 + 8 + 1;

// Writes v little-endian into width bytes starting at at; higher bytes of v are dropped, and b
// must already be long enough.
void PutLe(Bytes& b, std::size_t at, uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        b[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFFu);
}

// Recomputes the body length and the checksum after an edit, so that the
// checks behind them are reached.
Bytes Reseal(Bytes b) {
    // The trailer is dropped first so that the new body length, everything after kBodyAt, and the
    // checksum cover only the header and the body.
    b.resize(b.size() - layout::kTrailerBytes);
    PutLe(b, 8, b.size() - kBodyAt, 4);
    const uint32_t crc = Crc32(b);
    // A zeroed trailer is put back and its first 4 bytes get the checksum.
    b.resize(b.size() + layout::kTrailerBytes);
    PutLe(b, b.size() - layout::kTrailerBytes, crc, 4);
    return b;
}

GameRecord Sample() {
    return testing::SampleRecord();
}

TEST(GameRecord, RoundTripKeepsEveryField) {
    // Runs once with the break's report and once without, so both the present and the absent form
    // of the optional report are read back.
    for (const bool withReport : {true, false}) {
        GameRecord record = Sample();
        if (!withReport)
            std::get<Shot>(record.hands[0].events[0]).report.reset();
        const ReadResult read = Decode(Encode(record));
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_TRUE(read.error.empty());
        ExpectSameRecord(record, *read.record);
    }
}

TEST(GameRecord, LongTextsAreCutToWholeCharacters) {
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::string gbkChar = "\xC7\xF2";
    std::string gbk;
    while (gbk.size() < 300)
        gbk += gbkChar;
    const Case cases[] = {
        {std::string(300, 'a'), std::string(kMaxTextBytes, 'a')},
        {std::string(kMaxTextBytes, 'b'), std::string(kMaxTextBytes, 'b')},
        // 255 bytes would split the 128th character: it goes whole.
        {gbk, gbk.substr(0, kMaxTextBytes - 1)},
        {"x" + gbk, ("x" + gbk).substr(0, kMaxTextBytes)},
    };
    for (const Case& c : cases) {
        GameRecord record = Sample();
        record.persons[0].nickName = c.text;
        record.hands[0].endReason = c.text;
        const ReadResult read = Decode(Encode(record));
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(read.record->persons[0].nickName, c.kept);
        EXPECT_EQ(read.record->hands[0].endReason, c.kept);
    }
}

TEST(GameRecord, EveryTruncationIsRefused) {
    const Bytes whole = Encode(Sample());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // Every prefix, down to the empty one, must fail with a non-empty error.
        const ReadResult read = Decode(std::span(whole).first(n));
        ASSERT_FALSE(read.Ok()) << n;
        ASSERT_FALSE(read.error.empty()) << n;
    }
    // The same with the header and the checksum made to agree, so that each
    // cut reaches the section it falls in.
    for (std::size_t n = kBodyAt; n + layout::kTrailerBytes < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        cut.resize(cut.size() + layout::kTrailerBytes);
        const ReadResult read = Decode(Reseal(cut));
        ASSERT_FALSE(read.Ok()) << n;
        ASSERT_NE(read.error.find("damaged record"), std::string::npos) << n << read.error;
    }
}

TEST(GameRecord, HeaderFaultsAreNamed) {
    const Bytes good = Encode(Sample());
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    // Copies the good bytes and applies one edit, so each case differs from a valid record in one
    // way only.
    auto edited = [&good](auto edit) {
        Bytes b = good;
        edit(b);
        return b;
    };
    const Case cases[] = {
        {"future version", edited([](Bytes& b) { PutLe(b, kVersionAt, 7, 2); }),
         "record format version 7 is newer than this program reads (1)"},
        {"version zero", edited([](Bytes& b) { PutLe(b, kVersionAt, 0, 2); }),
         "record format version 0 does not exist"},
        {"bad magic", edited([](Bytes& b) { b[1] = std::byte{'X'}; }),
         "not a game record (bad magic)"},
        {"not a record at all", Bytes(40, std::byte{0x20}), "not a game record (bad magic)"},
        {"half a header", Bytes(good.begin(), good.begin() + 6), "truncated record: 6 bytes"},
        {"trailing garbage", edited([](Bytes& b) { b.push_back(std::byte{0}); }),
         "damaged record: 1 bytes after its end"},
        {"damaged byte", edited([](Bytes& b) { b[kBodyAt + 40] ^= std::byte{0x10}; }),
         "damaged record: checksum mismatch"},
        {"body length past the file", edited([](Bytes& b) { PutLe(b, 8, 0xFFFFFFF0u, 4); }),
         "truncated record"},
    };
    for (const Case& c : cases) {
        const ReadResult read = Decode(c.bytes);
        EXPECT_FALSE(read.Ok()) << c.name;
        // Only the start of the error is compared, since some messages go on after it, such as the
        // size in the truncated-record case.
        EXPECT_EQ(read.error.substr(0, c.error.size()), c.error) << c.name << ": " << read.error;
    }
}

TEST(GameRecord, OversizedInputIsRefusedUnread) {
    Bytes huge(kMaxFileBytes + 1, std::byte{0});
    // With the magic in place, the refusal has to come from the size check and not from the magic
    // check.
    std::copy(layout::kMagic.begin(), layout::kMagic.end(), huge.begin());
    const ReadResult read = Decode(huge);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find("is larger than"), std::string::npos) << read.error;
}

// Faults inside a body whose length and checksum agree: a count or a value
// that only a writer fault or a forged file could produce.
TEST(GameRecord, BodyFaultsAreRefused) {
    GameRecord record;
    // An empty recorder keeps kPersonCountAt valid for this record.
    record.recorder = ""; // fixes the offsets below
    record.persons = {{1, 0, 4, "a", "b"}};
    Hand hand;
    hand.events.push_back(TimeOut{0, false, 1, 1});
    record.hands.push_back(hand);
    const Bytes good = Encode(record);
    ASSERT_TRUE(Decode(good).Ok());
    // The offsets below are sums for this exact record: one person with one-character texts and
    // one hand holding a single TimeOut. Changing the record moves them.
    const std::size_t personBytes = 4 + 2 + 2 + 2 + 2;
    const std::size_t handCountAt = kPersonCountAt + 2 + personBytes;
    const std::size_t eventCountAt = handCountAt + 2 + 2 + layout::kBallsBytes;
    // The event count takes 4 bytes, matching the width used for it in the cases below.
    const std::size_t eventAt = eventCountAt + 4;
    // The placing flag comes after the event's 1-byte kind and 2 further bytes.
    const std::size_t placingFlagAt = eventAt + 1 + 2;

    struct Case {
        const char* name;
        std::size_t at;
        uint64_t value;
        std::size_t width;
        std::string error;
    };
    // Errors count hands and events from 1. The "past the bytes" cases stay under the limits but
    // ask for more than the body holds.
    const Case cases[] = {
        {"persons past the limit", kPersonCountAt, kMaxPersons + 1, 2, "more than the limit"},
        {"hands past the limit", handCountAt, kMaxHands + 1, 2, "more than the limit"},
        {"hands past the bytes", handCountAt, 2, 2, "cannot fit"},
        {"events past the limit", eventCountAt, 0xFFFFFFFFu, 4, "more than the limit"},
        {"events past the bytes", eventCountAt, 900, 4, "cannot fit"},
        {"unknown event kind", eventAt, 9, 1, "hand 1 event 1 is of unknown kind 9"},
        {"flag neither 0 nor 1", placingFlagAt, 2, 1, "hand 1 event 1"},
        {"text past the body", good.size() - layout::kTrailerBytes - 2, 200, 1,
         "hand 1: its end runs past the end"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        PutLe(b, c.at, c.value, c.width);
        const ReadResult read = Decode(Reseal(b));
        EXPECT_FALSE(read.Ok()) << c.name;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
    }

    // Three zero bytes are inserted before the trailer and resealed; they must be reported as left
    // over after the last hand, not skipped.
    Bytes longer = good;
    longer.insert(longer.end() - static_cast<std::ptrdiff_t>(layout::kTrailerBytes), 3,
                  std::byte{0});
    const ReadResult read = Decode(Reseal(longer));
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find("3 bytes after the last hand"), std::string::npos) << read.error;
}

// A record past the limits is written as much as a reader accepts.
TEST(GameRecord, EncodeKeepsWithinTheLimits) {
    // Encode writes no more than kMaxPersons persons and kMaxEventsPerHand events, dropping the
    // rest, so the result still decodes and holds exactly the limits.
    GameRecord record;
    record.persons.resize(kMaxPersons + 3);
    Hand hand;
    hand.events.resize(kMaxEventsPerHand + 1, Event{TimeOut{}});
    record.hands.push_back(hand);
    const ReadResult read = Decode(Encode(record));
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.record->persons.size(), kMaxPersons);
    EXPECT_EQ(read.record->hands[0].events.size(), kMaxEventsPerHand);
}

} // namespace
} // namespace gamerecord
