#include "tests/tools/lobby/service/CRecordingEvents.h"
#include "tools/lobby/service/CLobbyModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace lobby {
namespace {

using namespace Qt::StringLiterals;
using lobbyproto::ErrorCode;
using lobbyproto::Person;

constexpr int64_t kGrantMs = 120000;

Person MakePerson(uint32_t id, const QString& user) {
    Person p;
    p.id = id;
    p.user = user;
    p.nick = user;
    return p;
}

QByteArray GrantId(int n) {
    return QByteArray(lobbyproto::kTokenBytes, static_cast<char>(n));
}

// One room of three tables, one table server with two desks, and three
// persons in the room: alice (1), bob (2) and carol (3).
struct Fixture {
    test::CRecordingEvents events;
    CLobbyModel model{{{1, u"新手球房"_s, 3}, {2, u"高手球房"_s, 2}}, kGrantMs, events};
    int server = model.Servers().Register(u"s1"_s, u"10.0.0.5"_s, 7100, 2);
    int nextGrant = 1;

    Fixture() {
        for (const auto& [id, user] :
             {std::pair{1u, u"alice"_s}, {2u, u"bob"_s}, {3u, u"carol"_s}}) {
            model.SignIn(MakePerson(id, user));
            EXPECT_TRUE(std::holds_alternative<lobbyproto::RoomState>(model.Enter(id, 1)));
        }
    }

    GrantOrError Sit(uint32_t person, int table, int seat, bool watch = false,
                     std::optional<QString> password = {}, int64_t now = 0) {
        return model.Sit(
            {person, table, seat, watch, std::move(password), GrantId(nextGrant++), now});
    }
    GrantOrError Open(uint32_t person, int table, std::optional<QString> password,
                      const QStringList& invite, bool watchers) {
        return model.Open({person, table, 0, false, std::move(password), GrantId(nextGrant++), 0},
                          invite, watchers);
    }
    const CTableState& Table(int table) const { return *model.Table(1, table); }
};

template <class... T> std::optional<ErrorCode> ErrorOf(const std::variant<T...>& r) {
    if (const auto* e = std::get_if<ErrorCode>(&r))
        return *e;
    return std::nullopt;
}

// Who was asked to which table, by whom: {invitee, inviter, room, table}.
using Asked = std::tuple<uint32_t, uint32_t, int, int>;
std::vector<Asked> AskedOf(const test::CRecordingEvents& events) {
    std::vector<Asked> asked;
    for (const auto& [person, i] : events.invited)
        asked.emplace_back(person, i.from.id, i.room, i.table);
    return asked;
}

const CGrantOrder& OrderOf(const GrantOrError& r) {
    return std::get<CGrantOrder>(r);
}

// Who may sit or watch where: each case prepares the room, then carol asks.
TEST(LobbyModel, SitAndWatchRules) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setup;
        int table;
        int seat;
        bool watch;
        std::optional<QString> password;
        std::optional<ErrorCode> expected;
    };
    const auto open = [](std::optional<QString> password, QStringList invite, bool watchers) {
        return [=](Fixture& f) { f.Open(1, 1, password, invite, watchers); };
    };
    const auto nothing = [](Fixture&) {};
    const Case cases[] = {
        {"a free seat", nothing, 1, 0, false, {}, {}},
        {"a seat someone holds",
         [](Fixture& f) { f.Sit(1, 1, 0); },
         1,
         0,
         false,
         {},
         ErrorCode::SeatTaken},
        {"the other seat of that table", [](Fixture& f) { f.Sit(1, 1, 0); }, 1, 1, false, {}, {}},
        {"watching a seat someone holds", [](Fixture& f) { f.Sit(1, 1, 0); }, 1, 0, true, {}, {}},
        {"no such table", nothing, 4, 0, false, {}, ErrorCode::NoTable},
        {"not in a room",
         [](Fixture& f) { f.model.LeaveRoom(3); },
         1,
         0,
         false,
         {},
         ErrorCode::NoRoom},
        {"private, a stranger", open({}, {}, true), 1, 1, false, {}, ErrorCode::PrivateTable},
        {"private, a wrong password", open(u"secret"_s, {}, true), 1, 1, false, u"secreT"_s,
         ErrorCode::PrivateTable},
        {"private, a password where none was set", open({}, {}, true), 1, 1, false, u"x"_s,
         ErrorCode::PrivateTable},
        {"private, the password", open(u"secret"_s, {}, true), 1, 1, false, u"secret"_s, {}},
        {"private, invited (names without case)",
         open({}, {u"CaRoL"_s}, true),
         1,
         1,
         false,
         {},
         {}},
        {"private, watching needs leave too",
         open({}, {}, true),
         1,
         0,
         true,
         {},
         ErrorCode::PrivateTable},
        {"no watchers, even for an invitee",
         open({}, {u"carol"_s}, false),
         1,
         0,
         true,
         {},
         ErrorCode::NoWatchers},
        {"every desk in use",
         [](Fixture& f) { f.Sit(1, 1, 0), f.Sit(2, 2, 0); },
         3,
         0,
         false,
         {},
         ErrorCode::NoServer},
        {"a busy table while its server is away",
         [](Fixture& f) { f.Sit(1, 1, 0), f.model.Servers().SetOffline(f.server); },
         1,
         1,
         false,
         {},
         ErrorCode::ServerBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f);
        const auto r = f.Sit(3, c.table, c.seat, c.watch, c.password);
        EXPECT_EQ(ErrorOf(r), c.expected);
        if (!c.expected) {
            const auto& order = OrderOf(r);
            EXPECT_EQ(order.server, f.server);
            EXPECT_EQ(order.grant.person.id, 3u);
            EXPECT_EQ(order.grant.seat, c.seat);
            EXPECT_EQ(order.grant.watch, c.watch);
            EXPECT_EQ(f.model.Find(3)->where, (lobbyproto::Where{c.table, c.seat, c.watch}));
        } else {
            EXPECT_FALSE(f.model.Find(3)->where) << "a refusal changes nothing";
        }
    }
}

// One table at a time: sitting elsewhere stands him up, revokes the grant of
// the old seat and returns the old table's desk once it is empty.
TEST(LobbyModel, SittingElsewhereStandsUpFirst) {
    Fixture f;
    const CGrantOrder first = OrderOf(f.Sit(1, 1, 0));
    EXPECT_EQ(first.grant.desk, 1);
    EXPECT_EQ(first.grant.expires, kGrantMs);
    const CGrantOrder second = OrderOf(f.Sit(1, 2, 1));
    EXPECT_EQ(second.grant.desk, 2);
    EXPECT_FALSE(f.Table(1).seats[0]);
    EXPECT_FALSE(f.Table(1).desk) << "the empty table returned its desk";
    ASSERT_EQ(f.events.revoked.size(), 1u);
    EXPECT_EQ(f.events.revoked[0], std::pair(f.server, first.grant.grant));
    EXPECT_EQ(f.events.tables.back().second.table, 1);
    EXPECT_EQ(f.events.tables.back().second.seats, (std::vector<uint32_t>{0, 0}));
    // The freed desk is the smallest free one again.
    EXPECT_EQ(OrderOf(f.Sit(2, 3, 0)).grant.desk, 1);
}

// A grant not used before it expires frees its seat; one that admitted its
// holder does not expire, and `left` from the server frees that one.
TEST(LobbyModel, GrantsExpireUnlessAdmitted) {
    Fixture f;
    const QByteArray a = OrderOf(f.Sit(1, 1, 0, false, {}, 1000)).grant.grant;
    const QByteArray b = OrderOf(f.Sit(2, 1, 1, false, {}, 1000)).grant.grant;
    ASSERT_TRUE(f.model.Granted(f.server, a));
    f.model.Admitted(f.server, a);
    f.model.Expire(1000 + kGrantMs - 1);
    EXPECT_TRUE(f.Table(1).seats[1]);
    f.model.Expire(1000 + kGrantMs);
    EXPECT_FALSE(f.Table(1).seats[1]);
    EXPECT_FALSE(f.model.Find(2)->where);
    EXPECT_EQ(f.events.revoked.back().second, b);
    ASSERT_TRUE(f.Table(1).seats[0]) << "admitted: no expiry";

    f.model.LeftTable(f.server, 1, 2);
    EXPECT_TRUE(f.Table(1).seats[0]) << "left names another desk";
    f.model.LeftTable(f.server, 1, 1);
    EXPECT_FALSE(f.Table(1).seats[0]);
    EXPECT_FALSE(f.model.Find(1)->where);
    EXPECT_FALSE(f.Table(1).desk);
    EXPECT_EQ(f.events.revoked.back().second, b) << "the server freed it itself";
}

// `left` ends the connection that was admitted; a fresh grant of the same
// person at that table (he sat down again) stays.
TEST(LobbyModel, LeftIgnoresAFreshGrant) {
    Fixture f;
    const QByteArray first = OrderOf(f.Sit(1, 1, 0)).grant.grant;
    f.model.Admitted(f.server, first);
    f.Sit(1, 1, 1);
    f.model.LeftTable(f.server, 1, 1);
    ASSERT_TRUE(f.Table(1).seats[1]);
    EXPECT_EQ(f.Table(1).seats[1]->person.id, 1u);
}

// The server's answer gives the player everything his program needs; an
// answer from another server, or about an unknown grant, gives nothing.
TEST(LobbyModel, GrantedSeatForTheProgram) {
    Fixture f;
    f.Sit(2, 1, 1);
    const CGrantOrder order = OrderOf(f.Sit(1, 1, 0, false, {}, 5000));
    const int other = f.model.Servers().Register(u"s2"_s, u"h"_s, 1, 1);
    EXPECT_FALSE(f.model.Granted(other, order.grant.grant));
    EXPECT_FALSE(f.model.Granted(f.server, GrantId(99)));
    const auto granted = f.model.Granted(f.server, order.grant.grant);
    ASSERT_TRUE(granted);
    const lobbyproto::SeatInfo& s = granted->seat;
    EXPECT_EQ(granted->person, 1u);
    EXPECT_EQ(s.room, 1);
    EXPECT_EQ(s.table, 1);
    EXPECT_EQ(s.seat, 0);
    EXPECT_FALSE(s.watch);
    EXPECT_EQ(s.host, u"10.0.0.5"_s);
    EXPECT_EQ(s.port, 7100);
    EXPECT_EQ(s.desk, 1);
    EXPECT_EQ(s.expires, 5000 + kGrantMs);
    ASSERT_EQ(s.persons.size(), 2u);
    EXPECT_EQ(s.persons[0].id, 1u);
    EXPECT_EQ(s.persons[1].id, 2u);
}

// After a restart the lobby knows none of the server's running tables: the
// desks it reports in use go to no other table, and a table whose desk the
// server still reports keeps it while anyone is at it.
TEST(LobbyModel, ATableNeverGetsADeskTheServerReportsInUse) {
    Fixture f;
    f.model.Servers().Register(u"s1"_s, u"10.0.0.5"_s, 7100, 2, {1});
    const GrantOrError first = f.Sit(1, 2, 0);
    ASSERT_FALSE(ErrorOf(first));
    EXPECT_EQ(OrderOf(first).grant.desk, 2) << "desk 1 has a game running";
    EXPECT_EQ(ErrorOf(f.Sit(2, 3, 0)), ErrorCode::NoServer) << "desk 1 is reserved";

    f.model.Servers().ReportDesk(f.server, 2, true);
    EXPECT_EQ(OrderOf(f.Sit(2, 2, 1)).grant.desk, 2) << "the same table's desk";
    f.model.Servers().ReportDesk(f.server, 1, false);
    EXPECT_EQ(OrderOf(f.Sit(3, 3, 0)).grant.desk, 1) << "free once the server says so";
}

// An opened table is private until it is empty again; only an empty table
// can be opened.
TEST(LobbyModel, OpenedTableIsPrivateUntilEmpty) {
    Fixture f;
    f.Sit(2, 2, 0);
    EXPECT_EQ(ErrorOf(f.Open(1, 2, {}, {}, true)), ErrorCode::SeatTaken);
    ASSERT_FALSE(ErrorOf(f.Open(1, 1, u"pw"_s, {u"bob"_s}, false)));
    EXPECT_TRUE(f.events.tables.back().second.isPrivate);
    EXPECT_FALSE(f.events.tables.back().second.watch);
    EXPECT_EQ(f.Table(1).seats[0]->person.id, 1u);
    f.model.Stand(1);
    EXPECT_FALSE(f.Table(1).isPrivate);
    EXPECT_TRUE(f.Table(1).watchersAllowed);
    EXPECT_FALSE(ErrorOf(f.Sit(3, 1, 0))) << "public again";
}

// Opening a private table asks its invitees who are signed in, in any room
// or in none, once each; the opener and names nobody is signed in with are
// not told, and a refused open tells nobody.
TEST(LobbyModel, OpenAsksTheSignedInInvitees) {
    Fixture f;
    f.model.SignIn(MakePerson(4, u"dave"_s));
    f.model.Enter(3, 2);
    f.Sit(2, 2, 0);
    EXPECT_EQ(ErrorOf(f.Open(1, 2, {}, {u"carol"_s}, true)), ErrorCode::SeatTaken);
    EXPECT_TRUE(f.events.invited.empty());
    ASSERT_FALSE(ErrorOf(f.Open(
        1, 1, {}, {u"BOB"_s, u"carol"_s, u"dave"_s, u"erin"_s, u"alice"_s, u"bob"_s}, true)));
    EXPECT_EQ(AskedOf(f.events), (std::vector<Asked>{{2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}}));
    EXPECT_EQ(f.events.invited[0].second.from, f.model.Find(1)->person);
}

// Only a player of a private table brings others to it: bob asks carol.
TEST(LobbyModel, OnlyAPlayerOfAPrivateTableInvites) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setup;
        std::optional<ErrorCode> expected;
    };
    const auto openForBob = [](Fixture& f) { f.Open(1, 1, {}, {u"bob"_s}, true); };
    const Case cases[] = {
        {"at no table", [](Fixture&) {}, ErrorCode::NotAtTable},
        {"at a public table", [](Fixture& f) { f.Sit(2, 1, 0); }, ErrorCode::NotAtTable},
        {"watching a private table", [=](Fixture& f) { openForBob(f), f.Sit(2, 1, 0, true); },
         ErrorCode::NotAtTable},
        {"its opener", [](Fixture& f) { f.Open(2, 1, {}, {}, true); }, {}},
        {"an invitee who sat down", [=](Fixture& f) { openForBob(f), f.Sit(2, 1, 1); }, {}},
        {"in by the password",
         [](Fixture& f) { f.Open(1, 1, u"pw"_s, {}, true), f.Sit(2, 1, 1, false, u"pw"_s); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f);
        f.events.invited.clear();
        const auto told = f.model.Invite(2, {u"carol"_s});
        EXPECT_EQ(ErrorOf(told), c.expected);
        if (c.expected) {
            EXPECT_TRUE(f.events.invited.empty());
            EXPECT_FALSE(f.Table(1).invite.contains(u"carol"_s)) << "a refusal admits nobody";
            continue;
        }
        EXPECT_EQ(std::get<QStringList>(told), QStringList{u"carol"_s});
        EXPECT_EQ(AskedOf(f.events), (std::vector<Asked>{{3, 2, 1, 1}}));
        EXPECT_FALSE(ErrorOf(f.Sit(3, 1, 0, true))) << "carol may come now";
    }
}

// An invite tells each signed-in person once, by the name he signed up
// with, and nobody at the table already; those not signed in are admitted
// all the same.
TEST(LobbyModel, InviteTellsThoseNotAtTheTable) {
    Fixture f;
    f.Open(1, 1, u"pw"_s, {}, true);
    f.Sit(2, 1, 1, false, u"pw"_s);
    const auto told = f.model.Invite(1, {u"bob"_s, u"CAROL"_s, u"carol"_s, u"erin"_s, u"alice"_s});
    ASSERT_FALSE(ErrorOf(told));
    EXPECT_EQ(std::get<QStringList>(told), QStringList{u"carol"_s});
    EXPECT_EQ(AskedOf(f.events), (std::vector<Asked>{{3, 1, 1, 1}}));
    f.model.SignIn(MakePerson(5, u"Erin"_s));
    f.model.Enter(5, 1);
    EXPECT_FALSE(ErrorOf(f.Sit(5, 1, 0, true))) << "invited before she signed in";
}

// A decline reaches the table's opener only for an invitation that exists,
// and ends it; anything else is ignored without a trace. Bob declines.
TEST(LobbyModel, DeclineReachesTheOpener) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setup;
        int room;
        int table;
        uint32_t toldTo; // 0: nobody
    };
    const auto open = [](Fixture& f) { f.Open(1, 1, u"pw"_s, {u"bob"_s}, true); };
    const Case cases[] = {
        {"invited by the open", open, 1, 1, 1},
        {"invited later",
         [](Fixture& f) { f.Open(3, 2, {}, {}, true), f.model.Invite(3, {u"BOB"_s}); }, 1, 2, 3},
        {"not invited", [](Fixture& f) { f.Open(1, 1, {}, {u"carol"_s}, true); }, 1, 1, 0},
        {"a public table", [](Fixture& f) { f.Sit(1, 1, 0); }, 1, 1, 0},
        {"the same table number in another room", open, 2, 1, 0},
        {"no such table", open, 1, 999, 0},
        {"no such room", open, 99, 1, 0},
        {"declined before", [=](Fixture& f) { open(f), f.model.Decline(2, 1, 1); }, 1, 1, 0},
        {"its opener signed out",
         [=](Fixture& f) { open(f), f.Sit(3, 1, 1, false, u"pw"_s), f.model.SignOut(1); }, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f);
        f.events.declined.clear();
        f.model.Decline(2, c.room, c.table);
        if (!c.toldTo) {
            EXPECT_TRUE(f.events.declined.empty());
            continue;
        }
        ASSERT_EQ(f.events.declined.size(), 1u);
        EXPECT_EQ(f.events.declined[0].first, c.toldTo);
        EXPECT_EQ(f.events.declined[0].second.by, f.model.Find(2)->person);
        EXPECT_EQ(f.events.declined[0].second.table, c.table);
        EXPECT_EQ(ErrorOf(f.Sit(2, c.table, 1)), ErrorCode::PrivateTable) << "the invitation ended";
    }
}

// A person who keeps inviting grows a table's invitees no further than its
// limit: the earliest invitations lapse, a name asked again is kept once.
TEST(LobbyModel, TableKeepsItsLatestInvitees) {
    CTableState t;
    t.MakePrivate(1, std::nullopt, {u"first"_s}, true);
    for (int i = 0; i < CTableState::kInviteesMax; ++i)
        t.AddInvitees({u"user%1"_s.arg(i), u"USER%1"_s.arg(i)});
    EXPECT_EQ(t.invite.size(), CTableState::kInviteesMax);
    EXPECT_FALSE(t.Admits(MakePerson(9, u"first"_s), {}));
    EXPECT_TRUE(t.Admits(MakePerson(9, u"user0"_s), {}));
    EXPECT_TRUE(t.Admits(MakePerson(9, u"User255"_s), {}));
    t.AddInvitees({u"user0"_s});
    EXPECT_TRUE(t.Admits(MakePerson(9, u"user1"_s), {})) << "a repeat pushes nobody out";
}

// A bot joins the table its requester sits at, takes the free seat and
// stops when no person is left there.
TEST(LobbyModel, BotsOnlyWithTheirRequester) {
    Fixture f;
    const Person bot = MakePerson(900, u"bot3"_s);
    EXPECT_EQ(ErrorOf(f.model.SeatBot(1, 1, bot, 3, GrantId(50), 0)), ErrorCode::NoTable);
    f.Sit(1, 1, 1);
    f.Sit(2, 1, 0, true);
    const auto r = f.model.SeatBot(1, 1, bot, 3, GrantId(50), 0);
    ASSERT_FALSE(ErrorOf(r));
    EXPECT_EQ(OrderOf(r).grant.seat, 0);
    EXPECT_EQ(f.model.Granted(f.server, GrantId(50))->botLevel, 3);
    EXPECT_EQ(ErrorOf(f.model.SeatBot(1, 1, bot, 3, GrantId(51), 0)), ErrorCode::SeatTaken);
    f.model.Stand(1);
    EXPECT_TRUE(f.events.botsStopped.empty()) << "a watcher is still there";
    f.model.SignOut(2);
    EXPECT_EQ(f.events.botsStopped, std::vector<QByteArray>{GrantId(50)});
    EXPECT_TRUE(f.Table(1).Empty());
    EXPECT_FALSE(f.Table(1).desk);
}

// The room sees who comes, where he goes and when he leaves.
TEST(LobbyModel, PresenceInTheRoom) {
    Fixture f;
    f.events.presences.clear();
    f.Sit(1, 2, 1, true);
    f.model.Enter(1, 2);
    struct Seen {
        int room;
        bool here;
        std::optional<lobbyproto::Where> where;
    };
    const Seen expected[] = {
        {1, true, lobbyproto::Where{2, 1, true}}, // watching
        {1, true, std::nullopt},                  // stood up to leave
        {1, false, std::nullopt},                 // left the room
        {2, true, std::nullopt},                  // came into the other room
    };
    ASSERT_EQ(f.events.presences.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.events.presences[i].first, expected[i].room);
        EXPECT_EQ(f.events.presences[i].second.person.id, 1u);
        EXPECT_EQ(f.events.presences[i].second.here, expected[i].here);
        EXPECT_EQ(f.events.presences[i].second.where, expected[i].where);
    }
    const auto rooms = f.model.Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].persons, 2);
    EXPECT_EQ(rooms[1].persons, 1);
    EXPECT_EQ(ErrorOf(f.Sit(1, 2, 0)), std::nullopt);
    EXPECT_TRUE(std::holds_alternative<ErrorCode>(f.model.Enter(1, 7)));
}

} // namespace
} // namespace lobby
