/*
 * Tests that TakeLobbyTable turns a table handed out by the lobby into person records and hall
 * options, and that tableCalls builds the program's calls from those two results. The table()
 * helper builds one shared fixture, and each test copies it and changes only the parts it is
 * about. The checks cover how figures are copied and which status and seat each person gets, the
 * watcher case, and lists with a missing own person, duplicates, an overflowing figure or too many
 * people. They also pin the exact desk and host limits past which the table is refused.
 */
#include "game/protocol/SeatNumbers.h"
#include "tools/hall/HallPersons.h"
#include "tools/hall/HallTable.h"
#include "tools/hall/LobbyTable.h"

#include <gtest/gtest.h>

using namespace hall;

namespace {

// Sets only id, user and nick, so every other figure of the person keeps its default.
lobbyproto::Person lobbyPerson(std::uint32_t id, const char* user, const char* nick) {
    lobbyproto::Person p;
    p.id = id;
    p.user = QString::fromUtf8(user);
    p.nick = QString::fromUtf8(nick);
    return p;
}

// The own person 501 at seat 1 of desk 9 on 10.0.0.5:40000; 77 at seat 0,
// 88 watching.
CLobbyTable table() {
    CLobbyTable t;
    t.me = lobbyPerson(501, "lee", "小李");
    // A reference into t.me, so the figures set below land in the table's own person; the list
    // below copies me only after they are all set, so the listed copy carries them too.
    lobbyproto::Person& me = t.me;
    me.sex = 1;
    me.head = 12;
    me.level = 7;
    me.score = -450;
    me.wins = 30;
    me.losses = 12;
    me.draws = 2;
    me.escapes = 4;
    t.seat.room = 3;
    t.seat.table = 5;
    t.seat.seat = 1;
    t.seat.host = QStringLiteral("10.0.0.5");
    t.seat.port = 40000;
    t.seat.desk = 9;
    t.seat.persons = {lobbyPerson(77, "ann", "安"), me, lobbyPerson(88, "bob", "观众")};
    // Seats are read by index, so 77 holds seat 0. Seat 1 reads 0 even though the own person sits
    // there, and the first test still expects seatno 1, taken from seat.seat.
    t.seats = {77, 0};
    return t;
}

// Record text is compared as the GBK bytes toGbk makes of the UTF-8 literal, not as UTF-8.
std::string gbk(const char* utf8) {
    return toGbk(QString::fromUtf8(utf8));
}

} // namespace

TEST(LobbyTable, ThePersonsWithTheirFiguresAndPlaces) {
    CHallOptions o;
    std::vector<CPersonRecord> persons;
    std::string error;
    ASSERT_TRUE(TakeLobbyTable(table(), o, persons, error)) << error;
    ASSERT_EQ(persons.size(), 3u);
    const CPersonRecord& me = persons[0];
    // The own record comes first even though the list has 77 before it; 77 and 88 then follow in
    // list order.
    EXPECT_EQ(me.Number(person::id), 501);
    EXPECT_EQ(me.Text(person::username), "lee");
    EXPECT_EQ(me.Text(person::nickname), gbk("小李"));
    EXPECT_EQ(me.Number(person::sex), 1);
    EXPECT_EQ(me.Number(person::headpicid), 12);
    EXPECT_EQ(me.Number(person::level), 7);
    EXPECT_EQ(me.Number(person::gamescore), -450);
    EXPECT_EQ(me.Number(person::winnum), 30);
    EXPECT_EQ(me.Number(person::losenum), 12);
    EXPECT_EQ(me.Number(person::equalnum), 2);
    EXPECT_EQ(me.Number(person::forceexit_num), 4);
    // The number of games started is the sum of every outcome: 30 wins + 12 losses + 2 draws + 4
    // escapes = 48.
    EXPECT_EQ(me.Number(person::startgame_num), 48) << "every game, escapes included";
    EXPECT_EQ(me.Number(person::is_permit_watch), 1);
    struct Place {
        std::size_t index;
        long long id, seat, status, watchno;
    };
    // Seated persons get status 4 and the watcher 88 gets 5 with seatno -1. Watchno is -1 for all
    // three because the own person plays rather than watches.
    for (const Place& p :
         {Place{0, 501, 1, 4, -1}, Place{1, 77, 0, 4, -1}, Place{2, 88, -1, 5, -1}}) {
        const CPersonRecord& r = persons[p.index];
        EXPECT_EQ(r.Number(person::id), p.id);
        EXPECT_EQ(r.Number(person::deskno), 9) << p.id;
        EXPECT_EQ(r.Number(person::seatno), p.seat) << p.id;
        EXPECT_EQ(r.Number(person::status), p.status) << p.id;
        EXPECT_EQ(r.Number(person::watchno), p.watchno) << p.id;
    }
    EXPECT_EQ(persons[2].Text(person::nickname), gbk("观众"));
    EXPECT_EQ(o.host, "10.0.0.5");
    EXPECT_EQ(o.port, 40000);
    EXPECT_EQ(o.me, 501u);
    EXPECT_EQ(o.desk, 9);
    EXPECT_EQ(o.seat, 1);
    EXPECT_EQ(o.roomId, 3);
    // Play because seat.watch is left unset in table(); the third test sets it and gets Watch.
    EXPECT_EQ(o.watch, WatchStyle::Play);
}

// The calls come out of the same code as a generated table's: the server of
// the table, its desk on that server, the room.
TEST(LobbyTable, TheCallsCarryTheTableServerAndItsDesk) {
    CHallOptions o;
    std::vector<CPersonRecord> persons;
    std::vector<HallCall> calls;
    std::string error;
    ASSERT_TRUE(TakeLobbyTable(table(), o, persons, error)) << error;
    ASSERT_TRUE(tableCalls(o, persons, QStringLiteral("/opt/b/res"), calls, error)) << error;
    const auto args = [&](const char* method) {
        for (const HallCall& c : calls)
            if (c.method == QLatin1String(method))
                return c.args;
        ADD_FAILURE() << method;
        return QVariantList{};
    };
    // The first call carries the own record's raw bytes as its first argument.
    EXPECT_EQ(calls[0].args.at(0).toByteArray(), persons[0].Bytes());
    EXPECT_EQ(args("SetMyID"), QVariantList{QVariant::fromValue(qint32(501))});
    EXPECT_EQ(args("SetMe").at(0).toByteArray(), gameStr("lee"));
    EXPECT_EQ(args("SetGameSockIp"),
              (QVariantList{gameStr("10.0.0.5"), QVariant::fromValue(qint16(40000 - 65536))}));
    EXPECT_EQ(args("SetWatchStyle"), QVariantList{QVariant::fromValue(qint16(0))});
    // The desk 9, then 0, then room 3.
    EXPECT_EQ(args("AddRoomInfo1"),
              (QVariantList{QVariant::fromValue(qint16(9)), QVariant::fromValue(qint16(0)),
                            QVariant::fromValue(qint16(3))}));

    // The program logs in with the server desk and seat of its desk and own
    // seat: without double desks (the hall hands none), the lobby's desk on
    // that server and the seat the lobby gave.
    for (const HallCall& c : calls)
        EXPECT_NE(c.method, QStringLiteral("SetDoubleStyle"));
    // With kSeatCount seats and double desks off, lobby desk 9 and own seat 1 map back to server
    // desk 9 and server seat 1 unchanged.
    const protocol::DeskLayout layout{kSeatCount, false};
    const auto desk = args("AddRoomInfo1").at(0).value<qint16>();
    const protocol::Seat own(static_cast<std::int16_t>(persons[0].Number(person::seatno)));
    EXPECT_EQ(protocol::ServerDeskOf(layout, desk, own), 9);
    EXPECT_EQ(protocol::ServerSeatOf(layout, desk, own), protocol::ServerSeat(1));
}

TEST(LobbyTable, AWatcherWatchesTheSeatAndSeesThePlayersAtTheirs) {
    CLobbyTable t = table();
    t.seat.watch = true;
    t.seat.seat = 0;
    t.seats = {77, 66};
    t.seat.persons.push_back(lobbyPerson(66, "cat", "猫"));
    CHallOptions o;
    std::vector<CPersonRecord> persons;
    std::string error;
    ASSERT_TRUE(TakeLobbyTable(t, o, persons, error)) << error;
    EXPECT_EQ(o.watch, WatchStyle::Watch);
    ASSERT_EQ(persons.size(), 4u);
    // As a watcher the own record gets the watcher status 5, with both seatno and watchno set to
    // the watched seat 0.
    EXPECT_EQ(persons[0].Number(person::status), 5);
    EXPECT_EQ(persons[0].Number(person::seatno), 0) << "the watched seat";
    EXPECT_EQ(persons[0].Number(person::watchno), 0);
    EXPECT_EQ(persons[1].Number(person::id), 77);
    EXPECT_EQ(persons[1].Number(person::seatno), 0);
    EXPECT_EQ(persons[2].Number(person::id), 66);
    // 66 was listed after 88 but comes before it: seated persons follow the own record ahead of
    // watchers. Its seat index in seats gives seatno 1.
    EXPECT_EQ(persons[2].Number(person::seatno), 1);
    EXPECT_EQ(persons[2].Number(person::status), 4);
    EXPECT_EQ(persons[3].Number(person::id), 88);
    EXPECT_EQ(persons[3].Number(person::status), 5);
}

TEST(LobbyTable, OddListsStillGiveOneRecordAPerson) {
    CLobbyTable t = table();
    // The own person missing from the list, another listed twice, the room's
    // table still showing somebody else at the own seat.
    t.seat.persons = {lobbyPerson(77, "ann", "安"), lobbyPerson(77, "ann", "安")};
    // Seat 1 is the own seat, yet the room's table shows 99 there, and 99 appears nowhere in the
    // persons list.
    t.seats = {77, 99};
    // 4,000,000,000 is above INT32_MAX, so it is expected clamped to that bound rather than
    // dropped or wrapped.
    t.me.wins = 4'000'000'000u;
    CHallOptions o;
    std::vector<CPersonRecord> persons;
    std::string error;
    ASSERT_TRUE(TakeLobbyTable(t, o, persons, error)) << error;
    // One record for the own person, built from t.me although it is not in the list, and one for
    // 77 despite the duplicate; 99 gets none.
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[0].Number(person::id), 501) << "from the sign-in";
    EXPECT_EQ(persons[0].Number(person::seatno), 1);
    EXPECT_EQ(persons[0].Number(person::winnum), INT32_MAX) << "cut, not dropped";
    EXPECT_EQ(persons[1].Number(person::id), 77);

    std::vector<lobbyproto::Person> crowd;
    for (std::uint32_t id = 1000; id < 1100; ++id)
        crowd.push_back(lobbyPerson(id, "w", "w"));
    t.seat.persons = crowd;
    ASSERT_TRUE(TakeLobbyTable(t, o, persons, error)) << error;
    // 100 listed persons plus the own one are cut to kMaxPersons, and the own record still comes
    // first.
    EXPECT_EQ(persons.size(), kMaxPersons);
    EXPECT_EQ(persons[0].Number(person::id), 501);
}

TEST(LobbyTable, WhatTheProgramCannotHoldIsRefused) {
    struct Case {
        std::function<void(CLobbyTable&)> change;
        const char* error;
    };
    // Desk 32768 is one past the int16 maximum, and a host of 100 bytes is one byte past the
    // longest host taken; the closing check accepts both limits themselves.
    const Case cases[] = {
        {[](CLobbyTable& t) { t.seat.desk = 32768; },
         "the lobby gave desk 32768, beyond the program's desk numbers"},
        {[](CLobbyTable& t) { t.seat.host = QString(100, QLatin1Char('h')); },
         "the lobby gave a table server host of 100 bytes"},
    };
    for (const Case& c : cases) {
        CLobbyTable t = table();
        c.change(t);
        CHallOptions o;
        std::vector<CPersonRecord> persons;
        std::string error;
        EXPECT_FALSE(TakeLobbyTable(t, o, persons, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    CLobbyTable t = table();
    t.seat.desk = 32767;
    t.seat.host = QString(99, QLatin1Char('h'));
    CHallOptions o;
    std::vector<CPersonRecord> persons;
    std::string error;
    EXPECT_TRUE(TakeLobbyTable(t, o, persons, error)) << error;
}
