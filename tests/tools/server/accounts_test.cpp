/*
 * Checks how CAccounts and PersonFromLobby fill TablePerson records. A JSON account list becomes
 * records whose text fields hold GBK bytes. An id missing from the list gets a record on first
 * lookup, and that record is kept. A malformed list is refused without touching the records
 * already held. Long names and oversize counters are cut to fit their fields. Each test reads a
 * fixed-size field back through the GBK helpers and compares it as UTF-8.
 */
#include "tools/server/CAccounts.h"

#include "platform/text/Gbk.h"
#include "platform/text/GbkBytes.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Turns a fixed-size GBK field back into UTF-8 so expectations can be written as plain literals;
// callers pass the field's sizeof, so the read stays inside the array.
std::string utf8(const char* field, std::size_t n) {
    return platform::gbk::toUtf8(platform::gbk::fieldText(field, n));
}

TEST(Accounts, ListedPersonsWithGbkNames) {
    CAccounts accounts;
    QString error;
    ASSERT_TRUE(accounts.LoadJson(R"([{"id": 7, "username": "lee", "nickname": "小李",
                                       "sex": 0, "headpicid": 12, "gamescore": 30,
                                       "winnum": 5, "losenum": 2}])",
                                  error))
        << error.toStdString();
    const TablePerson& p = accounts.Person(7);
    EXPECT_EQ(utf8(p.username, sizeof p.username), "lee");
    EXPECT_EQ(utf8(p.nickname, sizeof p.nickname), "小李");
    EXPECT_EQ(platform::gbk::fieldText(p.nickname).size(), 4u) << "two GBK characters";
    EXPECT_EQ(p.headpicid, 12);
    EXPECT_EQ(p.gamescore, 30);
    EXPECT_EQ(p.winnum, 5);
    EXPECT_EQ(p.losenum, 2);
}

TEST(Accounts, UnknownIdsGetGeneratedNames) {
    CAccounts accounts;
    // Known reports false until the first lookup; Person then makes the record instead of failing.
    EXPECT_FALSE(accounts.Known(42));
    TablePerson& p = accounts.Person(42);
    EXPECT_EQ(p.id, 42u);
    EXPECT_EQ(utf8(p.username, sizeof p.username), "player42");
    EXPECT_EQ(utf8(p.nickname, sizeof p.nickname), "球手42");
    // Person returns a reference into the stored record, so a change made through it is what a
    // later lookup sees.
    p.gamescore = 3;
    EXPECT_EQ(accounts.Person(42).gamescore, 3) << "kept from then on";
}

TEST(Accounts, MalformedFilesAreRefusedWhole) {
    for (const char* bad : {"{}", "[{\"username\": \"x\"}]", "[{\"id\": -1}]", "[{\"id\": 1.5}]",
                            "[1]", "not json"}) {
        CAccounts accounts;
        // Creates a record for id 3 before each attempt, so every refused load can be shown to
        // leave existing records in place.
        accounts.Person(3);
        QString error;
        EXPECT_FALSE(accounts.LoadJson(bad, error)) << bad;
        EXPECT_TRUE(accounts.Known(3)) << "nothing replaced on a refused file";
    }
    CAccounts accounts;
    QString error;
    // Load refuses a path that cannot be opened, as LoadJson refuses bad text.
    EXPECT_FALSE(accounts.Load(QStringLiteral("/nonexistent/accounts.json"), error));
}

TEST(Accounts, LongNamesAreCutToWholeCharacters) {
    CAccounts accounts;
    QString error;
    ASSERT_TRUE(accounts.LoadJson(
        R"([{"id": 1, "nickname": "一二三四五六七八九十一二三四五六七八九十"}])", error));
    const TablePerson& p = accounts.Person(1);
    // Twenty two-byte characters need 40 bytes; the field keeps 32, which is exactly sixteen whole
    // characters, so no character is split in half.
    EXPECT_EQ(platform::gbk::fieldText(p.nickname).size(), 32u);
}

TEST(Accounts, TheLobbysRecordCarriesItsNamesAndFigures) {
    lobbyproto::Person lobby;
    lobby.id = 70001;
    lobby.user = QStringLiteral("lee_7");
    lobby.nick = QStringLiteral("小李飞刀");
    lobby.sex = 0;
    lobby.head = 21;
    lobby.level = 9;
    lobby.score = -12;
    lobby.wins = 40;
    lobby.losses = 52;
    lobby.draws = 3;
    // 4'000'000'000 is above INT32_MAX (2'147'483'647), so the signed field can only hold it by
    // clamping, which is what the check below expects.
    lobby.escapes = 4'000'000'000u;
    const TablePerson p = PersonFromLobby(lobby);
    EXPECT_EQ(p.id, 70001u);
    EXPECT_EQ(utf8(p.username, sizeof p.username), "lee_7");
    EXPECT_EQ(utf8(p.nickname, sizeof p.nickname), "小李飞刀");
    EXPECT_EQ(platform::gbk::fieldText(p.nickname).size(), 8u) << "GBK on the wire";
    EXPECT_EQ(p.sex, 0);
    EXPECT_EQ(p.headpicid, 21);
    EXPECT_EQ(p.level, 9);
    EXPECT_EQ(p.gamescore, -12);
    EXPECT_EQ(p.winnum, 40);
    EXPECT_EQ(p.losenum, 52);
    EXPECT_EQ(p.equalnum, 3);
    EXPECT_EQ(p.forceexit_num, INT32_MAX) << "a count beyond the field stays at its largest";
    // The lobby record set nothing about watching, yet the converted person permits it.
    EXPECT_EQ(p.is_permit_watch, 1);
}

} // namespace
} // namespace server
