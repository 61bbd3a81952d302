// The hall's records byte for byte: a buffer written at the documented
// offsets reads back as the same fields, and a record built field by field
// is exactly that buffer.

#include "lobby/ChatTextFormat.h"
#include "lobby/LobbyRecords.h"
#include "tests/lobby/support/LobbyPersons.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using billiards::recordFromBytes;
using billiards::recordText;
using test_support::gbkRun;

// A fixed-size byte buffer written at chosen offsets; every byte not written stays zero.
template <std::size_t N> struct CGolden {
    std::array<std::byte, N> bytes{};
    void U16(std::size_t at, uint32_t v) { Put(at, v, 2); }
    void U32(std::size_t at, uint32_t v) { Put(at, v, 4); }
    // Copies the text without its terminator, so the zeroed buffer supplies one only where the
    // following byte is unwritten.
    void Text(std::size_t at, const std::string& s) {
        std::memcpy(bytes.data() + at, s.data(), s.size());
    }
    // Least significant byte first: 0x8001 with n = 2 gives bytes 0x01 then 0x80.
    void Put(std::size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes[at + std::size_t(i)] = std::byte((v >> (8 * i)) & 0xFF);
    }
    std::span<const std::byte> Span() const { return bytes; }
};

// A 284-byte image of one PERSON record.
CGolden<284> goldenPerson() {
    CGolden<284> g;
    g.U32(0, 0xA1B2C3D4);
    g.Text(4, gbkRun(16) + "x"); // 33 bytes and the terminator
    g.Text(38, gbkRun(17));      // 34 bytes, no terminator
    g.U16(72, 1);
    g.U16(74, 1);
    g.U16(76, 0x8001);
    g.U16(78, 0xFFFE); // −2
    g.U16(80, 1);
    g.U16(82, 7);
    g.U32(84, 123456);
    g.U32(88, 0xFFFFFF85); // −123
    g.U16(92, 42);
    g.U16(94, 0xEEEE); // padding is carried, not read
    g.U32(96, 0x0100007F);
    g.U32(100, 0x0200A8C0);
    g.U16(104, 3);
    g.U32(108, 1000);
    g.U32(112, 10);
    g.U32(116, 500);
    g.U32(120, 5);
    g.U16(124, 1);
    g.U32(128, 450);
    g.U32(132, 30);
    g.U32(136, 20);
    g.U32(140, 2);
    g.U16(144, 4);
    g.U32(148, 77);
    g.U16(152, 5);
    g.U16(154, 12);
    g.U16(156, 1);
    // All ones in two bytes, read back as watchno -1.
    g.U16(158, 0xFFFF);
    g.Text(160, "signature");
    g.Text(200, "d-remark");
    g.Text(220, "c-remark");
    g.Text(240, gbkRun(10)); // school name: 20 bytes, no terminator
    g.Text(260, "level");
    g.U16(280, 1);
    g.U16(282, 0);
    return g;
}

TEST(LobbyRecords, PersonReadsEveryFieldAtItsOffset) {
    const auto g = goldenPerson();
    // The result is tested as a bool before use; the ASSERT stops the test before dereferencing a
    // refused buffer.
    const auto p = recordFromBytes<PERSON>(g.Span());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 0xA1B2C3D4u);
    EXPECT_EQ(std::string(p->username), gbkRun(16) + "x");
    // Read with an explicit length of 34 because the nickname fills its field with no terminator.
    EXPECT_EQ(std::string(p->nickname, 34), gbkRun(17));
    EXPECT_EQ(p->sex, 1);
    EXPECT_EQ(p->priority, 1);
    EXPECT_EQ(p->forbidtype, 0x8001);
    EXPECT_EQ(p->headpicid, -2);
    EXPECT_EQ(p->ismember, 1);
    EXPECT_EQ(p->level, 7);
    EXPECT_EQ(p->wealth, 123456);
    EXPECT_EQ(p->money, -123);
    EXPECT_EQ(p->groupid, 42);
    EXPECT_EQ(p->ip, 0x0100007F);
    EXPECT_EQ(p->proxyip, 0x0200A8C0);
    EXPECT_EQ(p->networkspeed, 3);
    EXPECT_EQ(p->link_num, 1000);
    EXPECT_EQ(p->break_num, 10);
    EXPECT_EQ(p->startgame_num, 500);
    EXPECT_EQ(p->forceexit_num, 5);
    EXPECT_EQ(p->is_permit_watch, 1);
    EXPECT_EQ(p->gamescore, 450);
    EXPECT_EQ(p->winnum, 30);
    EXPECT_EQ(p->losenum, 20);
    EXPECT_EQ(p->equalnum, 2);
    EXPECT_EQ(p->score_level, 4);
    EXPECT_EQ(p->teamid, 77);
    EXPECT_EQ(p->status, 5);
    EXPECT_EQ(p->deskno, 12);
    EXPECT_EQ(p->seatno, 1);
    EXPECT_EQ(p->watchno, -1);
    EXPECT_STREQ(p->m_sSRemark, "signature");
    EXPECT_STREQ(p->m_sDRemark, "d-remark");
    EXPECT_STREQ(p->m_sCRemark, "c-remark");
    EXPECT_EQ(std::string(p->school_name, 20), gbkRun(10));
    EXPECT_STREQ(p->level_name, "level");
    EXPECT_EQ(p->ismyfriend, 1);
    EXPECT_EQ(p->ismydislike, 0);
}

TEST(LobbyRecords, PersonBuiltFieldByFieldIsTheGoldenBuffer) {
    const auto g = goldenPerson();
    // Value-initialised so unset bytes are zero, matching the golden buffer's unwritten bytes.
    PERSON p{};
    p.id = 0xA1B2C3D4;
    // Copies 34 bytes: the 33-byte username and its terminator.
    std::memcpy(p.username, (gbkRun(16) + "x").c_str(), 34);
    std::memcpy(p.nickname, gbkRun(17).data(), 34);
    p.sex = 1;
    p.priority = 1;
    p.forbidtype = 0x8001;
    p.headpicid = -2;
    p.ismember = 1;
    p.level = 7;
    p.wealth = 123456;
    p.money = -123;
    p.groupid = 42;
    // The padding is set to match the golden 0xEE bytes, because the comparison below covers every
    // byte of the struct.
    p.pad0[0] = p.pad0[1] = 0xEE;
    p.ip = 0x0100007F;
    p.proxyip = 0x0200A8C0;
    p.networkspeed = 3;
    p.link_num = 1000;
    p.break_num = 10;
    p.startgame_num = 500;
    p.forceexit_num = 5;
    p.is_permit_watch = 1;
    p.gamescore = 450;
    p.winnum = 30;
    p.losenum = 20;
    p.equalnum = 2;
    p.score_level = 4;
    p.teamid = 77;
    p.status = 5;
    p.deskno = 12;
    p.seatno = 1;
    p.watchno = -1;
    std::strcpy(p.m_sSRemark, "signature");
    std::strcpy(p.m_sDRemark, "d-remark");
    std::strcpy(p.m_sCRemark, "c-remark");
    std::memcpy(p.school_name, gbkRun(10).data(), 20);
    std::strcpy(p.level_name, "level");
    p.ismyfriend = 1;
    // A byte-for-byte match with the buffer means the struct's size, field offsets and padding all
    // agree with it.
    EXPECT_EQ(std::memcmp(&p, g.bytes.data(), sizeof p), 0);
}

TEST(LobbyRecords, OnlyTheExactSizeIsARecord) {
    const std::array<std::byte, 600> bytes{};
    const std::span<const std::byte> all(bytes);
    // Lengths one below and above each record size (100, 284 and 500), and zero, are refused by
    // all three record types.
    for (const std::size_t n : {0u, 1u, 99u, 101u, 283u, 285u, 499u, 501u}) {
        EXPECT_FALSE(recordFromBytes<PERSON>(all.first(n))) << n;
        EXPECT_FALSE(recordFromBytes<GAMESTR>(all.first(n))) << n;
        EXPECT_FALSE(recordFromBytes<BIG_GAMESTR>(all.first(n))) << n;
    }
    EXPECT_TRUE(recordFromBytes<PERSON>(all.first(284)));
    EXPECT_TRUE(recordFromBytes<GAMESTR>(all.first(100)));
    EXPECT_TRUE(recordFromBytes<BIG_GAMESTR>(all.first(500)));
}

TEST(LobbyRecords, TextRunsToItsZeroOrToTheEndOfTheRecord) {
    CGolden<100> g;
    g.Text(0, "abc");
    // Written past the terminator at byte 3, so recordText stops at "abc".
    g.Text(4, "hidden");
    EXPECT_EQ(recordText(*recordFromBytes<GAMESTR>(g.Span())), "abc");

    CGolden<100> full;
    // A record full of text with no zero byte is read to its last byte.
    full.Text(0, std::string(100, 'z'));
    EXPECT_EQ(recordText(*recordFromBytes<GAMESTR>(full.Span())), std::string(100, 'z'));

    CGolden<500> big;
    // gbkRun gives two bytes per unit, as the 33-byte username shows, so 250 units fill all 500
    // bytes with no terminator.
    big.Text(0, gbkRun(250));
    EXPECT_EQ(recordText(*recordFromBytes<BIG_GAMESTR>(big.Span())), gbkRun(250));
}

TEST(LobbyRecords, ChatTextFormatDefaults) {
    CGolden<44> g;
    g.Text(8, "\xCB\xCE\xCC\xE5"); // 宋体
    g.U16(32, 9);
    // The default format must equal a 44-byte buffer holding only the face name at 8 and 9 at 32,
    // with every other byte zero.
    const CHAT_TEXT_FORMAT f = billiards::defaultChatTextFormat();
    EXPECT_EQ(std::memcmp(&f, g.bytes.data(), sizeof f), 0);
}

} // namespace
