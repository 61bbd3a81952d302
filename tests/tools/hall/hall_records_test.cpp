/*
 * Tests the fixed-layout byte records the hall sends and the ways person records are filled. It
 * covers CPersonRecord field packing, number range checks and GBK text truncation, plus the game
 * string and chat format builders. Expected bytes are built from (offset, hex) runs over a zero
 * buffer and compared as spaced hex, so a mismatch shows the differing bytes. The persons file
 * parser starts each entry from basePerson(desk) and overrides only the fields named in the JSON.
 * defaultPersons builds the records used when no file is given.
 */
#include "tools/hall/HallPersons.h"
#include "tools/hall/HallRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hall;

namespace {

// Expected bytes as (offset, hex) runs; every byte outside them is zero.
struct Run {
    int offset;
    const char* hex;
};

// Later runs overwrite earlier ones where they overlap, and any byte no run covers stays zero.
QByteArray golden(int size, std::initializer_list<Run> runs) {
    QByteArray bytes(size, '\0');
    for (const Run& r : runs) {
        const QByteArray b = QByteArray::fromHex(r.hex);
        bytes.replace(r.offset, b.size(), b);
    }
    return bytes;
}

// Spaced hex text, so a failed comparison prints readable bytes instead of raw binary.
std::string hexOf(const QByteArray& b) {
    return b.toHex(' ').toStdString();
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

// The raw two-byte GBK form, so byte counts in these tests are exact without conversion.
const std::string kBall = "\xC7\xF2"; // 球 in GBK

} // namespace

TEST(HallRecords, PersonRecordLaysEveryFieldOutLittleEndianAtItsOffset) {
    CPersonRecord r;
    // Setting every field checks that no two fields overlap and that each sits at its offset.
    r.SetNumber(person::id, 0x01020304);
    r.SetText(person::username, "lee");
    r.SetText(person::nickname, "\xD0\xA1\xC0\xEE"); // 小李
    r.SetNumber(person::sex, 1);
    r.SetNumber(person::priority, -2);
    r.SetNumber(person::forbidtype, 0x8000);
    r.SetNumber(person::headpicid, 12);
    r.SetNumber(person::ismember, 1);
    r.SetNumber(person::level, 3);
    r.SetNumber(person::wealth, 0x11223344);
    r.SetNumber(person::money, -1);
    r.SetNumber(person::groupid, 0x0506);
    r.SetNumber(person::ip, 0x7F000001);
    r.SetNumber(person::proxyip, 0x0A000001);
    r.SetNumber(person::networkspeed, 100);
    r.SetNumber(person::link_num, 10);
    r.SetNumber(person::break_num, 3);
    r.SetNumber(person::startgame_num, 20);
    r.SetNumber(person::forceexit_num, 2);
    r.SetNumber(person::is_permit_watch, 1);
    r.SetNumber(person::gamescore, 450);
    r.SetNumber(person::winnum, 7);
    r.SetNumber(person::losenum, 8);
    r.SetNumber(person::equalnum, 9);
    r.SetNumber(person::score_level, 4);
    r.SetNumber(person::teamid, 77);
    r.SetNumber(person::status, 5);
    r.SetNumber(person::deskno, 1);
    r.SetNumber(person::seatno, 0);
    r.SetNumber(person::watchno, -1);
    r.SetText(person::m_sSRemark, "s");
    r.SetText(person::m_sDRemark, "d");
    r.SetText(person::m_sCRemark, "c");
    r.SetText(person::school_name, "school");
    r.SetText(person::level_name, "\xD0\xC2\xCA\xD6"); // 新手
    r.SetNumber(person::ismyfriend, 1);
    r.SetNumber(person::ismydislike, -1);

    // Worked values: 0x01020304 is stored as 04 03 02 01, -2 in 16 bits is fe ff, and 450 in 32
    // bits is c2 01 00 00. Gaps between fields, such as bytes 94-95, stay zero.
    const QByteArray expected =
        golden(kPersonSize,
               {{0, "04030201"},   {4, "6c6565"},         {38, "d0a1c0ee"},  {72, "0100"},
                {74, "feff"},      {76, "0080"},          {78, "0c00"},      {80, "0100"},
                {82, "0300"},      {84, "44332211"},      {88, "ffffffff"},  {92, "0605"},
                {96, "0100007f"},  {100, "0100000a"},     {104, "6400"},     {108, "0a000000"},
                {112, "03000000"}, {116, "14000000"},     {120, "02000000"}, {124, "0100"},
                {128, "c2010000"}, {132, "07000000"},     {136, "08000000"}, {140, "09000000"},
                {144, "0400"},     {148, "4d000000"},     {152, "0500"},     {154, "0100"},
                {156, "0000"},     {158, "ffff"},         {160, "73"},       {200, "64"},
                {220, "63"},       {240, "7363686f6f6c"}, {260, "d0c2cad6"}, {280, "0100"},
                {282, "ffff"}});
    // The record size is fixed no matter which fields are set.
    ASSERT_EQ(r.Bytes().size(), kPersonSize);
    EXPECT_EQ(hexOf(r.Bytes()), hexOf(expected));
}

TEST(HallRecords, NumbersOutsideTheirFieldAreRefusedAndLeaveTheRecordAlone) {
    struct Case {
        PersonField field;
        long long value;
        bool ok;
    };
    // The ranges pinned are: id unsigned 32-bit, sex signed 16-bit, forbidtype unsigned 16-bit and
    // money signed 32-bit. A text field given a number is refused.
    const Case cases[] = {
        {person::id, 0xFFFFFFFFLL, true},  {person::id, 0x100000000LL, false},
        {person::id, -1, false},           {person::sex, 32767, true},
        {person::sex, 32768, false},       {person::sex, -32768, true},
        {person::forbidtype, 65535, true}, {person::forbidtype, -1, false},
        {person::money, INT32_MIN, true},  {person::money, 0x80000000LL, false},
        {person::username, 1, false},
    };
    for (const Case& c : cases) {
        CPersonRecord r;
        EXPECT_EQ(r.SetNumber(c.field, c.value), c.ok) << c.field.name << " " << c.value;
        // A refused value reads back as 0, and the record's bytes stay all zero.
        EXPECT_EQ(r.Number(c.field), c.ok ? c.value : 0) << c.field.name;
        if (!c.ok) {
            EXPECT_EQ(r.Bytes(), QByteArray(kPersonSize, '\0')) << c.field.name;
        }
    }
}

TEST(HallRecords, TextsAreBoundedToWholeCharactersAndTerminated) {
    struct Case {
        const char* what;
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        // 16 double-byte characters and one letter: 33 bytes, the most a name holds.
        {"full name", repeat(kBall, 16) + "a", repeat(kBall, 16) + "a"},
        // 17 double-byte characters: the 17th would need bytes 33 and 34.
        {"one character over", repeat(kBall, 17), repeat(kBall, 16)},
        // A letter first: the 17th character would straddle the terminator.
        {"straddling", "a" + repeat(kBall, 17), "a" + repeat(kBall, 16)},
        {"text stops at a zero byte", std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        CPersonRecord r;
        r.SetText(person::username, c.text);
        EXPECT_EQ(r.Text(person::username), c.stored) << c.what;
        // The username field runs from offset 4 for 34 bytes, so byte 37 must stay the terminator
        // whatever was stored.
        EXPECT_EQ(r.Bytes().at(4 + 33), '\0') << c.what << ": the last byte stays the terminator";
        // Offset 38 is where the nickname starts, so everything from there on must stay zero.
        EXPECT_EQ(r.Bytes().mid(38), QByteArray(kPersonSize - 38, '\0'))
            << c.what << ": nothing spills into the nickname";
    }
}

TEST(HallRecords, GameStringsHaveTheirExactSizes) {
    EXPECT_EQ(hexOf(gameStr("127.0.0.1")),
              hexOf(golden(kGameStrSize, {{0, "3132372e302e302e31"}})));
    // 600 bytes are cut to the 499 that fit in the 500-byte big game string, leaving the
    // terminator at byte 499.
    const std::string longText(600, 'x');
    const QByteArray big = bigGameStr(longText);
    ASSERT_EQ(big.size(), kBigGameStrSize);
    EXPECT_EQ(big.left(499), QByteArray(499, 'x'));
    EXPECT_EQ(big.at(499), '\0');
    const QByteArray small = gameStr(repeat(kBall, 50)); // 100 bytes: 49 characters fit
    ASSERT_EQ(small.size(), kGameStrSize);
    EXPECT_EQ(small.left(98), QByteArray::fromStdString(repeat(kBall, 49)));
    EXPECT_EQ(small.mid(98), QByteArray(2, '\0'));
    // An empty text gives a game string of zeros only.
    EXPECT_EQ(gameStr({}), QByteArray(kGameStrSize, '\0'));
}

TEST(HallRecords, ChatFormatCarriesTheDefaultFontAndTheColour) {
    // The colour 0x00A04000 is stored little-endian at offset 28. The bytes at 8 and 32 are fixed
    // and do not depend on the colour.
    EXPECT_EQ(hexOf(chatFormat(0x00A04000)),
              hexOf(golden(kChatFormatSize, {{8, "cbcecce5"}, {28, "0040a000"}, {32, "0900"}})));
}

// --- the persons file -----------------------------------------------------

namespace {

// Every entry starts from basePerson(3), so fields the JSON leaves out show the base values
// checked below.
std::vector<CPersonRecord> parseOk(const char* json) {
    std::vector<CPersonRecord> persons;
    std::string error;
    EXPECT_TRUE(parsePersons(QByteArray(json), basePerson(3), persons, error)) << error;
    return persons;
}

} // namespace

TEST(HallPersonsFile, FieldsByNameOverTheBasePerson) {
    // The JSON texts are UTF-8 and come out as GBK. forbidtype 32768 fits because that field is
    // unsigned 16-bit.
    const auto persons = parseOk(
        R"([{"id": 7, "username": "lee", "nickname": "小李", "seatno": 1, "gamescore": 450,
             "forbidtype": 32768, "level_name": "新手"},
            {"id": 4294967295, "status": 5, "watchno": 0}])");
    ASSERT_EQ(persons.size(), 2u);
    const CPersonRecord& lee = persons[0];
    EXPECT_EQ(lee.Number(person::id), 7);
    EXPECT_EQ(lee.Text(person::username), "lee");
    EXPECT_EQ(lee.Text(person::nickname), "\xD0\xA1\xC0\xEE");
    EXPECT_EQ(lee.Text(person::level_name), "\xD0\xC2\xCA\xD6");
    EXPECT_EQ(lee.Number(person::seatno), 1);
    EXPECT_EQ(lee.Number(person::gamescore), 450);
    EXPECT_EQ(lee.Number(person::forbidtype), 0x8000);
    // Unnamed fields keep the base: desk 3, status 4, watcher number -1.
    EXPECT_EQ(lee.Number(person::deskno), 3);
    EXPECT_EQ(lee.Number(person::status), 4);
    EXPECT_EQ(lee.Number(person::watchno), -1);
    EXPECT_EQ(persons[1].Number(person::id), 0xFFFFFFFFLL);
    EXPECT_EQ(persons[1].Number(person::status), 5);
    // The second entry gives no seat, so it keeps the base value -1.
    EXPECT_EQ(persons[1].Number(person::seatno), -1);
}

TEST(HallPersonsFile, BadFilesAreRefusedWithTheEntryAndFieldNamed) {
    const std::string name17 = repeat("球", 17);
    const std::string tooLong = R"([{"id": 1, "nickname": ")" + name17 + R"("}])";
    const std::string remark40 = R"([{"id": 1, "m_sSRemark": ")" + std::string(40, 'r') + R"("}])";
    std::string many = "[";
    // The 65 entries have distinct ids 1 to 65, so only their count can cause the refusal.
    for (int k = 1; k <= 65; ++k)
        many += (k > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(k) + "}";
    many += "]";
    struct Case {
        std::string json;
        std::string error; // a part of the message
    };
    // Each message names the entry's index and the field, and a duplicate id is reported on its
    // second occurrence.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"id\": 1}", "not a JSON array"},
        {"[]", "no persons"},
        {"[{\"id\": 1}, 5]", "person 1: not an object"},
        {"[{\"username\": \"a\"}]", "person 0, field \"id\": missing"},
        {"[{\"id\": 0.5}]", "person 0, field \"id\": not a whole number"},
        {"[{\"id\": -1}]", "person 0, field \"id\": not a whole number from 0 to 4294967295"},
        {"[{\"id\": \"7\"}]", "field \"id\": not a whole number"},
        {"[{\"id\": 1, \"seatno\": 40000}]", "field \"seatno\": not a whole number from -32768"},
        {"[{\"id\": 1, \"username\": 5}]", "field \"username\": not a text"},
        {"[{\"id\": 1, \"nick\": \"a\"}]", "field \"nick\": no such field"},
        {"[{\"id\": 1, \"sex\": null}]", "field \"sex\": not a whole number"},
        {"[{\"id\": 1, \"money\": 1e300}]", "field \"money\": not a whole number"},
        {"[{\"id\": 2}, {\"id\": 2}]", "person 1, field \"id\": 2 is listed twice"},
        {tooLong, "person 0, field \"nickname\": 34 bytes in GBK, at most 33"},
        {remark40, "field \"m_sSRemark\": 40 bytes in GBK, at most 39"},
        {many, "more than 64 persons"},
    };
    for (const Case& c : cases) {
        // The list is seeded with one record to show that a refused file leaves it unchanged.
        std::vector<CPersonRecord> persons{CPersonRecord()};
        std::string error;
        EXPECT_FALSE(parsePersons(QByteArray::fromStdString(c.json), basePerson(0), persons, error))
            << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
        EXPECT_EQ(persons.size(), 1u) << "a refused file leaves the list alone";
    }
}

TEST(HallPersonsFile, MissingAndOversizedFilesAreRefused) {
    QTemporaryDir dir;
    std::vector<CPersonRecord> persons;
    std::string error;
    EXPECT_FALSE(
        loadPersonsFile(dir.filePath(QStringLiteral("none.json")), basePerson(0), persons, error));
    // The error for a missing file includes its path.
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;

    QFile big(dir.filePath(QStringLiteral("big.json")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over kMaxPersonsFileBytes. The content is only spaces, so a "larger than" error
    // shows the size is reported rather than a JSON error.
    big.write(QByteArray(kMaxPersonsFileBytes + 1, ' '));
    big.close();
    EXPECT_FALSE(loadPersonsFile(big.fileName(), basePerson(0), persons, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(HallPersons, GeneratedPlayersMatchTheServersAccounts) {
    // The own player gets seat 1 and the other player the opposite seat 0, both with desk 1 and
    // status 4. The head picture number equals the id.
    const auto players = defaultPersons(11, 12, 1, 1, false);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].Number(person::id), 11);
    EXPECT_EQ(players[0].Text(person::username), "player11");
    EXPECT_EQ(players[0].Text(person::nickname), kBall + "\xCA\xD6"
                                                         "11"); // 球手11
    EXPECT_EQ(players[0].Number(person::headpicid), 11);
    EXPECT_EQ(players[0].Number(person::seatno), 1);
    EXPECT_EQ(players[0].Number(person::deskno), 1);
    EXPECT_EQ(players[0].Number(person::status), 4);
    EXPECT_EQ(players[0].Number(person::watchno), -1);
    EXPECT_EQ(players[1].Text(person::username), "player12");
    EXPECT_EQ(players[1].Number(person::seatno), 0);
    EXPECT_EQ(players[1].Number(person::status), 4);

    // In watch mode only the watcher's own record is built, with status 5, watcher number 0 and
    // the watched seat 0.
    const auto watching = defaultPersons(11, 12, 1, 0, true);
    ASSERT_EQ(watching.size(), 1u) << "the players come from the server";
    EXPECT_EQ(watching[0].Number(person::status), 5);
    EXPECT_EQ(watching[0].Number(person::watchno), 0);
    EXPECT_EQ(watching[0].Number(person::seatno), 0) << "a watcher carries the watched seat";
}
