// The hall window's picture of the lobby follows what the lobby says: tables
// in order and replaced in place, persons arriving, moving and leaving, the
// own figures after a result, a chat that keeps only its tail, and a
// sign-out that forgets the room.
#include "tools/hallwindow/core/CLobbyState.h"

#include <gtest/gtest.h>

namespace {

using namespace hallwindow;
namespace lp = lobbyproto;

// The nick repeats the user name; the score defaults to 0.
lp::Person person(uint32_t id, const char* user, int32_t score = 0) {
    lp::Person p;
    p.id = id;
    p.user = QString::fromLatin1(user);
    p.nick = p.user;
    p.score = score;
    return p;
}

// Seats hold person ids, and 0 means empty, so table(1, 2, 0) has person 2 in seat 0.
lp::TableInfo table(int n, uint32_t a = 0, uint32_t b = 0, int watchers = 0) {
    lp::TableInfo t;
    t.table = n;
    t.seats = {a, b};
    t.watchers = watchers;
    return t;
}

class LobbyStateTest : public ::testing::Test {
public:
    CLobbyState state;

    // Welcomed as ann (id 1) with two rooms. Room 1 is then entered with tables given as 3, 1, 2
    // and with bob (id 2) in seat 0 of table 1.
    void SetUp() override {
        lp::Welcome w;
        w.me = person(1, "ann");
        w.rooms = {{1, QStringLiteral("新手区"), 0, 0}, {2, QStringLiteral("高手区"), 0, 0}};
        state.Welcomed(w);
        lp::RoomState r;
        r.room = 1;
        r.name = QStringLiteral("新手区");
        r.tables = {table(3), table(1, 2, 0), table(2)};
        r.persons = {person(1, "ann"), person(2, "bob")};
        state.EnteredRoom(r);
    }
};

TEST_F(LobbyStateTest, TablesStayInOrderAndChangeInPlace) {
    // Tables come back sorted by number even though they arrived out of order. The room's person
    // count comes from the two persons in its RoomState.
    ASSERT_EQ(state.Tables().size(), 3u);
    EXPECT_EQ(state.Tables()[0].table, 1);
    EXPECT_EQ(state.Tables()[2].table, 3);
    EXPECT_EQ(state.Rooms()[0].persons, 2);

    int updated = 0;
    QObject::connect(&state, &CLobbyState::TableUpdated, [&](int t) { updated = t; });
    // An existing number is replaced in place and announced with its table number. Table 9 is
    // unknown, so it is added and ends up last.
    state.ApplyTable(table(2, 1, 2, 4));
    EXPECT_EQ(updated, 2);
    ASSERT_EQ(state.Tables().size(), 3u);
    EXPECT_EQ(state.FindTable(2)->watchers, 4);
    state.ApplyTable(table(9));
    EXPECT_EQ(state.Tables().back().table, 9);
    EXPECT_EQ(state.FindTable(7), nullptr);
}

TEST_F(LobbyStateTest, PresenceMovesAndRemovesPersons) {
    // Ann (id 1) holds no seat at any table, so she has no place.
    EXPECT_EQ(state.WhereIs(2), (lp::Where{1, 0, false})); // from the table's seats
    EXPECT_EQ(state.WhereIs(1), std::nullopt);

    lp::Presence carl;
    carl.person = person(3, "carl");
    carl.where = lp::Where{1, 0, true};
    state.ApplyPresence(carl);
    ASSERT_NE(state.FindPerson(3), nullptr);
    EXPECT_EQ(state.WhereIs(3), (lp::Where{1, 0, true}));

    // Clearing `where` keeps carl in the room but at no table. Setting `here` to false then
    // removes him, which leaves ann and bob.
    carl.where.reset();
    state.ApplyPresence(carl);
    EXPECT_EQ(state.WhereIs(3), std::nullopt);

    carl.here = false;
    state.ApplyPresence(carl);
    EXPECT_EQ(state.FindPerson(3), nullptr);
    EXPECT_EQ(state.Persons().size(), 2u);
}

TEST_F(LobbyStateTest, NewFiguresReachTheOwnPersonAndTheList) {
    int meChanged = 0;
    QObject::connect(&state, &CLobbyState::MeChanged, [&] { ++meChanged; });
    // ApplyMe updates both the own person and ann's entry in the list. A presence for id 1 also
    // updates Me, so MeChanged counts 2. Bob's presence changes only his entry and does not emit
    // MeChanged.
    state.ApplyMe(person(1, "ann", 12));
    EXPECT_EQ(state.Me().score, 12);
    EXPECT_EQ(state.FindPerson(1)->score, 12);

    // The room's presence event carries them too.
    lp::Presence p;
    p.person = person(1, "ann", 20);
    state.ApplyPresence(p);
    EXPECT_EQ(state.Me().score, 20);
    EXPECT_EQ(meChanged, 2);

    p.person = person(2, "bob", -5);
    state.ApplyPresence(p);
    EXPECT_EQ(state.FindPerson(2)->score, -5);
    EXPECT_EQ(meChanged, 2);
}

TEST_F(LobbyStateTest, ChatKeepsItsTail) {
    // kChatKept + 5 messages, texts "0", "1", and so on: the oldest five are dropped, so the front
    // text is "5".
    for (int i = 0; i < int(CLobbyState::kChatKept) + 5; ++i)
        state.ApplySaid(lp::Said{2, QStringLiteral("bob"), QString::number(i), i});
    ASSERT_EQ(state.Chat().size(), CLobbyState::kChatKept);
    EXPECT_EQ(state.Chat().front().text, QStringLiteral("5"));
}

TEST_F(LobbyStateTest, InvitationsAndTheTableHandedOver) {
    // The same person inviting to the same table again counts once. RemoveInvitation takes the
    // table number, so removing 4 leaves carl's invitation to table 5.
    state.AddInvitation({person(2, "bob"), 1, 4});
    state.AddInvitation({person(2, "bob"), 1, 4}); // asked again: one notice
    state.AddInvitation({person(3, "carl"), 1, 5});
    EXPECT_EQ(state.Invitations().size(), 2u);
    state.RemoveInvitation(4);
    ASSERT_EQ(state.Invitations().size(), 1u);
    EXPECT_EQ(state.Invitations()[0].table, 5);

    lp::SeatInfo seat;
    seat.room = 1;
    seat.table = 2;
    // Seated moves the phase to AtTable; TableClosed moves it back to InLobby and clears the seat.
    state.Seated(seat);
    EXPECT_EQ(state.CurrentPhase(), Phase::AtTable);
    state.TableClosed();
    EXPECT_EQ(state.CurrentPhase(), Phase::InLobby);
    EXPECT_FALSE(state.Seat());
}

TEST_F(LobbyStateTest, SigningOutForgetsTheLobbyButSaysWhy) {
    state.AddInvitation({person(2, "bob"), 1, 4});
    // Signing out clears the room, tables, persons, invitations and rooms, but keeps the reason as
    // the notice.
    state.SignedOut(QStringLiteral("您的账号已在别处登录"));
    EXPECT_EQ(state.CurrentPhase(), Phase::SignedOut);
    EXPECT_EQ(state.Room(), 0);
    EXPECT_TRUE(state.Tables().empty());
    EXPECT_TRUE(state.Persons().empty());
    EXPECT_TRUE(state.Invitations().empty());
    EXPECT_TRUE(state.Rooms().empty());
    EXPECT_EQ(state.Notice(), QStringLiteral("您的账号已在别处登录"));
}

} // namespace
