/*
 * Tests the hall tool's command-line parsing and the turning of parsed options into the ordered
 * calls handed to the game. Each test splits a line into words, runs ParseHallOptions, and checks
 * either the filled CHallOptions and its lobby part or the error text. Errors are matched as
 * substrings, so a message may carry more detail than the fragment checked. The call tests run
 * ParseHallOptions, then tablePersons, then tableCalls, because tableCalls needs the person
 * records that tablePersons builds from the options. openTableCalls is checked on its own, and
 * fixed-size text arguments are compared against zero-padded byte arrays.
 */
#include "tools/hall/CHallOptions.h"
#include "tools/hall/HallTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace hall;

namespace {

// Splits on single spaces only, so a run of spaces yields no empty words; "a  b " gives {"a",
// "b"}. Tabs and quotes are not special, so no test value can contain a space.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            if (!word.empty())
                out.push_back(word);
            // Clearing here, even when the word is already empty, keeps every separator out of the
            // words.
            word.clear();
        } else {
            word += c;
        }
    }
    // The line need not end in a space, so the last word is flushed here or it would be lost.
    if (!word.empty())
        out.push_back(word);
    return out;
}

// The smallest valid play line. The trailing space lets tests append options by plain
// concatenation: kBase + "--seat 2" splits into six words.
const std::string kBase = "--server 127.0.0.1:7100 --me 11 ";

} // namespace

// Each case pairs a command line with a check on the parsed options. The loop below parses into a
// fresh CHallOptions so no value carries over from an earlier case.
TEST(HallOptions, GoodCommandLines) {
    struct Case {
        std::string line;
        std::function<void(const CHallOptions&)> check;
    };
    const Case cases[] = {
        {kBase,
         [](const CHallOptions& o) {
             EXPECT_EQ(o.host, "127.0.0.1");
             EXPECT_EQ(o.port, 7100);
             EXPECT_EQ(o.me, 11u);
             // The cases pin OtherPlayer: 11 gives 12, 12 gives 11, 1 gives 2, the largest 32-bit
             // id gives one less, and an explicit --other wins.
             EXPECT_EQ(OtherPlayer(o), 12u);
             EXPECT_EQ(o.seat, 0);
             EXPECT_EQ(o.desk, 0);
             EXPECT_EQ(o.watch, WatchStyle::Play);
             // Without their options, the optional parts stay empty and the flags stay false.
             EXPECT_FALSE(o.proxy || o.sound || o.invite || o.adv || o.message);
         }},
        {"--me 4294967295 --server host.example:65535 --seat 1 --watch --desk 32767",
         [](const CHallOptions& o) {
             // 65535 is the highest port accepted; the bad cases refuse 0 and 65536.
             EXPECT_EQ(o.port, 65535);
             EXPECT_EQ(OtherPlayer(o), 4294967294u);
             EXPECT_EQ(o.seat, 1);
             // 32767, the largest signed 16-bit value, is accepted as a desk.
             EXPECT_EQ(o.desk, 32767);
             EXPECT_EQ(o.watch, WatchStyle::Watch);
         }},
        {"--server 127.0.0.1:7100 --me 12 --seat 1",
         [](const CHallOptions& o) { EXPECT_EQ(OtherPlayer(o), 11u); }},
        {"--server 127.0.0.1:7100 --me 1 --seat 1",
         [](const CHallOptions& o) { EXPECT_EQ(OtherPlayer(o), 2u); }},
        {"--review /tmp/game.bgrec",
         [](const CHallOptions& o) {
             EXPECT_EQ(o.watch, WatchStyle::Review);
             // Review needs neither --server nor --me: the own id falls back to 1 and the host
             // stays empty.
             EXPECT_EQ(o.me, 1u);
             EXPECT_TRUE(o.host.empty());
         }},
        {"--review /tmp/game.bgrec --me 30", [](const CHallOptions& o) { EXPECT_EQ(o.me, 30u); }},
        {"--records", [](const CHallOptions& o) { EXPECT_TRUE(o.listRecords); }},
        {"--newest-record",
         [](const CHallOptions& o) {
             EXPECT_TRUE(o.newestRecord);
             // --newest-record does not turn on the record listing.
             EXPECT_FALSE(o.listRecords);
         }},
        {kBase + "--review /tmp/game.rev --other 40",
         [](const CHallOptions& o) {
             // Review may be combined with the server options, and --other still overrides the
             // derived opponent.
             EXPECT_EQ(o.watch, WatchStyle::Review);
             EXPECT_EQ(o.reviewFile, "/tmp/game.rev");
             EXPECT_EQ(OtherPlayer(o), 40u);
         }},
        {kBase + "--proxy http:10.0.0.1:3128",
         [](const CHallOptions& o) {
             // ASSERT rather than EXPECT, because the lines below dereference the optional proxy.
             ASSERT_TRUE(o.proxy);
             EXPECT_EQ(o.proxy->kind, ProxyKind::Http);
             EXPECT_EQ(o.proxy->host, "10.0.0.1");
             EXPECT_EQ(o.proxy->port, 3128);
             // kind:host:port with nothing after it gives a plain Http proxy with an empty user.
             EXPECT_TRUE(o.proxy->user.empty());
         }},
        {kBase + "--proxy http:proxy:8080:ann:se:cret",
         [](const CHallOptions& o) {
             ASSERT_TRUE(o.proxy);
             // A user name after the port switches the kind to HttpAuth. Splitting stops after the
             // user, so "se:cret" survives whole as the password.
             EXPECT_EQ(o.proxy->kind, ProxyKind::HttpAuth);
             EXPECT_EQ(o.proxy->user, "ann");
             EXPECT_EQ(o.proxy->password, "se:cret") << "the password keeps its colons";
         }},
        {kBase + "--proxy socks5:proxy:1080:ann:pw",
         [](const CHallOptions& o) {
             ASSERT_TRUE(o.proxy);
             // A SOCKS5 proxy keeps the Socks5 kind even with a user and password.
             EXPECT_EQ(o.proxy->kind, ProxyKind::Socks5);
         }},
        {kBase +
             "--sound off --invite 小李:77 --adv 大减价:http://shop.example:8080/a --message 你好",
         [](const CHallOptions& o) {
             // "off" turns sound off. The invitation splits into name and id, and the
             // advertisement splits at its first colon, so the link keeps the colons of its scheme
             // and port.
             EXPECT_EQ(o.sound, false);
             ASSERT_TRUE(o.invite);
             EXPECT_EQ(o.invite->name, "小李");
             EXPECT_EQ(o.invite->id, 77);
             ASSERT_TRUE(o.adv);
             EXPECT_EQ(o.adv->text, "大减价");
             EXPECT_EQ(o.adv->link, "http://shop.example:8080/a");
             EXPECT_EQ(o.message, "你好");
         }},
        {kBase + "--adv plain --invite a:b:-5 --sound on",
         [](const CHallOptions& o) {
             EXPECT_EQ(o.adv->text, "plain");
             EXPECT_TRUE(o.adv->link.empty());
             // The invitation splits at its last colon, giving the name "a:b" and id -5, so
             // negative ids are accepted. An advertisement with no colon gets an empty link.
             EXPECT_EQ(o.invite->name, "a:b");
             EXPECT_EQ(o.invite->id, -5);
             EXPECT_EQ(o.sound, true);
         }},
        {kBase + "--program /opt/b/Billiards --res /opt/b/res --room 9 --wait 3",
         [](const CHallOptions& o) {
             EXPECT_EQ(o.program, "/opt/b/Billiards");
             EXPECT_EQ(o.resourceDir, "/opt/b/res");
             EXPECT_EQ(o.roomId, 9);
             // Program path, resource directory, room and wait seconds are taken as given.
             EXPECT_EQ(o.waitSeconds, 3);
         }},
        {"--help", [](const CHallOptions& o) { EXPECT_TRUE(o.help); }},
    };
    // ASSERT stops at the first line that fails to parse and prints the line together with the
    // parser's message.
    for (const Case& c : cases) {
        CHallOptions o;
        std::string error;
        ASSERT_TRUE(ParseHallOptions(words(c.line), o, error)) << c.line << ": " << error;
        c.check(o);
    }
}

// Each line must be refused, and the error must contain the listed fragment.
TEST(HallOptions, BadCommandLinesSayWhatIsWrong) {
    // A 100-byte host is one over the 99-byte limit that the error text names.
    const std::string longName(100, 'n');
    struct Case {
        std::string line;
        std::string error;
    };
    // Among the rules pinned: the server needs host:port with a port from 1 to 65535, an id must
    // fit 1 to 4294967295, the seat is 0 or 1, the desk is not negative, the wait is positive, and
    // watch and review exclude each other. An invitation needs a colon, a non-empty name and an id
    // that fits.
    const Case cases[] = {
        {"", "--server and --me are required"},
        {"--server 127.0.0.1:7100", "--server and --me are required"},
        {"--me 1", "--server and --me are required"},
        {"--server 127.0.0.1 --me 1", "bad server address"},
        {"--server :7100 --me 1", "bad server address"},
        {"--server h:0 --me 1", "bad server address"},
        {"--server h:65536 --me 1", "bad server address"},
        {"--server " + longName + ":1 --me 1", "the server host is 100 bytes in GBK, at most 99"},
        {kBase + "--me 0", "bad id"},
        {kBase + "--me 4294967296", "bad id"},
        {kBase + "--me x", "bad id"},
        {kBase + "--seat 2", "bad seat"},
        {kBase + "--desk -1", "bad desk"},
        {kBase + "--room 40000", "bad room"},
        {kBase + "--wait 0", "bad wait"},
        {kBase + "--watch --review f", "exclude each other"},
        {kBase + "--proxy ftp:h:1", "bad proxy type"},
        {kBase + "--proxy http:h", "bad proxy"},
        {kBase + "--proxy http:h:1:user", "bad proxy"},
        {kBase + "--proxy http:h:1::pw", "a password needs a user name"},
        {kBase + "--sound loud", "bad sound"},
        {kBase + "--invite nobody", "bad invitation"},
        {kBase + "--invite :5", "bad invitation"},
        {kBase + "--invite a:99999999999", "bad invitation"},
        {kBase + "--invite " + longName + ":1", "the inviting name is 100 bytes"},
        {kBase + "--message " + std::string(500, 'm'),
         "the message is 500 bytes in GBK, at most 499"},
        {kBase + "--adv x:" + longName, "the advertising link is 100 bytes"},
        {kBase + "--seat", "--seat needs a value"},
        {kBase + "--colour red", "unknown option: --colour"},
    };
    // EXPECT instead of ASSERT, so every bad line is reported in one run.
    for (const Case& c : cases) {
        CHallOptions o;
        std::string error;
        EXPECT_FALSE(ParseHallOptions(words(c.line), o, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(HallOptions, ChineseTextsAreMeasuredInGbk) {
    // 249 characters of two bytes each fill a BIG_GAMESTR; one more does not fit.
    std::string fits;
    // Each 球 in the source text is longer in UTF-8 than its two GBK bytes. 249 of them are 498 GBK
    // bytes and fit under 499, while 250 make 500 and are refused, so the limit applies to the
    // converted length.
    for (int k = 0; k < 249; ++k)
        fits += "球";
    CHallOptions o;
    std::string error;
    EXPECT_TRUE(ParseHallOptions(words(kBase + "--message " + fits), o, error)) << error;
    // o is reused after the accepted parse; only the result of this second call is checked.
    EXPECT_FALSE(ParseHallOptions(words(kBase + "--message " + fits + "球"), o, error));
}

// --- lobby mode ---------------------------------------------------------------

namespace {
// The smallest valid lobby line, with a trailing space so options can be appended.
const std::string kLobby = "--lobby 127.0.0.1:7300 --user lee --table 5 ";
} // namespace

// The check receives both the common options and the lobby part, which the loop takes out of the
// optional after asserting that it is present.
TEST(HallOptions, LobbyCommandLines) {
    struct Case {
        std::string line;
        std::function<void(const CHallOptions&, const CHallLobby&)> check;
    };
    const Case cases[] = {
        {kLobby,
         [](const CHallOptions& o, const CHallLobby& l) {
             EXPECT_EQ(l.host, "127.0.0.1");
             EXPECT_EQ(l.port, 7300);
             EXPECT_EQ(l.user, "lee");
             EXPECT_EQ(l.table, 5);
             EXPECT_TRUE(l.passwordFile.empty()) << "asked on the terminal";
             EXPECT_EQ(o.seat, 0);
             // In lobby mode the room defaults to 1 and watchers are allowed unless --no-watchers
             // is given.
             EXPECT_EQ(o.roomId, 1);
             EXPECT_EQ(o.watch, WatchStyle::Play);
             EXPECT_FALSE(l.open || l.tls || l.bot || l.signUp || l.tablePassword);
             EXPECT_TRUE(l.watchers);
             // No own id is parsed in lobby mode, so me stays 0.
             EXPECT_EQ(o.me, 0u) << "the lobby says who";
         }},
        {kLobby + "--seat 1 --watch --room 99 --password-file /run/pw --table-password 秘",
         [](const CHallOptions& o, const CHallLobby& l) {
             EXPECT_EQ(o.seat, 1);
             EXPECT_EQ(o.watch, WatchStyle::Watch);
             EXPECT_EQ(o.roomId, 99);
             EXPECT_EQ(l.passwordFile, "/run/pw");
             // The table password is kept as given.
             EXPECT_EQ(l.tablePassword, "秘");
         }},
        {kLobby + "--open --invite-user ann --invite-user b.o-b_2 --no-watchers --bot 5",
         [](const CHallOptions&, const CHallLobby& l) {
             EXPECT_TRUE(l.open);
             // --invite-user may repeat. The order is kept, and dots, hyphens and underscores are
             // allowed in names.
             EXPECT_EQ(l.invite, (std::vector<std::string>{"ann", "b.o-b_2"}));
             EXPECT_FALSE(l.watchers);
             EXPECT_EQ(l.bot, 5);
         }},
        {kLobby + "--signup --nick 新人 --sex 1 --head 999 --tls --ca /etc/lobby.pem",
         [](const CHallOptions&, const CHallLobby& l) {
             ASSERT_TRUE(l.signUp);
             EXPECT_EQ(l.signUp->nick, "新人");
             EXPECT_EQ(l.signUp->sex, 1);
             EXPECT_EQ(l.signUp->head, 999);
             EXPECT_TRUE(l.tls);
             EXPECT_EQ(l.caFile, "/etc/lobby.pem");
         }},
        {"--nick x --signup " + kLobby,
         [](const CHallOptions&, const CHallLobby& l) {
             // --nick and --signup come before --lobby here and are still accepted, so the
             // dependency checks run after all words are read.
             ASSERT_TRUE(l.signUp) << "in any order";
             EXPECT_EQ(l.signUp->nick, "x");
             // sex defaults to 0 when it is not given.
             EXPECT_EQ(l.signUp->sex, 0);
         }},
        {kLobby + "--wait 5 --sound off --message hi --proxy socks5:p:1080 --res /r",
         [](const CHallOptions& o, const CHallLobby&) {
             EXPECT_EQ(o.waitSeconds, 5);
             EXPECT_EQ(o.sound, false);
             EXPECT_EQ(o.message, "hi");
             // Lobby mode still accepts the common options such as wait, sound, message and proxy.
             EXPECT_TRUE(o.proxy) << "the table's connection may still go through a proxy";
         }},
    };
    for (const Case& c : cases) {
        CHallOptions o;
        std::string error;
        ASSERT_TRUE(ParseHallOptions(words(c.line), o, error)) << c.line << ": " << error;
        // Checked before dereferencing o.lobby on the next line.
        ASSERT_TRUE(o.lobby) << c.line;
        c.check(o, *o.lobby);
    }
    CHallOptions o;
    std::string error;
    // A line without --lobby leaves the lobby part unset.
    ASSERT_TRUE(ParseHallOptions(words(kBase), o, error));
    EXPECT_FALSE(o.lobby);
}

// Lobby lines must fail with the listed fragment. They cover the pairings between lobby-only and
// play-only options, the ranges for table 1-999, room 1-99, bot 1-5, sex 0-1 and head 0-999, and
// the user-name rule: 2 letters, non-ASCII text and 21 letters are all refused.
TEST(HallOptions, BadLobbyCommandLinesSayWhatIsWrong) {
    struct Case {
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {"--lobby 127.0.0.1:7300 --user lee", "--lobby needs --user and --table"},
        {"--lobby 127.0.0.1:7300 --table 1", "--lobby needs --user and --table"},
        {"--lobby 127.0.0.1 --user lee --table 1", "bad server address"},
        {"--lobby h:0 --user lee --table 1", "bad server address"},
        {"--lobby h\x01:1 --user lee --table 1", "bad lobby host"},
        {kLobby + "--server h:1", "--server does not go with --lobby"},
        {kLobby + "--me 4", "--me does not go with --lobby"},
        {kLobby + "--other 4", "--other does not go with --lobby"},
        {kLobby + "--desk 4", "--desk does not go with --lobby"},
        {kLobby + "--persons p.json", "--persons does not go with --lobby"},
        {kLobby + "--review r.bgrec", "--review does not go with --lobby"},
        {kBase + "--user lee", "--user needs --lobby"},
        {kBase + "--table 3", "--table needs --lobby"},
        {kBase + "--open", "--open needs --lobby"},
        {kBase + "--tls", "--tls needs --lobby"},
        {kBase + "--password-file f", "--password-file needs --lobby"},
        {kBase + "--bot 2", "--bot needs --lobby"},
        {"--lobby h:1 --user ab --table 1", "bad user name"},
        {"--lobby h:1 --user 李四五 --table 1", "bad user name"},
        {"--lobby h:1 --user " + std::string(21, 'a') + " --table 1", "bad user name"},
        {"--lobby h:1 --user lee --table 0", "bad table (1-999)"},
        {"--lobby h:1 --user lee --table 1000", "bad table (1-999)"},
        {kLobby + "--room 0", "bad room (1-99 in the lobby)"},
        {kLobby + "--room 100", "bad room (1-99 in the lobby)"},
        {kLobby + "--seat 2", "bad seat"},
        {kLobby + "--bot 0", "bad bot (1-5)"},
        {kLobby + "--bot 6", "bad bot (1-5)"},
        {kLobby + "--watch --bot 3", "--bot and --watch exclude each other"},
        {kLobby + "--watch --open", "--open and --watch exclude each other"},
        {kLobby + "--invite-user ann", "--invite-user needs --open"},
        {kLobby + "--no-watchers", "--no-watchers needs --open"},
        {kLobby + "--open --invite-user a", "bad invited user"},
        {kLobby + "--table-password " + std::string(33, 'p'), "bad table password"},
        {kLobby + "--signup", "--signup needs --nick"},
        {kLobby + "--nick x", "--nick needs --signup"},
        {kLobby + "--sex 1", "--sex needs --signup"},
        {kLobby + "--signup --nick x --sex 2", "bad sex (0-1)"},
        {kLobby + "--signup --nick x --head 1000", "bad head (0-999)"},
        {kLobby + "--signup --nick " + std::string(17, 'n'), "bad nickname"},
        {kLobby + "--ca c.pem", "--ca needs --tls"},
        {kLobby + "--password-file", "--password-file needs a value"},
    };
    for (const Case& c : cases) {
        CHallOptions o;
        std::string error;
        // EXPECT, so all bad lobby lines are reported in one run.
        EXPECT_FALSE(ParseHallOptions(words(c.line), o, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
    // Seventeen invitations are one too many.
    std::string line = kLobby + "--open";
    // The names user0 to user16 are distinct and valid, so only their count of 17 can trigger the
    // refusal.
    for (int k = 0; k < 17; ++k)
        line += " --invite-user user" + std::to_string(k);
    CHallOptions o;
    std::string error;
    EXPECT_FALSE(ParseHallOptions(words(line), o, error));
    EXPECT_NE(error.find("more than 16 invited users"), std::string::npos) << error;
}

// --- the calls --------------------------------------------------------------

namespace {

// Runs the whole pipeline: parse, build the table persons, then build the calls. EXPECT lets a
// failing step still return whatever calls were produced, and res defaults to the resource
// directory used by the path checks.
std::vector<HallCall> callsFor(const std::string& line,
                               const QString& res = QStringLiteral("/opt/b/res")) {
    CHallOptions o;
    std::string error;
    EXPECT_TRUE(ParseHallOptions(words(line), o, error)) << error;
    std::vector<CPersonRecord> persons;
    EXPECT_TRUE(tablePersons(o, persons, error)) << error;
    std::vector<HallCall> calls;
    EXPECT_TRUE(tableCalls(o, persons, res, calls, error)) << error;
    return calls;
}

// Reduces calls to their method names, so order can be compared with one equality.
QStringList methods(const std::vector<HallCall>& calls) {
    QStringList out;
    for (const HallCall& c : calls)
        out << c.method;
    return out;
}

// Returns the first call with the given method. If there is none, it records a failure and returns
// an empty call, so the test keeps running.
const HallCall& find(const std::vector<HallCall>& calls, const char* method) {
    for (const HallCall& c : calls)
        if (c.method == QLatin1String(method))
            return c;
    // Static, so the returned reference stays valid after the function returns.
    static const HallCall none;
    ADD_FAILURE() << "no call " << method;
    return none;
}

// Pads s with zero bytes to exactly size bytes, the shape of the game's fixed-size string
// arguments; s must not be longer than size.
QByteArray text(const char* s, int size) {
    QByteArray b(s);
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

} // namespace

TEST(HallCalls, SettersInTheirOrderWithShowWindowLast) {
    // A plain play line with no proxy, invitation or review.
    const auto calls = callsFor(kBase);
    QStringList expected = {QStringLiteral("AddPerson"),     QStringLiteral("AddPerson"),
                            QStringLiteral("SetMyID"),       QStringLiteral("SetMe"),
                            QStringLiteral("SetSeatNum"),    QStringLiteral("SetGameSockIp"),
                            QStringLiteral("SetWatchStyle"), QStringLiteral("SetSubType"),
                            QStringLiteral("SetAdvUrl"),     QStringLiteral("SetProxyStyle"),
                            QStringLiteral("SetProxy"),      QStringLiteral("SetLevel")};
    // Ten AddLevelInfo calls sit between SetLevel and SetPageUrl.
    for (int k = 0; k < 10; ++k)
        expected << QStringLiteral("AddLevelInfo");
    expected << QStringLiteral("SetPageUrl") << QStringLiteral("SetDllFileName")
             << QStringLiteral("SetCurrentDirectory") << QStringLiteral("AddRoomInfo1")
             << QStringLiteral("ShowWindow");
    // The whole sequence must match in order, with ShowWindow as the final call.
    EXPECT_EQ(methods(calls), expected);
}

TEST(HallCalls, ArgumentsCarryTheTable) {
    const auto calls = callsFor(kBase + "--seat 1 --desk 4 --room 9");
    EXPECT_EQ(find(calls, "SetMyID").args, QVariantList{QVariant::fromValue(qint32(11))});
    // With no persons file, the own user name is generated from the id, as "player11".
    EXPECT_EQ(find(calls, "SetMe").args.at(0).toByteArray(), text("player11", 100));
    // The seat count, never the own seat: the own seat travels in the own record.
    EXPECT_EQ(find(calls, "SetSeatNum").args, QVariantList{QVariant::fromValue(qint16(2))});
    // calls[0] is the own AddPerson, a 284-byte record holding 16-bit little-endian fields: the
    // seat at offset 156 and the desk at 154.
    const QByteArray own = calls[0].args.at(0).toByteArray();
    ASSERT_EQ(own.size(), 284);
    EXPECT_EQ(own.mid(156, 2), QByteArray::fromHex("0100")) << "own seat 1";
    EXPECT_EQ(own.mid(154, 2), QByteArray::fromHex("0400")) << "desk 4";
    // calls[1] is the other player, placed in the opposite seat 0.
    EXPECT_EQ(calls[1].args.at(0).toByteArray().mid(156, 2), QByteArray::fromHex("0000"));
    const QVariantList sock = find(calls, "SetGameSockIp").args;
    EXPECT_EQ(sock.at(0).toByteArray(), text("127.0.0.1", 100));
    // The port is sent as a qint16.
    EXPECT_EQ(sock.at(1), QVariant::fromValue(qint16(7100)));
    // Play is sent as watch style 0.
    EXPECT_EQ(find(calls, "SetWatchStyle").args, QVariantList{QVariant::fromValue(qint16(0))});
    // AddRoomInfo1 gets the desk, 0 and the room, in that order.
    EXPECT_EQ(find(calls, "AddRoomInfo1").args,
              (QVariantList{QVariant::fromValue(qint16(4)), QVariant::fromValue(qint16(0)),
                            QVariant::fromValue(qint16(9))}));
    // The game file is the resource directory with "/billiardres01.rcc" appended, padded to 100
    // bytes.
    EXPECT_EQ(find(calls, "SetDllFileName").args.at(0).toByteArray(),
              text("/opt/b/res/billiardres01.rcc", 100));
    EXPECT_EQ(find(calls, "SetCurrentDirectory").args.at(0).toByteArray(), text("/opt/b/res", 100));
    // SetLevel carries kScorePerLevel. The first AddLevelInfo carries the level-name bytes padded
    // to 100.
    EXPECT_EQ(find(calls, "SetLevel").args,
              QVariantList{QVariant::fromValue(qint32(kScorePerLevel))});
    EXPECT_EQ(find(calls, "AddLevelInfo").args.at(0).toByteArray(), text("\xD0\xC2\xCA\xD6", 100));
    // Without a proxy, all three style values are 0.
    EXPECT_EQ(find(calls, "SetProxyStyle").args,
              (QVariantList{QVariant::fromValue(qint16(0)), QVariant::fromValue(qint16(0)),
                            QVariant::fromValue(qint16(0))}));
    const QVariantList proxy = find(calls, "SetProxy").args;
    // An absent proxy user and password are sent as empty arrays, not as 100 zero bytes.
    EXPECT_TRUE(proxy.at(2).toByteArray().isEmpty()) << "no user name: an empty array";
    EXPECT_TRUE(proxy.at(3).toByteArray().isEmpty());
}

TEST(HallCalls, PortsAboveASignedShortGoOverNegative) {
    const auto calls = callsFor("--server 10.1.1.1:40000 --me 5 --proxy socks5:p:65535:u:w");
    // 40000 does not fit a qint16, so it is sent with the same bits: 40000 - 65536 = -25536.
    // Likewise, 65535 becomes -1.
    EXPECT_EQ(find(calls, "SetGameSockIp").args.at(1), QVariant::fromValue(qint16(40000 - 65536)));
    const QVariantList proxy = find(calls, "SetProxy").args;
    EXPECT_EQ(proxy.at(1), QVariant::fromValue(qint16(-1)));
    EXPECT_EQ(proxy.at(2).toByteArray(), text("u", 100));
    EXPECT_EQ(proxy.at(3).toByteArray(), text("w", 100));
    // With a proxy, the style becomes 1, the Socks5 kind and 1, where the plain line gave three
    // zeros.
    EXPECT_EQ(find(calls, "SetProxyStyle").args,
              (QVariantList{QVariant::fromValue(qint16(1)),
                            QVariant::fromValue(qint16(ProxyKind::Socks5)),
                            QVariant::fromValue(qint16(1))}));
}

TEST(HallCalls, WatchingAndReviewing) {
    const auto watch = callsFor(kBase + "--watch --seat 1");
    // Watching is style 1.
    EXPECT_EQ(find(watch, "SetWatchStyle").args, QVariantList{QVariant::fromValue(qint16(1))});
    const QByteArray own = watch[0].args.at(0).toByteArray();
    // The watcher's own record has status 5 at offset 152, and its seat field holds the watched
    // seat.
    EXPECT_EQ(own.mid(152, 2), QByteArray::fromHex("0500")) << "status 5";
    EXPECT_EQ(own.mid(156, 2), QByteArray::fromHex("0100")) << "the watched seat";

    // The players reach a watcher in the server's person messages: his hall
    // makes none up, with or without --other.
    for (const char* line : {"--watch --seat 0", "--watch --seat 1 --other 14"}) {
        const auto calls = callsFor(kBase + line);
        EXPECT_EQ(methods(calls).count(QStringLiteral("AddPerson")), 1) << line;
        // The first four bytes are the little-endian id 11, so the only AddPerson is the watcher's
        // own record.
        EXPECT_EQ(calls[0].args.at(0).toByteArray().left(4), QByteArray::fromHex("0b000000"))
            << line << ": only the watcher himself";
    }

    // The review path is normalised before it is sent: "/tmp/x/../game.rev" becomes
    // "/tmp/game.rev".
    const auto review = callsFor(kBase + "--review /tmp/x/../game.rev");
    const QStringList names = methods(review);
    const auto style = names.indexOf(QStringLiteral("SetWatchStyle"));
    // indexOf returns -1 when the method is absent; the assert keeps the indexing below in range.
    ASSERT_GE(style, 0);
    EXPECT_EQ(review[std::size_t(style)].args, QVariantList{QVariant::fromValue(qint16(2))});
    // SetReviewFileName must come directly after SetWatchStyle, which has style 2 here, and both
    // must come before ShowWindow.
    EXPECT_EQ(names.at(style + 1), QStringLiteral("SetReviewFileName"));
    EXPECT_EQ(review[std::size_t(style + 1)].args.at(0).toByteArray(), text("/tmp/game.rev", 100));
    EXPECT_LT(style, names.indexOf(QStringLiteral("ShowWindow")));
}

TEST(HallCalls, APersonsFileMustListTheOwnId) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("persons.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second entry has no username, so it keeps the base person's.
    file.write(R"([{"id": 5, "username": "ann", "seatno": 0}, {"id": 6, "seatno": 1}])");
    file.close();
    CHallOptions o;
    std::string error;
    ASSERT_TRUE(
        ParseHallOptions(words(kBase + "--persons " + file.fileName().toStdString()), o, error));
    std::vector<CPersonRecord> persons;
    // Parsing succeeds, but tablePersons refuses the file because no entry has the id 11 given by
    // --me.
    EXPECT_FALSE(tablePersons(o, persons, error));
    EXPECT_NE(error.find("no person with the own id 11"), std::string::npos) << error;

    // Changing me after parsing is enough, because tablePersons reads o.me when it looks for the
    // own entry.
    o.me = 5;
    ASSERT_TRUE(tablePersons(o, persons, error)) << error;
    std::vector<HallCall> calls;
    ASSERT_TRUE(tableCalls(o, persons, QStringLiteral("/r"), calls, error)) << error;
    // SetMe takes the own user name from the file entry, not the generated "player5".
    EXPECT_EQ(find(calls, "SetMe").args.at(0).toByteArray(), text("ann", 100));
    EXPECT_EQ(find(calls, "SetMyID").args, QVariantList{QVariant::fromValue(qint32(5))});
}

TEST(HallCalls, PathsThatDoNotFitAreRefused) {
    CHallOptions o;
    std::string error;
    ASSERT_TRUE(ParseHallOptions(words(kBase), o, error));
    std::vector<CPersonRecord> persons;
    ASSERT_TRUE(tablePersons(o, persons, error));
    std::vector<HallCall> calls;
    // deep is 91 characters. Adding "/billiardres01.rcc" (18) gives 109 bytes, over the 99 that
    // fit, so tableCalls fails and names the game file.
    const QString deep = QStringLiteral("/") + QString(90, QLatin1Char('d'));
    EXPECT_FALSE(tableCalls(o, persons, deep, calls, error));
    EXPECT_NE(error.find("the game file"), std::string::npos) << error;
    EXPECT_NE(error.find("longer than 99 bytes"), std::string::npos) << error;
}

TEST(HallCalls, OpenTableCallsOnlyWhenAsked) {
    CHallOptions o;
    std::string error;
    ASSERT_TRUE(ParseHallOptions(words(kBase), o, error));
    // With no invitation, advertisement or message, no open-table calls are made.
    EXPECT_TRUE(openTableCalls(o).empty());

    // Reset so the earlier parse cannot leave values behind.
    o = CHallOptions{};
    ASSERT_TRUE(ParseHallOptions(
        words(kBase + "--invite lee:77 --adv 特价:http://x.example --message hi"), o, error));
    const auto calls = openTableCalls(o);
    // The order is fixed: Join_Team, then SetAdvMessage, then ShowInstantMessage.
    ASSERT_EQ(methods(calls),
              (QStringList{QStringLiteral("Join_Team"), QStringLiteral("SetAdvMessage"),
                           QStringLiteral("ShowInstantMessage")}));
    EXPECT_EQ(calls[0].args.at(0).toByteArray(), text("lee", 100));
    EXPECT_EQ(calls[0].args.at(1), QVariant::fromValue(qint32(77)));
    const QVariantList adv = calls[1].args;
    const QByteArray chatinfo = adv.at(0).toByteArray();
    // The first advertisement argument is a 500-byte chat format with fixed bytes at offset 8 and
    // zeros from offset 44 on; 44 is also passed as the second argument.
    ASSERT_EQ(chatinfo.size(), 500);
    EXPECT_EQ(chatinfo.mid(8, 4), QByteArray::fromHex("cbcecce5")) << "the format's font face";
    EXPECT_EQ(chatinfo.mid(44), QByteArray(456, '\0'));
    EXPECT_EQ(adv.at(1), QVariant::fromValue(qint16(44)));
    EXPECT_EQ(adv.at(2).toByteArray(), text("http://x.example", 100));
    // The advertisement text goes out in GBK, padded to 500 bytes.
    EXPECT_EQ(adv.at(3).toByteArray(), text("\xCC\xD8\xBC\xDB", 500));
    const QVariantList im = calls[2].args;
    // The instant message carries the own id 11, the text padded to 500 bytes, and the value 2.
    EXPECT_EQ(im.at(1), QVariant::fromValue(qint32(11)));
    EXPECT_EQ(im.at(2).toByteArray(), text("hi", 500));
    EXPECT_EQ(im.at(3), QVariant::fromValue(qint16(2)));

    o = CHallOptions{};
    ASSERT_TRUE(ParseHallOptions(words(kBase + "--adv nolink"), o, error));
    // An advertisement with no link sends an empty array in the link slot.
    EXPECT_TRUE(openTableCalls(o).at(0).args.at(2).toByteArray().isEmpty())
        << "no link: an empty array";
}
