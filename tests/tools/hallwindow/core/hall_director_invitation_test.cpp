// The director's invitations against a stand-in lobby that sends them: shown
// in the state, accepted at a free seat (in the invitation's room), declined
// to the lobby, and, while a table is open, passed to the program, whose
// consent takes the hall to the invitation's table once the open one closes.
#include "tests/support/WaitUntil.h"
#include "tests/tools/hall/CFakeLobby.h"
#include "tests/tools/hallwindow/core/CFakeSecretStore.h"
#include "tests/tools/hallwindow/core/CRecordingLauncher.h"
#include "tools/hallwindow/core/CHallDirector.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hallwindow {
namespace {

using namespace Qt::StringLiterals;
using hall::testing::CFakeLobby;
using lobbyproto::Envelope;
using test_support::waitUntil;

// The inviter ann has id 77, the same id that holds seat 0 of table 3 in the fixture's tables.
lobbyproto::Person ann() {
    lobbyproto::Person p;
    p.id = 77;
    p.user = u"ann"_s;
    p.nick = u"安"_s;
    return p;
}

lobbyproto::TableInfo table(int number, std::vector<std::uint32_t> seats) {
    lobbyproto::TableInfo t;
    t.table = number;
    t.seats = std::move(seats);
    return t;
}

// Before each test, the fake lobby is set to answer every stand and decline request, and the
// director signs in to it and waits until it reaches room 3. The tests then push invitations over
// the lobby's socket on their own.
struct HallDirectorInvitations : ::testing::Test {
    CFakeLobby lobby;
    QTemporaryDir settingsDir;
    test::CFakeSecretStore secrets;
    test::CRecordingLauncher launcher;
    CLobbyState state;
    std::unique_ptr<CHallDirector> director;

    void SetUp() override {
        ASSERT_TRUE(lobby.Listening());
        // Zero marks a free seat. Tables 1 and 4 are full, table 2 is empty, and table 3 has ann
        // at seat 0 with seat 1 free.
        lobby.tables = {table(1, {5, 6}), table(2, {0, 0}), table(3, {77, 0}), table(4, {8, 9})};
        lobby.SetAnswer("stand", [](QWebSocket& s, const Envelope& e) {
            CFakeLobby::Reply(s, lobbyproto::Stood{}, e);
        });
        lobby.SetAnswer("decline", [](QWebSocket& s, const Envelope& e) {
            CFakeLobby::Reply(s, lobbyproto::DeclineSent{}, e);
        });
        director = std::make_unique<CHallDirector>(state, launcher, secrets,
                                                   settingsDir.filePath(u"hall.conf"_s));
        director->SignIn(Account{QString::fromStdString(lobby.Address()), false, u"lee"_s,
                                 u"correct horse"_s, false});
        ASSERT_TRUE(waitUntil([&] { return state.Room() == 3; })) << state.Notice().toStdString();
    }

    void Invite(int room, int number) {
        // Sent over the lobby's socket with an empty envelope, so it reaches the director as an
        // unasked event rather than as a reply.
        CFakeLobby::Reply(*lobby.Socket(), lobbyproto::Invitation{ann(), room, number}, Envelope{});
    }
    bool Invited(int number) {
        return waitUntil([&] {
            for (const Invitation& i : state.Invitations())
                if (i.table == number)
                    return true;
            return false;
        });
    }
    // Returns the latest request of that type the lobby has received, as a pointer into
    // lobby.Requests(), or nullptr if there is none.
    const Envelope* Last(const char* type) const {
        const Envelope* found = nullptr;
        for (const Envelope& e : lobby.Requests())
            if (e.type == QLatin1String(type))
                found = &e;
        return found;
    }
};

TEST_F(HallDirectorInvitations, AcceptingTakesTheFreeSeatOfTheTable) {
    Invite(3, 3);
    ASSERT_TRUE(Invited(3));
    EXPECT_EQ(state.Invitations()[0].from, ann());
    EXPECT_EQ(state.Invitations()[0].room, 3);
    director->AcceptInvitation(3);
    // The invitation leaves the state as soon as it is accepted, before the lobby answers
    // anything.
    EXPECT_TRUE(state.Invitations().empty());
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched.empty(); }));
    EXPECT_EQ(Last("sit")->body.value(u"table"_s).toInt(), 3);
    // Seat 0 of table 3 holds ann's id 77, so the free seat taken is 1.
    EXPECT_EQ(Last("sit")->body.value(u"seat"_s).toInt(), 1) << "seat 0 is ann's";
    EXPECT_EQ(launcher.launched[0].seat.table, 3);
    EXPECT_EQ(state.CurrentPhase(), Phase::AtTable);
}

TEST_F(HallDirectorInvitations, AFullTableIsWatchedAndAnotherRoomEnteredFirst) {
    // Table 4 is full with 8 and 9, so accepting leads to a watch request instead of a sit.
    Invite(3, 4);
    ASSERT_TRUE(Invited(4));
    director->AcceptInvitation(4);
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched.empty(); }));
    EXPECT_EQ(lobby.Types().last(), u"watch"_s);
    EXPECT_TRUE(launcher.launched[0].seat.watch);
    // Closing the table frees the hall, so the next invitation can be acted on.
    launcher.CloseTable();

    // An invitation from room 6 while the hall is in room 3: accepting it first enters room 6 and
    // then sits at the empty table 2.
    Invite(6, 2);
    ASSERT_TRUE(Invited(2));
    director->AcceptInvitation(2);
    ASSERT_TRUE(waitUntil([&] { return launcher.launched.size() == 2; }));
    const QStringList types = lobby.Types();
    EXPECT_EQ(types.mid(types.size() - 2), (QStringList{u"enter"_s, u"sit"_s}));
    EXPECT_EQ(Last("enter")->body.value(u"room"_s).toInt(), 6);
    EXPECT_EQ(state.Room(), 6);
    EXPECT_EQ(launcher.launched[1].seat.table, 2);
}

TEST_F(HallDirectorInvitations, DecliningTellsTheLobbyAndADeclineComesBackAsANotice) {
    Invite(3, 2);
    ASSERT_TRUE(Invited(2));
    director->DeclineInvitation(2);
    EXPECT_TRUE(state.Invitations().empty());
    ASSERT_TRUE(waitUntil([&] { return Last("decline") != nullptr; }));
    EXPECT_EQ(Last("decline")->body.value(u"room"_s).toInt(), 3);
    EXPECT_EQ(Last("decline")->body.value(u"table"_s).toInt(), 2);
    // The second decline finds no invitation left, and the 50 ms of events gives any stray request
    // time to reach the lobby before the decline requests are counted.
    director->DeclineInvitation(2); // gone already: nothing more is sent
    test_support::runEventsFor(50);
    EXPECT_EQ(lobby.Types().count(u"decline"_s), 1);

    director->Invite(u"ann"_s);
    ASSERT_TRUE(waitUntil([&] { return Last("invite") != nullptr; }));
    EXPECT_EQ(Last("invite")->body.value(u"users"_s).toArray().at(0).toString(), u"ann"_s);
    // The lobby's Declined from ann becomes a notice that names her by her nick.
    CFakeLobby::Reply(*lobby.Socket(), lobbyproto::Declined{ann(), 2}, Envelope{});
    ASSERT_TRUE(waitUntil([&] { return !state.Notice().isEmpty(); }));
    EXPECT_EQ(state.Notice(), u"安 拒绝了您的邀请"_s);
}

TEST_F(HallDirectorInvitations, AtATableTheProgramIsAskedAndItsConsentWaitsForTheTableToClose) {
    // Sitting at the empty table 2 opens a table through the launcher, so invitations that arrive
    // next come while a table is open.
    director->Sit(2, 0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched.empty(); }));
    Invite(3, 3);
    ASSERT_TRUE(Invited(3)) << "the window shows it too";
    // The invitation is passed to the program exactly once, with the inviter's user name and the
    // table number.
    ASSERT_EQ(launcher.passed.size(), 1u);
    EXPECT_EQ(launcher.passed[0], std::make_pair(u"ann"_s, 3));

    // Accepting from the window is refused with the one-table notice, and the invitation stays
    // listed.
    director->AcceptInvitation(3);
    EXPECT_EQ(state.Notice(), u"请先离开当前的桌子"_s) << "one table at a time";
    EXPECT_EQ(state.Invitations().size(), 1u);

    // The program's consent removes the invitation at once, but no second table is launched while
    // the first is open.
    launcher.Agree(3);
    EXPECT_TRUE(state.Invitations().empty()) << "answered in the program";
    test_support::runEventsFor(50);
    EXPECT_EQ(launcher.launched.size(), 1u) << "the open table first";
    launcher.Agree(9); // no such invitation: nothing
    // Closing the table carries out the consent: the last two requests are a stand and then a sit
    // at table 3, seat 1.
    launcher.CloseTable();
    ASSERT_TRUE(waitUntil([&] { return launcher.launched.size() == 2; }));
    const QStringList types = lobby.Types();
    EXPECT_EQ(types.mid(types.size() - 2), (QStringList{u"stand"_s, u"sit"_s}));
    EXPECT_EQ(launcher.launched[1].seat.table, 3);
    EXPECT_EQ(launcher.launched[1].seat.seat, 1);
}

// The program's yes that arrives after its table has closed still counts.
TEST_F(HallDirectorInvitations, AConsentAfterTheTableClosedTakesTheSeatAtOnce) {
    director->Sit(2, 0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched.empty(); }));
    Invite(3, 3);
    ASSERT_TRUE(Invited(3));
    // The table closes before the consent arrives, so the consent sits at table 3 without waiting
    // for anything.
    launcher.CloseTable();
    launcher.Agree(3);
    ASSERT_TRUE(waitUntil([&] { return launcher.launched.size() == 2; }));
    EXPECT_EQ(launcher.launched[1].seat.table, 3);
    EXPECT_TRUE(state.Invitations().empty());
}

} // namespace
} // namespace hallwindow
