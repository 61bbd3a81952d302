// The lobby in process on a loopback port: players and a fake table server
// as real WebSocket clients, the store in memory.
#include "game/lobbyproto/ControlAuth.h"
#include "tests/support/tools/lobby/CFakeLobbyStore.h"
#include "tests/support/tools/lobby/CLobbyClient.h"
#include "tests/support/tools/lobby/CRecordingBots.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CLobbyServer.h"
#include "tools/lobby/service/LobbyLog.h"

#include <gtest/gtest.h>

namespace lobby {
namespace {

using namespace Qt::StringLiterals;
using lobbyproto::Envelope;
using test::CLobbyClient;

// Shared by the lobby config and the table server the tests play; a MAC made from any other value
// is refused, as WrongControlMacIsRefused shows.
const QByteArray kSecret = "table servers' secret";

CLobbyConfig TestConfig() {
    CLobbyConfig c;
    // Port 0 lets the system pick a free port, which Url reads back through server.Port().
    c.port = 0;
    c.secret = kSecret;
    // Two rooms of four tables each, so table numbers 1 to 4 are valid in every test below.
    c.rooms = {{1, u"新手球房"_s, 4}, {2, u"高手球房"_s, 4}};
    c.answerMs = 400;
    return c;
}

// Members are built in declaration order: hub needs config, store and bots, and server needs
// config and hub, so this order must be kept.
struct LobbyService : ::testing::Test {
    CLobbyConfig config = TestConfig();
    test::CFakeLobbyStore store;
    test::CRecordingBots bots;
    CLobbyHub hub{config, store, bots};
    CLobbyServer server{config, hub};
    QStringList log;

    void SetUp() override {
        SetLogToStderr(false);
        // Log lines are kept so tests can look for messages and check that no secret or whole
        // grant id is written.
        SetLogSink([this](const QString& line) { log.append(line); });
        QString error;
        // Listening happens per test, after the sink is set, so lines from start-up are captured
        // as well.
        ASSERT_TRUE(server.Listen(error)) << error.toStdString();
    }
    void TearDown() override {
        store.gate->Open(); // nothing left waiting on a worker when the hub goes
        SetLogSink({});
        SetLogToStderr(true);
    }

    QString Url(const QString& path = u"/"_s) const {
        return u"ws://127.0.0.1:%1%2"_s.arg(server.Port()).arg(path);
    }

    // A player signed up, signed in and (room > 0) in that room.
    std::unique_ptr<CLobbyClient> Player(const QString& user, int room = 1) {
        auto c = std::make_unique<CLobbyClient>(Url());
        EXPECT_TRUE(c->Connected());
        // Each step waits for its answer before the next request goes out, so the player is signed
        // in and in his room when Player returns.
        c->Send(lobbyproto::SignUp{user, u"password1"_s, user, 0, 0}, 1);
        EXPECT_TRUE(c->Next(u"signedup"_s));
        c->Send(lobbyproto::SignIn{user, u"password1"_s}, 2);
        EXPECT_TRUE(c->Next(u"welcome"_s));
        // Room 0 leaves the player signed in but in no room, as dave is in the invitation test.
        if (room) {
            c->Send(lobbyproto::Enter{room}, 3);
            EXPECT_TRUE(c->Next(u"room"_s));
        }
        return c;
    }

    // A connection with an account of `user`, not signed in.
    std::unique_ptr<CLobbyClient> SignedUp(const QString& user) {
        auto c = std::make_unique<CLobbyClient>(Url());
        EXPECT_TRUE(c->Connected());
        c->Send(lobbyproto::SignUp{user, u"password1"_s, user, 0, 0}, 1);
        EXPECT_TRUE(c->Next(u"signedup"_s));
        return c;
    }
    // Waits until `n` passwords are held at the store's gate on workers.
    bool HeldAtTheGate(int n) {
        // Returns false if fewer than n sign-ins reach the closed gate while waitUntil polls.
        return test_support::waitUntil([&] { return store.gate->Waiting() >= n; });
    }

    // A table server on the control path, registered with `secret`.
    // `desks`: those it has a table running at as it registers.
    std::unique_ptr<CLobbyClient> TableServer(const QByteArray& secret = kSecret,
                                              std::vector<uint16_t> desks = {}) {
        auto c = std::make_unique<CLobbyClient>(Url(u"/control"_s));
        // On the control path the lobby speaks first with a challenge; the register must carry
        // ControlMac of the secret over that nonce.
        const auto challenge = c->NextAs<lobbyproto::Challenge>();
        EXPECT_TRUE(challenge);
        // With no challenge there is nothing to sign; the client is still returned so the caller's
        // own expectations report the failure.
        if (!challenge)
            return c;
        c->Send(lobbyproto::Register{u"table-1"_s, u"127.0.0.1"_s, 7100, 10,
                                     lobbyproto::ControlMac(secret, challenge->nonce),
                                     std::move(desks)},
                1);
        return c;
    }

    // Sends `player`'s sit, watch or open and lets `tableServer` hold the
    // grant; the grant given.
    template <class M>
    std::optional<lobbyproto::Grant> Placed(CLobbyClient& player, CLobbyClient& tableServer,
                                            const M& request) {
        // The grant reaches the table server first, and only its granted answer lets the player's
        // seat reply go out, so these steps must run in this order.
        player.Send(request, 10);
        auto grant = tableServer.NextAs<lobbyproto::Grant>();
        // If no grant came, nothing is confirmed and the seat expectation below fails for the
        // caller.
        if (grant)
            tableServer.Send(lobbyproto::Granted{grant->grant});
        EXPECT_TRUE(player.Next(u"seat"_s));
        return grant;
    }
    std::optional<lobbyproto::Grant> Seat(CLobbyClient& player, CLobbyClient& tableServer,
                                          int table, int seat) {
        return Placed(player, tableServer, lobbyproto::Sit{table, seat, {}});
    }
};

// Compares only the type and the code field of the body; other fields of an error are ignored.
bool IsError(const Envelope& e, const char* code) {
    return e.type == u"error"_s && e.body.value(u"code"_s).toString() == QLatin1String(code);
}

TEST_F(LobbyService, SitIsAnsweredOnceTheServerHoldsTheGrant) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    // The store records where each sign-in came from, and every client here connects over
    // loopback.
    EXPECT_EQ(store.addresses.back(), u"127.0.0.1"_s) << "the store sees where sign-ins come from";

    // Seq 42 is arbitrary; the seat reply must echo it back.
    alice->Send(lobbyproto::Sit{2, 1, {}}, 42);
    const auto grant = tableServer->NextAs<lobbyproto::Grant>();
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->person.user, u"alice"_s);
    // Desk 1 is the first handed out, since no other table holds one yet.
    EXPECT_EQ(grant->desk, 1);
    EXPECT_EQ(grant->seat, 1);
    EXPECT_FALSE(grant->watch);
    // Bob, in the same room, sees the table change and alice's move before she gets her seat.
    const auto seen = bob->NextAs<lobbyproto::TableChanged>();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->table.table, 2);
    EXPECT_EQ(seen->table.seats, (std::vector<uint32_t>{0, grant->person.id}));
    const auto moved = bob->NextAs<lobbyproto::Presence>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->where, (lobbyproto::Where{2, 1, false}));
    EXPECT_FALSE(alice->HasPending(u"seat"_s)) << "no seat before the server holds the grant";

    tableServer->Send(lobbyproto::Granted{grant->grant});
    const auto seat = alice->Next(u"seat"_s);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->seq, 42);
    QString error;
    // Decoding checks that the seat reply is a well-formed SeatGiven, not just an envelope of that
    // type.
    const auto given = lobbyproto::Decode<lobbyproto::SeatGiven>(*seat, error);
    ASSERT_TRUE(given) << error.toStdString();
    EXPECT_EQ(given->seat.host, u"127.0.0.1"_s);
    EXPECT_EQ(given->seat.port, 7100);
    EXPECT_EQ(given->seat.desk, 1);
    EXPECT_EQ(given->seat.expires, grant->expires);
    // Every captured line is checked, including those written while handling the table server's
    // connection.
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QString::fromLatin1(grant->grant.toHex())))
            << "a whole grant id in the log: " << line.toStdString();
}

TEST_F(LobbyService, ServerThatNeverHoldsTheGrantFreesTheSeat) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    // The table server gets the grant but never answers granted; the lobby gives up, answers alice
    // with server-busy under her seq 5, revokes the grant at the server and stands her up.
    alice->Send(lobbyproto::Sit{1, 0, {}}, 5);
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Grant>());
    const auto busy = alice->Next(u"error"_s);
    ASSERT_TRUE(busy);
    EXPECT_TRUE(IsError(*busy, "server-busy"));
    EXPECT_EQ(busy->seq, 5);
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Revoke>());
    EXPECT_FALSE(hub.Model().Find(1)->where);
}

// A table server that kept its tables while the lobby restarted: the desks
// it has in use go to no new table until it reports them free.
TEST_F(LobbyService, DesksTheServerHasInUseAreNotGivenToNewTables) {
    // Desk 1 is reported in use at registration, so alice's new table must get desk 2.
    auto tableServer = TableServer(kSecret, {1});
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    const auto first = Seat(*alice, *tableServer, 1, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->desk, 2) << "desk 1 has a game running";

    // Reports desk 1 as free; no reply to this message is awaited.
    tableServer->Send(lobbyproto::DeskUse{1, false, {}});
    // The pong comes only after the lobby has handled the earlier DeskUse on the same connection,
    // so bob's sit afterwards sees desk 1 free.
    tableServer->Send(lobbyproto::Ping{}, 9);
    ASSERT_TRUE(tableServer->Next(u"pong"_s)) << "the lobby has read the report";
    const auto second = Seat(*bob, *tableServer, 2, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->desk, 1) << "reported free";
}

TEST_F(LobbyService, NoTableServerNoSeat) {
    auto alice = Player(u"alice"_s);
    // No table server has registered, so no desk exists to give.
    alice->Send(lobbyproto::Sit{1, 0, {}}, 5);
    const auto e = alice->Next(u"error"_s);
    ASSERT_TRUE(e);
    EXPECT_TRUE(IsError(*e, "no-server"));
}

// Chat goes to the room as plain text, markup and all, and a sixth line in
// ten seconds is refused.
TEST_F(LobbyService, RoomChat) {
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    // Carol sits in room 2 to show that chat stays within its room.
    auto carol = Player(u"carol"_s, 2);
    // Tags, an entity and a script attribute must all arrive unchanged.
    const QString markup = u"<b>嗨</b> &amp; <img src=x onerror=alert(1)>"_s;
    alice->Send(lobbyproto::Say{markup}, 1);
    const auto said = bob->NextAs<lobbyproto::Said>();
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text, markup);
    EXPECT_EQ(said->nick, u"alice"_s);
    ASSERT_TRUE(alice->NextAs<lobbyproto::Said>()) << "the sender sees his line too";
    for (int i = 2; i <= 5; ++i)
        alice->Send(lobbyproto::Say{u"line %1"_s.arg(i)}, i);
    alice->Send(lobbyproto::Say{u"one too many"_s}, 6);
    const auto refused = alice->Next(u"error"_s);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(IsError(*refused, "too-fast"));
    EXPECT_EQ(refused->seq, 6);
    EXPECT_TRUE(bob->NextAs<lobbyproto::Said>(
        [](const lobbyproto::Said& s) { return s.text == u"line 5"_s; }));
    // The pong marks that the refused line has been handled, so a said that is not pending for bob
    // now never will be.
    alice->Send(lobbyproto::Ping{}, 7);
    ASSERT_TRUE(alice->Next(u"pong"_s));
    EXPECT_FALSE(bob->HasPending(u"said"_s)) << "the refused line reached nobody";
    EXPECT_FALSE(carol->HasPending(u"said"_s)) << "another room hears nothing";
}

// An open's invitees and an invite's users hear of it wherever they are
// signed in; one accepts by sitting down, another declines and the opener
// hears of it. Only a player of a private table invites.
TEST_F(LobbyService, InvitationsFromAPrivateTable) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    auto carol = Player(u"carol"_s, 2);
    // Dave is signed in but in no room, yet still gets invitations.
    auto dave = Player(u"dave"_s, 0);
    // Opens table 2 with no password, inviting BOB (case is ignored), carol in another room, and
    // zed, who has no account.
    ASSERT_TRUE(
        Placed(*alice, *tableServer,
               lobbyproto::Open{2, 0, std::nullopt, {u"BOB"_s, u"carol"_s, u"zed"_s}, true}));
    // Only bob and carol hear of it; zed never signed in.
    for (CLobbyClient* invitee : {bob.get(), carol.get()}) {
        const auto invitation = invitee->NextAs<lobbyproto::Invitation>();
        ASSERT_TRUE(invitation);
        EXPECT_EQ(invitation->from.user, u"alice"_s);
        EXPECT_EQ(invitation->room, 1);
        EXPECT_EQ(invitation->table, 2);
    }

    // Dave is new, bob was already invited by the open, and zed has no account; the reply names
    // bob and dave, bob first.
    alice->Send(lobbyproto::Invite{{u"dave"_s, u"bob"_s, u"zed"_s}}, 6);
    const auto sent = alice->NextAs<lobbyproto::InviteSent>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->users, (QStringList{u"bob"_s, u"dave"_s}));
    EXPECT_TRUE(dave->NextAs<lobbyproto::Invitation>());

    ASSERT_TRUE(Seat(*bob, *tableServer, 2, 1)) << "the invitation admits him";
    // Room 1, table 2: the invitation alice's open gave carol.
    carol->Send(lobbyproto::Decline{1, 2}, 7);
    const auto declineSent = carol->Next(u"declinesent"_s);
    ASSERT_TRUE(declineSent);
    EXPECT_EQ(declineSent->seq, 7);
    const auto declined = alice->NextAs<lobbyproto::Declined>();
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->by.user, u"carol"_s);
    EXPECT_EQ(declined->table, 2);

    // Carol was invited but sits at no table, so she may not invite.
    carol->Send(lobbyproto::Invite{{u"dave"_s}}, 8);
    const auto refused = carol->Next(u"error"_s);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(IsError(*refused, "not-at-table"));
    EXPECT_EQ(refused->seq, 8);
    // A decline of nothing is answered like any other and tells nobody.
    carol->Send(lobbyproto::Decline{1, 2}, 9);
    ASSERT_TRUE(carol->Next(u"declinesent"_s));
    // The pong flushes alice's connection, so a declined not pending now was never sent.
    alice->Send(lobbyproto::Ping{}, 10);
    ASSERT_TRUE(alice->Next(u"pong"_s));
    EXPECT_FALSE(alice->HasPending(u"declined"_s));
    EXPECT_FALSE(dave->HasPending(u"invitation"_s)) << "a refused invite reached nobody";
}

// Invitations are limited like chat lines: past the limit an invite, or an
// open that invites, is refused before anything changes and reaches nobody.
TEST_F(LobbyService, InvitationFloodReachesNobody) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    // The open invites bob and counts as the first invitation against the limit.
    ASSERT_TRUE(
        Placed(*alice, *tableServer, lobbyproto::Open{1, 0, std::nullopt, {u"bob"_s}, true}));
    // Invites 2 to chatLines bring alice exactly to the limit, so the next one is refused.
    for (int i = 2; i <= config.chatLines; ++i) {
        alice->Send(lobbyproto::Invite{{u"bob"_s}}, i);
        ASSERT_TRUE(alice->Next(u"invitesent"_s));
    }
    alice->Send(lobbyproto::Invite{{u"bob"_s}}, 20);
    const auto refused = alice->Next(u"error"_s);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(IsError(*refused, "too-fast"));
    EXPECT_EQ(refused->seq, 20);
    // This open would invite bob too, so it is refused before alice moves: table 3 stays public
    // and she stays at table 1.
    alice->Send(lobbyproto::Open{3, 0, std::nullopt, {u"bob"_s}, true}, 21);
    const auto openRefused = alice->Next(u"error"_s);
    ASSERT_TRUE(openRefused);
    EXPECT_TRUE(IsError(*openRefused, "too-fast"));
    EXPECT_FALSE(hub.Model().Table(1, 3)->isPrivate);
    EXPECT_EQ(hub.Model().Find(1)->where->table, 1) << "she still sits where she was";

    // Everything bob was sent before his pong has reached him with it.
    bob->Send(lobbyproto::Ping{}, 30);
    ASSERT_TRUE(test_support::waitUntil([&] { return bob->HasPending(u"pong"_s); }));
    int invitations = 0;
    // Bob should hold one invitation from the open plus chatLines minus 1 invites, chatLines in
    // all (5 with five lines allowed); the refused ones added none.
    while (bob->HasPending(u"invitation"_s) && bob->Next(u"invitation"_s))
        ++invitations;
    EXPECT_EQ(invitations, config.chatLines);
}

// What is not a message is answered and counted; the fifth closes the
// connection. A well-formed request out of turn is answered but not counted.
TEST_F(LobbyService, RefusedMessagesCloseTheConnection) {
    CLobbyClient c(Url());
    ASSERT_TRUE(c.Connected());
    // Entering before signing in is a well-formed request out of turn: it is refused but does not
    // count toward closing.
    c.Send(lobbyproto::Enter{1}, 1);
    const auto early = c.Next(u"error"_s);
    ASSERT_TRUE(early);
    EXPECT_TRUE(IsError(*early, "not-signed-in"));
    struct Refusal {
        const char* what;
        std::function<void()> send;
        const char* code;
    };
    const Refusal refusals[] = {
        {"binary", [&] { c.Socket().sendBinaryMessage("{\"type\":\"ping\"}"); }, "bad-message"},
        {"not JSON", [&] { c.SendRaw("{\"type\":"); }, "bad-message"},
        {"oversized",
         [&] {
             // The text alone is kMaxMessageBytes long, so with the JSON around it the message
             // goes over the limit.
             c.SendRaw("{\"type\":\"say\",\"text\":\"" +
                       QByteArray(lobbyproto::kMaxMessageBytes, 'a') + "\"}");
         },
         "bad-message"},
        {"unknown type", [&] { c.SendRaw("{\"type\":\"register\"}"); }, "unknown-type"},
        {"bad field", [&] { c.SendRaw("{\"type\":\"enter\",\"room\":\"1\"}"); }, "bad-message"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // Checked before each send: the connection must survive the first four refusals and close
        // only after the fifth.
        EXPECT_FALSE(c.Closed());
        r.send();
        const auto e = c.Next(u"error"_s);
        ASSERT_TRUE(e);
        EXPECT_TRUE(IsError(*e, r.code)) << e->body.value(u"code"_s).toString().toStdString();
    }
    EXPECT_TRUE(c.WaitClosed());
}

TEST_F(LobbyService, WrongControlMacIsRefused) {
    // The nonce is signed with the wrong key, so registration fails and the connection is closed.
    auto impostor = TableServer("a guess");
    const auto e = impostor->Next(u"error"_s);
    ASSERT_TRUE(e);
    EXPECT_TRUE(impostor->WaitClosed());
    auto alice = Player(u"alice"_s);
    alice->Send(lobbyproto::Sit{1, 0, {}}, 5);
    const auto refused = alice->Next(u"error"_s);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(IsError(*refused, "no-server")) << "the impostor got no tables";
    // The refusal is logged as a wrong MAC, yet no line may carry the secret itself.
    ASSERT_FALSE(log.filter(u"wrong MAC"_s).isEmpty());
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QString::fromLatin1(kSecret))) << line.toStdString();
}

// A result is acknowledged only once stored; the players online get their
// new figures.
TEST_F(LobbyService, ResultIsStoredThenAcknowledged) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    const lobbyproto::Result result{
        u"game-1"_s, 1, {{1, lobbyproto::Outcome::Win, 12}, {2, lobbyproto::Outcome::Loss, -12}}};
    // The store is set to fail, so the first copy of the result must not be acknowledged.
    store.failResults = true;
    tableServer->Send(result, 8);
    // The pong shows the result was handled before the check for an ack.
    tableServer->Send(lobbyproto::Ping{}, 9);
    ASSERT_TRUE(tableServer->Next(u"pong"_s));
    EXPECT_FALSE(tableServer->HasPending(u"ack"_s)) << "not stored, not acknowledged";
    store.failResults = false;
    // Resent under seq 10; the ack echoes that seq and names the result by its id game-1.
    tableServer->Send(result, 10);
    const auto ack = tableServer->Next(u"ack"_s);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->seq, 10);
    EXPECT_EQ(ack->body.value(u"result"_s).toString(), u"game-1"_s);
    // Alice (id 1) won with +12, so she gets one win and a score of 12; bob gets his loss.
    const auto mine = alice->NextAs<lobbyproto::PersonChanged>();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->person.wins, 1u);
    EXPECT_EQ(mine->person.score, 12);
    const auto his = bob->NextAs<lobbyproto::PersonChanged>();
    ASSERT_TRUE(his);
    EXPECT_EQ(his->person.losses, 1u);
}

// While passwords are being checked, the lobby answers everybody, the
// players signing in too; a second sign-in on a connection waits for nothing.
TEST_F(LobbyService, MessagesAreAnsweredWhilePasswordsAreChecked) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = SignedUp(u"bob"_s);
    auto carol = SignedUp(u"carol"_s);
    // Closing the gate holds password checks on their workers until Open.
    store.gate->Close();
    bob->Send(lobbyproto::SignIn{u"bob"_s, u"password1"_s}, 10);
    carol->Send(lobbyproto::SignIn{u"carol"_s, u"password1"_s}, 10);
    ASSERT_TRUE(HeldAtTheGate(1));

    bob->Send(lobbyproto::Ping{}, 11);
    // A second sign-in while the first is still held is refused at once with too-fast, without
    // waiting for the first.
    bob->Send(lobbyproto::SignIn{u"bob"_s, u"password1"_s}, 12);
    // The ping was sent before the second sign-in, so once its error is here the pong is here too.
    ASSERT_TRUE(test_support::waitUntil([&] { return bob->HasPending(u"error"_s); }));
    EXPECT_TRUE(bob->HasPending(u"pong"_s));
    EXPECT_FALSE(bob->HasPending(u"welcome"_s)) << "answered before his password was checked";
    const auto second = bob->Next(u"error"_s);
    ASSERT_TRUE(second);
    EXPECT_TRUE(IsError(*second, "too-fast"));
    EXPECT_EQ(second->seq, 12);
    alice->Send(lobbyproto::Ping{}, 20);
    EXPECT_TRUE(alice->Next(u"pong"_s));
    // A table server's grant goes through while both password checks are still held.
    const auto grant = Seat(*alice, *tableServer, 1, 0);
    EXPECT_TRUE(grant) << "a seat is granted meanwhile";
    EXPECT_FALSE(carol->HasPending(u"welcome"_s));

    store.gate->Open();
    // Once the gate opens, both sign-ins finish, each answered under its own seq 10.
    for (CLobbyClient* c : {bob.get(), carol.get()}) {
        const auto welcome = c->Next(u"welcome"_s);
        ASSERT_TRUE(welcome);
        EXPECT_EQ(welcome->seq, 10);
    }
}

// A player who goes while his password is checked is not signed in by the
// answer that comes after him, and his account stays free.
TEST_F(LobbyService, PlayerGoneWhileHisPasswordIsChecked) {
    struct Case {
        const char* what;
        std::function<void(CLobbyClient&)> leave;
    };
    const Case cases[] = {
        {"connection closed", [](CLobbyClient& c) { c.Socket().close(); }},
        {"signed out", [](CLobbyClient& c) { c.Send(lobbyproto::SignOut{}, 11); }},
    };
    // Dave's account is made once; each case signs it in on a new connection.
    SignedUp(u"dave"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto leaving = std::make_unique<CLobbyClient>(Url());
        store.gate->Close();
        // store.finished counts completed checks; exactly one more must finish after the session
        // is gone.
        const int finished = store.finished;
        leaving->Send(lobbyproto::SignIn{u"dave"_s, u"password1"_s}, 10);
        ASSERT_TRUE(HeldAtTheGate(1));
        c.leave(*leaving);
        ASSERT_TRUE(leaving->WaitClosed());
        // The gate opens only after the server has dropped the session, so the answer arrives for
        // nobody.
        ASSERT_TRUE(test_support::waitUntil([&] { return server.Connections() == 0; }))
            << "the session is gone before its answer comes";
        leaving.reset();
        store.gate->Open();
        ASSERT_TRUE(test_support::waitUntil([&] { return store.finished == finished + 1; }));
        // Dave is the only account in this test's store; the late answer signed no one in.
        EXPECT_EQ(hub.Model().Find(1), nullptr);

        // A fresh sign-in must succeed and be alone in the room, so the late answer left no
        // session behind.
        CLobbyClient again(Url());
        again.Send(lobbyproto::SignIn{u"dave"_s, u"password1"_s}, 20);
        ASSERT_TRUE(again.Next(u"welcome"_s));
        again.Send(lobbyproto::Enter{1}, 21);
        const auto room = again.NextAs<lobbyproto::RoomState>();
        ASSERT_TRUE(room);
        EXPECT_EQ(room->persons.size(), 1u);
        EXPECT_FALSE(again.HasPending(u"error"_s)) << "nobody closed the new session";
        // Signing out closes the connection, so the next case starts with no connection open.
        again.Send(lobbyproto::SignOut{}, 30);
        ASSERT_TRUE(again.WaitClosed());
        ASSERT_TRUE(test_support::waitUntil([&] { return server.Connections() == 0; }));
    }
}

TEST_F(LobbyService, SecondSignInClosesTheFirst) {
    auto first = Player(u"alice"_s);
    CLobbyClient second(Url());
    // Names match without regard to case, so ALICE signs into alice's account and takes it from
    // the first connection.
    second.Send(lobbyproto::SignIn{u"ALICE"_s, u"password1"_s}, 1);
    ASSERT_TRUE(second.Next(u"welcome"_s));
    const auto e = first->Next(u"error"_s);
    ASSERT_TRUE(e);
    EXPECT_TRUE(IsError(*e, "signed-in-elsewhere"));
    EXPECT_TRUE(first->WaitClosed());
    second.Send(lobbyproto::Enter{1}, 2);
    const auto room = second.NextAs<lobbyproto::RoomState>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->persons.size(), 1u) << "the closed session took nobody with it";
}

// A player whose connection closes is stood up; the room sees him go.
TEST_F(LobbyService, ClosedConnectionStandsHimUp) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    auto bob = Player(u"bob"_s);
    const auto grant = Seat(*alice, *tableServer, 3, 0);
    ASSERT_TRUE(grant);
    // Closing her socket alone must revoke her grant at the table server, empty table 3 and tell
    // the room she left.
    alice->Socket().close();
    const auto revoke = tableServer->NextAs<lobbyproto::Revoke>();
    ASSERT_TRUE(revoke);
    EXPECT_EQ(revoke->grant, grant->grant);
    EXPECT_TRUE(bob->NextAs<lobbyproto::TableChanged>([](const lobbyproto::TableChanged& t) {
        return t.table.table == 3 && t.table.seats == std::vector<uint32_t>{0, 0};
    }));
    EXPECT_TRUE(bob->NextAs<lobbyproto::Presence>(
        [](const lobbyproto::Presence& p) { return p.person.id == 1 && !p.here; }));
}

// A bot takes the free seat once its grant is held and stops when its
// requester stands up.
TEST_F(LobbyService, BotOnRequest) {
    auto tableServer = TableServer();
    ASSERT_TRUE(tableServer->NextAs<lobbyproto::Registered>());
    auto alice = Player(u"alice"_s);
    ASSERT_TRUE(Seat(*alice, *tableServer, 1, 1));
    // Alice asks for a bot of level 3 at her table; it takes seat 0, the seat she left free.
    alice->Send(lobbyproto::Bot{1, 3}, 20);
    const auto grant = tableServer->NextAs<lobbyproto::Grant>();
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->person.user, u"bot3"_s);
    EXPECT_EQ(grant->seat, 0);
    // The bot program is not started until its grant is confirmed.
    EXPECT_TRUE(bots.started.empty()) << "no bot before the server holds its grant";
    tableServer->Send(lobbyproto::Granted{grant->grant});
    // Alice's answer is the table message carrying her seq 20, which comes after the server holds
    // the bot's grant.
    const auto answer = alice->Next(u"table"_s, [](const Envelope& e) { return e.seq == 20; });
    ASSERT_TRUE(answer);
    ASSERT_EQ(bots.started.size(), 1u);
    const CBotStart& b = bots.started[0];
    EXPECT_EQ(b.host, u"127.0.0.1"_s);
    EXPECT_EQ(b.port, 7100);
    EXPECT_EQ(b.id, grant->person.id);
    EXPECT_EQ(b.desk, grant->desk);
    EXPECT_EQ(b.seat, 0);
    EXPECT_EQ(b.level, 3);
    // When alice stands, no person is left at the table, so the bot is stopped by its grant id.
    alice->Send(lobbyproto::Stand{}, 21);
    ASSERT_TRUE(alice->Next(u"stood"_s));
    EXPECT_EQ(bots.stopped, std::vector<QByteArray>{grant->grant});
}

} // namespace
} // namespace lobby
