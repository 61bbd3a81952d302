// The connection's rules against a stand-in lobby: replies matched by seq
// whatever their order, a deadline per request, frames nobody waits for as
// events, a ping the lobby leaves unanswered, and signing out.
#include "tests/support/WaitUntil.h"
#include "tests/tools/hall/CFakeLobby.h"
#include "tools/hall/CLobbyConnection.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <set>

using hall::CLobbyConnection;
using hall::CLobbyFault;
using hall::testing::CFakeLobby;
using lobbyproto::Envelope;
using test_support::waitUntil;

namespace {

// Tests one connection on its own against the fake lobby, below the level of the client. The
// signals are recorded into fields, and each request's outcome into m_answers and m_faults.
class LobbyConnection : public ::testing::Test {
public:
    // Connected once in SetUp, so these recorders also see a second Open of the same connection,
    // as the abort test needs.
    void SetUp() override {
        ASSERT_TRUE(m_lobby.Listening());
        QObject::connect(&m_connection, &CLobbyConnection::Opened, [this] { m_bOpened = true; });
        QObject::connect(&m_connection, &CLobbyConnection::Event,
                         [this](const Envelope& e) { m_events << e.type; });
        QObject::connect(&m_connection, &CLobbyConnection::Unreadable,
                         [this](const QString& why) { m_unreadable << why; });
        // An empty reason becomes "signed out" here too, so a close the hall asked for can be told
        // apart from no Closed signal at all.
        QObject::connect(&m_connection, &CLobbyConnection::Closed, [this](const QString& why) {
            m_closed = why.isEmpty() ? QStringLiteral("signed out") : why;
        });
    }

    // No TLS and an empty second argument; the wait covers the handshake, because Open returning
    // true does not mean the connection is open yet.
    void Open() {
        std::string error;
        const QString address = QString::fromStdString(m_lobby.Address());
        ASSERT_TRUE(
            m_connection.Open(QUrl(QStringLiteral("ws://%1/").arg(address)), QString(), error))
            << error;
        ASSERT_TRUE(waitUntil([&] { return m_bOpened; }));
    }

    // Sends an `enter` for `room`; what came back is in m_answers.
    void Enter(int room) {
        // The reply is expected to be a RoomState. The success callback notes the room it got, and
        // the fault callback notes the room asked for, so answers to several enters can be told
        // apart.
        const bool sent = m_connection.Request<lobbyproto::RoomState>(
            lobbyproto::Enter{room},
            [this](const lobbyproto::RoomState& r) {
                m_answers << QStringLiteral("room %1").arg(r.room);
            },
            [this, room](const CLobbyFault& f) {
                m_faults.push_back(f);
                m_answers << QStringLiteral("fault %1").arg(room);
            });
        // Request returns false when nothing could be sent, for example after the connection
        // closed, as CloseSignsOutAndDropsWhatWaits checks.
        ASSERT_TRUE(sent);
    }

    // The lobby is declared before the connection, so the connection is destroyed first.
    CFakeLobby m_lobby;
    CLobbyConnection m_connection;
    bool m_bOpened = false;
    QStringList m_events;
    QStringList m_unreadable;
    QString m_closed;
    QStringList m_answers;
    std::vector<CLobbyFault> m_faults;
};

} // namespace

// Three requests out together, answered in another order, one with an
// error and one not at all: each callback gets its own answer, once.
TEST_F(LobbyConnection, MatchesRepliesBySeqAndGivesEachRequestItsDeadline) {
    std::vector<Envelope> held;
    // The lobby records each enter and answers none, so the test decides when and in what order
    // replies go out.
    m_lobby.SetAnswer("enter", [&](QWebSocket&, const Envelope& e) { held.push_back(e); });
    Open();
    // The deadline is set to 1 s, so room 3's request fails within the 3 s wait below, and its
    // message says "1 s".
    m_connection.SetDeadlineMs(1000);
    Enter(1);
    Enter(2);
    Enter(3);
    ASSERT_TRUE(waitUntil([&] { return held.size() == 3; }));
    QWebSocket& s = *m_lobby.Socket();
    // Replies go out in the order 2, 1 and then a frame for seq 999; answers are expected in that
    // arrival order, not in the order the requests were sent.
    CFakeLobby::Reply(s, lobbyproto::RoomState{2, QStringLiteral("二"), {}, {}}, held[1]);
    CFakeLobby::Refuse(s, lobbyproto::ErrorCode::NoRoom, held[0]);
    // An answer to nobody's seq is an event, not room 3's reply.
    CFakeLobby::Reply(s, lobbyproto::RoomState{3, QStringLiteral("三"), {}, {}},
                      Envelope{QString(), 999, {}});
    // Room 3 is never answered, so its entry appears only after its 1 s deadline has passed.
    ASSERT_TRUE(waitUntil([&] { return m_answers.size() == 3; }, 3000));
    EXPECT_EQ(m_answers, (QStringList{QStringLiteral("room 2"), QStringLiteral("fault 1"),
                                      QStringLiteral("fault 3")}));
    ASSERT_EQ(m_faults.size(), 2u);
    EXPECT_EQ(m_faults[0].kind, CLobbyFault::Kind::Refused);
    EXPECT_EQ(m_faults[0].code, QStringLiteral("no-room"));
    EXPECT_EQ(m_faults[0].text, QStringLiteral("没有这个房间"));
    // The second fault belongs to room 3, whose request only ran out of time.
    EXPECT_EQ(m_faults[1].kind, CLobbyFault::Kind::Deadline);
    EXPECT_EQ(m_faults[1].text, QStringLiteral("the lobby did not answer enter within 1 s"));
    // The reply with seq 999 matched no request and arrived as an event, as its type "room".
    EXPECT_EQ(m_events, QStringList{QStringLiteral("room")});

    // A late reply to the request whose deadline passed is no answer either.
    CFakeLobby::Reply(s, lobbyproto::RoomState{3, QStringLiteral("三"), {}, {}}, held[2]);
    // Room 3's deadline has already passed, so its reply is treated like any other frame nobody
    // waits for: a second event, and no fourth answer.
    ASSERT_TRUE(waitUntil([&] { return m_events.size() == 2; }));
    EXPECT_EQ(m_answers.size(), 3);
    EXPECT_TRUE(m_closed.isEmpty()) << "a missed deadline fails the request, not the connection";
    EXPECT_TRUE(m_connection.IsOpen());

    // A missing seq is counted as -1 here too, so the three enters must carry three different
    // seqs.
    std::set<std::int64_t> seqs;
    for (const Envelope& e : m_lobby.Requests())
        seqs.insert(e.seq.value_or(-1));
    EXPECT_EQ(seqs.size(), m_lobby.Requests().size()) << "each request its own seq";
}

// What ends a wait other than its reply, and what the connection tells
// nobody's request.
TEST_F(LobbyConnection, RepliesOfAnotherTypeOrUnreadableFailTheirRequest) {
    struct Case {
        const char* what;
        const char* json; // %1: the request's seq
        QString fault;
    };
    // Each row answers enter with a frame that carries the right seq but cannot serve as a room
    // reply.
    const Case cases[] = {
        {"another type", R"({"type":"pong","seq":%1})",
         QStringLiteral("the lobby answered enter with \"pong\", not \"room\"")},
        {"fields missing", R"({"type":"room","seq":%1,"room":1})",
         QStringLiteral("the lobby's room reply cannot be read")},
        {"an error without code", R"({"type":"error","seq":%1})",
         QStringLiteral("the lobby sent an error the hall cannot read")},
    };
    // One open connection serves every row, which also shows that a bad reply fails only its
    // request and leaves the connection open.
    Open();
    for (const Case& c : cases) {
        m_faults.clear();
        // The answer captures the row by reference; this is fine because the request is answered
        // and waited for within the same iteration.
        m_lobby.SetAnswer("enter", [&](QWebSocket& s, const Envelope& e) {
            s.sendTextMessage(QString::fromUtf8(c.json).arg(*e.seq));
        });
        Enter(1);
        ASSERT_TRUE(waitUntil([&] { return !m_faults.empty(); })) << c.what;
        EXPECT_EQ(m_faults[0].kind, CLobbyFault::Kind::Unreadable) << c.what;
        EXPECT_TRUE(m_faults[0].text.startsWith(c.fault))
            << c.what << ": " << m_faults[0].text.toStdString();
    }

    // Sent with no request waiting, so neither frame can fail a request; both go to the Unreadable
    // signal, in the order sent.
    m_lobby.Socket()->sendTextMessage(QStringLiteral("not json"));
    m_lobby.Socket()->sendBinaryMessage(QByteArray("{}"));
    ASSERT_TRUE(waitUntil([&] { return m_unreadable.size() == 2; }));
    EXPECT_TRUE(m_unreadable[0].startsWith(
        QStringLiteral("the lobby sent a message the hall cannot read: ")));
    EXPECT_EQ(m_unreadable[1], QStringLiteral("the lobby sent a binary frame"));
    // Unreadable frames are reported, and the connection stays open.
    EXPECT_TRUE(m_connection.IsOpen());
}

TEST_F(LobbyConnection, PingsAQuietConnectionAndDropsOneThatStopsAnswering) {
    Open();
    // A 20 ms interval makes three pings arrive quickly. The lobby's default answers them, so no
    // deadline runs out.
    m_connection.SetKeepAliveMs(20);
    ASSERT_TRUE(waitUntil([&] { return m_lobby.Types().count(QStringLiteral("ping")) >= 3; }));
    // Pong replies match their ping's seq, so they are consumed as answers and none shows up as an
    // event.
    EXPECT_TRUE(m_events.isEmpty()) << "the pongs answer the pings, they are no events";
    EXPECT_TRUE(m_closed.isEmpty());

    // The lobby goes quiet with a request waiting: the request hears why.
    m_lobby.SetAnswer("enter", [](QWebSocket&, const Envelope&) {});
    // The ping is expected to use the 300 ms deadline, which is where "0.3 s" in the close message
    // below comes from.
    m_connection.SetDeadlineMs(300);
    m_connection.SetKeepAliveMs(100);
    bool quiet = false;
    // From here on pings go unanswered. quiet turns true at the first one, so enter goes out after
    // that ping's deadline has started.
    m_lobby.SetAnswer("ping", [&](QWebSocket&, const Envelope&) { quiet = true; });
    ASSERT_TRUE(waitUntil([&] { return quiet; }));
    Enter(1); // its deadline ends after the ping's
    // The unanswered ping ends the whole connection, unlike a request's missed deadline, which
    // fails only that request.
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_closed, QStringLiteral("the lobby did not answer ping within 0.3 s; the "
                                       "connection is taken for dead"));
    EXPECT_FALSE(m_connection.IsOpen());
    // Enter's own deadline would come later, but it must not produce a second fault once the
    // connection has closed.
    ASSERT_EQ(m_faults.size(), 1u) << "the waiting request is told, once";
    EXPECT_EQ(m_faults[0].kind, CLobbyFault::Kind::Closed);
    EXPECT_EQ(m_faults[0].text, QStringLiteral("the lobby stopped answering while the hall "
                                               "waited for its answer to enter"));
    // The hall closed its end, which the lobby sees as its single closed connection.
    EXPECT_TRUE(waitUntil([&] { return m_lobby.Closed() == 1; })) << "the hall closed its end";
}

TEST_F(LobbyConnection, CloseSignsOutAndDropsWhatWaits) {
    // Enter is never answered, so it is still waiting when Close is called.
    m_lobby.SetAnswer("enter", [](QWebSocket&, const Envelope&) {});
    Open();
    Enter(1);
    // Close sends signout, and the Closed signal follows with an empty reason.
    ASSERT_TRUE(m_connection.Close());
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_closed, QStringLiteral("signed out"));
    EXPECT_EQ(m_lobby.Types().last(), QStringLiteral("signout"));
    // Enter's callbacks are not called at all when the hall itself closes, unlike when the lobby
    // closes.
    EXPECT_TRUE(m_answers.isEmpty()) << "the hall asked to close: nobody waits any more";
    EXPECT_FALSE(m_connection.Close()) << "nothing left to close";
    // Empty callbacks are enough here, because Request on a closed connection returns false before
    // anything could call them.
    EXPECT_FALSE(m_connection.Request<lobbyproto::Pong>(lobbyproto::Ping{}, {}, {}));
}

TEST_F(LobbyConnection, TheLobbyClosingFailsWhatWaitsThenSaysWhy) {
    // The lobby closes in reply to enter, with a policy-violation code and the reason "elsewhere".
    m_lobby.SetAnswer("enter", [](QWebSocket& s, const Envelope&) {
        s.close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("elsewhere"));
    });
    Open();
    QStringList order;
    QObject::connect(&m_connection, &CLobbyConnection::Closed,
                     [&](const QString&) { order << QStringLiteral("closed"); });
    // The success callback is empty because no reply ever comes; only the fault callback records
    // anything.
    m_connection.Request<lobbyproto::RoomState>(
        lobbyproto::Enter{1}, {}, [&](const CLobbyFault& f) {
            EXPECT_EQ(f.kind, CLobbyFault::Kind::Closed);
            EXPECT_EQ(f.text, QStringLiteral("the lobby closed the connection while the hall "
                                             "waited for its answer to enter: elsewhere"));
            order << QStringLiteral("fault");
        });
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_closed, QStringLiteral("the lobby closed the connection: elsewhere"));
    // The waiting request's fault comes before the Closed signal, so a fault handler runs while
    // the connection has not yet announced its end.
    EXPECT_EQ(order, (QStringList{QStringLiteral("fault"), QStringLiteral("closed")}));
}

// A callback that ends the connection itself is not told of the end again,
// and the next Open starts afresh.
TEST_F(LobbyConnection, ACallbackMayAbortAndOpenAgain) {
    // The refusal makes the fault callback run, and that callback then ends the connection from
    // inside.
    m_lobby.SetAnswer("enter", [](QWebSocket& s, const Envelope& e) {
        CFakeLobby::Refuse(s, lobbyproto::ErrorCode::NoRoom, e);
    });
    Open();
    // Abort is called from inside the connection's own dispatch of the fault, which this test
    // checks does not break the connection.
    m_connection.Request<lobbyproto::RoomState>(lobbyproto::Enter{1}, {},
                                                [&](const CLobbyFault&) { m_connection.Abort(); });
    // The lobby still sees the hall close its end after the abort.
    ASSERT_TRUE(waitUntil([&] { return m_lobby.Closed() == 1; }));
    EXPECT_TRUE(m_closed.isEmpty()) << "an abort is quiet";
    EXPECT_FALSE(m_connection.IsOpen());
    // Cleared so that Open's wait sees the second Opened signal and not the first.
    m_bOpened = false;
    Open();
    // The fake lobby counted two accepted connections, one per Open.
    EXPECT_EQ(m_lobby.Connections(), 2);
}

TEST_F(LobbyConnection, SaysWhyItCannotOpen) {
    // Same method as in the client test: take a free port, then release it so that a connection to
    // it is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // nobody listens there now
    std::string error;
    // The false means no TLS, so the URL uses ws and ends in a slash.
    const QUrl url = CLobbyConnection::LobbyUrl(QStringLiteral("127.0.0.1"), port, false);
    EXPECT_EQ(url.toString(), QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    // Open returns true here even though nothing listens; the refusal only comes afterwards
    // through Closed.
    ASSERT_TRUE(m_connection.Open(url, QString(), error));
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_TRUE(
        m_closed.startsWith(QStringLiteral("cannot reach the lobby at %1: ").arg(url.toString())))
        << m_closed.toStdString();
    // The connection was never opened, so Opened did not fire, and the only report is the Closed
    // message with the URL.
    EXPECT_FALSE(m_bOpened);
}
