/*
 * Tests CBodyWriter and CBodyReader, which write and read big-endian packet bodies. A body is made
 * of fixed-width integers, zero padding and fixed-size text fields. Writer calls chain and append
 * to one byte vector. The reader moves a cursor forward, and the first read past the end leaves it
 * failed for good, so every later read yields zero.
 */
#include "platform/wire/CBodyReader.h"
#include "platform/wire/CBodyWriter.h"

#include <functional>
#include <gtest/gtest.h>

using platform::CBodyReader;
using platform::CBodyWriter;

namespace {

TEST(BodyWriter, WritesBigEndianFieldsPaddingAndText) {
    CBodyWriter w;
    // Traced: 0x0259 gives 02 59, -2 gives FF FE, and -1 gives four FF bytes. Pad(2) adds two
    // zeros, Text("ab", 4) gives 'a' 'b' 0 0, and U8 adds 7, for 19 bytes in all.
    w.U16(0x0259).I16(-2).U32(0x01020304).I32(-1).Pad(2).Text("ab", 4).U8(7);
    const std::vector<uint8_t> expected = {0x02, 0x59, 0xFF, 0xFE, 1,   2,   3, 4, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0,    0,    'a', 'b', 0, 0, 7};
    EXPECT_EQ(w.data(), expected);
}

TEST(BodyWriter, TextFieldIsCutToWholeCharactersAndTerminated) {
    // "台球" in GBK is four bytes; a 4-byte field holds 3 text bytes, so only
    // the first character fits.
    const std::string taiqiu = "\xCC\xA8\xC7\xF2";
    CBodyWriter w;
    w.Text(taiqiu, 4);
    // The second character's lead byte is dropped, not written alone, and the field is zero-filled
    // to its width.
    EXPECT_EQ(w.data(), (std::vector<uint8_t>{0xCC, 0xA8, 0, 0}));
}

TEST(BodyReader, ReadsWhatTheWriterWrote) {
    CBodyWriter w;
    // These are the extremes of each width, so sign and range survive the round trip.
    w.U16(65535).I16(-32768).U32(4000000000u).I32(-123456).Pad(3).Text("name", 8);
    CBodyReader r(w.data());
    EXPECT_EQ(r.U16(), 65535);
    EXPECT_EQ(r.I16(), -32768);
    EXPECT_EQ(r.U32(), 4000000000u);
    EXPECT_EQ(r.I32(), -123456);
    r.Skip(3);
    EXPECT_EQ(r.Text(8), "name");
    EXPECT_TRUE(r.Ok());
    // Exactly 23 bytes were written and all were consumed: 2+2+4+4, then 3 padding and 8 text.
    EXPECT_TRUE(r.AtEnd());
}

TEST(BodyReader, EveryReadPastTheEndFailsWithoutTouchingMemory) {
    const uint8_t one[1] = {0xAB};
    struct Case {
        const char* what;
        std::function<void(CBodyReader&)> read;
    };
    // Each case asks for more than the single buffered byte. SIZE_MAX checks that a length too
    // large to add to the position still counts as past the end.
    const Case cases[] = {
        {"u16", [](CBodyReader& r) { EXPECT_EQ(r.U16(), 0); }},
        {"i16", [](CBodyReader& r) { EXPECT_EQ(r.I16(), 0); }},
        {"u32", [](CBodyReader& r) { EXPECT_EQ(r.U32(), 0u); }},
        {"i32", [](CBodyReader& r) { EXPECT_EQ(r.I32(), 0); }},
        {"skip", [](CBodyReader& r) { r.Skip(2); }},
        {"bytes", [](CBodyReader& r) { EXPECT_TRUE(r.Bytes(2).empty()); }},
        {"text", [](CBodyReader& r) { EXPECT_EQ(r.Text(16), ""); }},
        {"huge skip", [](CBodyReader& r) { r.Skip(SIZE_MAX); }},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh reader so that failures do not carry over.
        CBodyReader r(one, sizeof one);
        c.read(r);
        EXPECT_TRUE(r.Failed()) << c.what;
        // Once failed, the reader stays failed and yields zeros.
        EXPECT_EQ(r.U8(), 0) << c.what;
        EXPECT_TRUE(r.Failed()) << c.what;
    }
}

TEST(BodyReader, UnterminatedTextFieldIsBoundedAndTerminated) {
    const uint8_t field[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    CBodyReader r(field, sizeof field);
    char dst[4];
    // The field is six bytes wide but dst holds four. Three characters and a terminator are
    // copied, and reading stays valid.
    r.Text(dst, 6);
    EXPECT_STREQ(dst, "abc");
    EXPECT_TRUE(r.Ok());

    CBodyReader r2(field, sizeof field);
    // The string form returns all six bytes even with no terminator in the field.
    EXPECT_EQ(r2.Text(6), "abcdef");
}

} // namespace
