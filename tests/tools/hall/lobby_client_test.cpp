/*
 * Drives the hall's lobby client against a fake lobby over a local WebSocket, one client and one
 * lobby per case. The fixture prepends the lobby address and user to each case's arguments and
 * starts the client. It records the Seated, Failed and Closed signals and every log line into
 * fields that the cases then check. Cases script the fake lobby's reply per request type through
 * SetAnswer, then compare the requests it received with the table the client kept. Reset must come
 * between the rows of a table so that no client, lobby or recorded signal carries over.
 */
#include "tests/support/WaitUntil.h"
#include "tests/tools/hall/CFakeLobby.h"
#include "tools/hall/CHallOptions.h"
#include "tools/hall/CLobbyClient.h"

#include <QFile>
#include <QJsonArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <set>

using hall::CLobbyClient;
using hall::testing::CFakeLobby;
using lobbyproto::Envelope;
using test_support::waitUntil;

namespace {

// One client against a fake lobby of its own: how the run ended and what the
// client logged.
class LobbyClient : public ::testing::Test {
public:
    // Every case needs the fake lobby bound before a client can be pointed at its Address, so a
    // lobby that failed to listen stops the case here.
    void SetUp() override { ASSERT_TRUE(m_lobby->Listening()); }

    // A fresh lobby and client for the next case of a table.
    void Reset() {
        // The old client is dropped before its lobby is replaced, so no client is left connected
        // to a lobby that is being torn down.
        m_client.reset();
        m_lobby = std::make_unique<CFakeLobby>();
        m_seated = false;
        m_failure.clear();
        m_closed.clear();
        m_log.clear();
    }

    // The arguments are taken by value because the lobby address and user are inserted in front of
    // them, so every case signs in as "lee" without repeating those flags.
    hall::CHallOptions Options(std::vector<std::string> args, const std::string& address) {
        args.insert(args.begin(), {"--lobby", address, "--user", "lee"});
        hall::CHallOptions o;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void and this one returns the options.
        EXPECT_TRUE(hall::ParseHallOptions(args, o, error)) << error;
        return o;
    }

    // Runs the client until it is seated or fails.
    void Run(const std::vector<std::string>& args, std::string address = {}) {
        // An empty address means the fixture's own fake lobby, and a case passes an explicit
        // address only to dial somewhere nothing listens.
        if (address.empty())
            address = m_lobby->Address();
        // Log lines are only collected here, so cases can search them afterwards, for example to
        // check that the password never appears.
        m_client =
            std::make_unique<CLobbyClient>(Options(args, address), QStringLiteral("correct horse"),
                                           [this](const QString& l) { m_log << l; });
        // The lambdas write into fixture fields, so the client must not outlive the fixture; Reset
        // and the member order both destroy it first.
        QObject::connect(m_client.get(), &CLobbyClient::Seated, [this] { m_seated = true; });
        QObject::connect(m_client.get(), &CLobbyClient::Failed,
                         [this](const QString& why) { m_failure = why; });
        // An empty reason is stored as "signed out", so a clean sign-out can be told apart from no
        // Closed signal at all, which leaves the string empty.
        QObject::connect(m_client.get(), &CLobbyClient::Closed, [this](const QString& why) {
            m_closed = why.isEmpty() ? QStringLiteral("signed out") : why;
        });
        std::string error;
        ASSERT_TRUE(m_client->Start(error)) << error;
        // The wait ends on either outcome within 15 s, and each case then checks which one it got;
        // a hang in between fails here.
        ASSERT_TRUE(waitUntil([&] { return m_seated || !m_failure.isEmpty(); }, 15000));
    }

    // The value of one key in the body of the first recorded request of a type, or Undefined when
    // no such request was made, so isUndefined covers both a missing request and a missing key.
    QJsonValue Field(const char* type, const char* key) const {
        const Envelope* e = m_lobby->Request(type);
        return e ? e->body.value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
    }

    // Created at construction so SetUp can check it is listening. Declared before the client so
    // that, in reverse destruction order, the client goes first.
    std::unique_ptr<CFakeLobby> m_lobby = std::make_unique<CFakeLobby>();
    std::unique_ptr<CLobbyClient> m_client;
    bool m_seated = false;
    QString m_failure;
    QString m_closed;
    QStringList m_log;
};

// A lobby person whose nick equals the user name, enough to fill a seat in the fake lobby's reply.
lobbyproto::Person somebody(std::uint32_t id, const char* user) {
    lobbyproto::Person p;
    p.id = id;
    p.user = QLatin1String(user);
    p.nick = QLatin1String(user);
    return p;
}

// Sends raw text unchanged, so a case can put a frame on the wire that is not valid JSON.
void send(QWebSocket& s, const char* text) {
    s.sendTextMessage(QString::fromUtf8(text));
}

// A frame carrying the request's seq, in place of the one the lobby would send.
CFakeLobby::Answer answerWith(const char* json) {
    // The json is captured as a pointer to a string literal, which lives for the whole program.
    // The reply's %1 becomes the request's seq, 0 when it has none, so the crafted reply still
    // matches its request.
    return [json](QWebSocket& s, const Envelope& e) {
        s.sendTextMessage(QString::fromUtf8(json).arg(e.seq.value_or(0)));
    };
}

} // namespace

// The lobby sends table changes before its sit reply, and the client must take its seats from the
// reply, not from those events.
TEST_F(LobbyClient, SitsKeepsTheTableTheLobbyGaveAndSignsOut) {
    // The seat reply lists two persons, the client itself and ann, and the test checks that the
    // client keeps both.
    m_lobby->seat.persons = {m_lobby->me, somebody(77, "ann")};
    lobbyproto::TableInfo t;
    t.table = 5;
    t.seats = {0, 77};
    m_lobby->tables = {t};
    // A table event before the answer: the other seat has changed hands.
    m_lobby->SetAnswer("sit", [this](QWebSocket& s, const Envelope& e) {
        // The event for table 5 gives seat 1 to 78 instead of 77, while the event for table 6
        // concerns a table the client did not ask for.
        lobbyproto::TableInfo now;
        now.table = 5;
        now.seats = {0, 78};
        lobbyproto::TableInfo other;
        other.table = 6;
        other.seats = {1, 2};
        s.sendTextMessage(QString::fromUtf8(lobbyproto::Encode(lobbyproto::TableChanged{other})));
        s.sendTextMessage(QString::fromUtf8(lobbyproto::Encode(lobbyproto::TableChanged{now})));
        // The fake's own table state is updated before Default answers, so the reply carries seats
        // {.., 78} and agrees with the event just sent.
        m_lobby->tables = {now};
        m_lobby->Default(s, e);
    });
    // With no --seat flag, the sit request is expected to ask for seat 0, and with no
    // --table-password it is expected to carry no password key.
    Run({"--table", "5", "--room", "3"});
    ASSERT_TRUE(m_seated) << m_failure.toStdString();
    // Exactly three requests are expected, in this order: no ping, no extra request and no signup
    // without --signup.
    EXPECT_EQ(m_lobby->Types(), (QStringList{QStringLiteral("signin"), QStringLiteral("enter"),
                                             QStringLiteral("sit")}));
    EXPECT_EQ(Field("signin", "user").toString(), QStringLiteral("lee"));
    EXPECT_EQ(Field("signin", "password").toString(), QStringLiteral("correct horse"));
    EXPECT_EQ(Field("enter", "room").toInt(), 3);
    EXPECT_EQ(Field("sit", "table").toInt(), 5);
    EXPECT_EQ(Field("sit", "seat").toInt(), 0);
    // Absent, not empty: the client leaves out the key when no table password was given.
    EXPECT_TRUE(Field("sit", "password").isUndefined());
    // A missing seq is counted as -1, so a single request without a seq would show up in the count
    // below.
    std::set<std::int64_t> seqs;
    for (const Envelope& e : m_lobby->Requests())
        seqs.insert(e.seq.value_or(-1));
    EXPECT_EQ(seqs.size(), m_lobby->Requests().size()) << "each request its own seq";
    EXPECT_EQ(seqs.count(-1), 0u);

    // Seat 0 holds 501 where the lobby's table had listed 0, which shows the client took the
    // reply's seats and not the table list set up before.
    const hall::CLobbyTable& table = m_client->Table();
    EXPECT_EQ(table.me, m_lobby->me);
    EXPECT_EQ(table.seat.desk, 9);
    EXPECT_EQ(table.seat.persons.size(), 2u);
    EXPECT_EQ(table.seats, (std::vector<std::uint32_t>{501, 78}))
        << "the seats as the lobby's answer gives them";
    // The password goes out in the signin body, as checked above, but must never appear in any log
    // line.
    for (const QString& line : m_log)
        EXPECT_FALSE(line.contains(QStringLiteral("correct horse"))) << line.toStdString();

    // SignOut returns true only while there is a connection to leave, and the Closed signal
    // follows asynchronously, which is why the test waits for it.
    ASSERT_TRUE(m_client->SignOut());
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_closed, QStringLiteral("signed out"));
    EXPECT_EQ(m_lobby->Types().last(), QStringLiteral("signout"));
    // After the close, a second SignOut has nothing to act on and reports false instead of sending
    // again.
    EXPECT_FALSE(m_client->SignOut()) << "nothing left to sign out of";
}

// Each row is a full run from sign-in to seat on a fresh lobby, with its own expected request
// types and a check of the fields that row's flags should set.
TEST_F(LobbyClient, WatchesOpensAndSignsUpWithABot) {
    struct Case {
        std::vector<std::string> args;
        QStringList types;
        std::function<void(const LobbyClient&)> check;
    };
    // The table passwords and the nick contain non-ASCII text, to check that UTF-8 arguments reach
    // the request bodies unchanged.
    const Case cases[] = {
        {{"--table", "4", "--seat", "1", "--watch", "--table-password", "秘密"},
         {QStringLiteral("signin"), QStringLiteral("enter"), QStringLiteral("watch")},
         [](const LobbyClient& t) {
             EXPECT_EQ(t.Field("watch", "seat").toInt(), 1);
             EXPECT_EQ(t.Field("watch", "password").toString(), QStringLiteral("秘密"));
             EXPECT_TRUE(t.m_client->Table().seat.watch);
             // With --watch, the request is watch instead of sit, and the seats stay empty even
             // though --seat 1 names a seat.
             EXPECT_EQ(t.m_client->Table().seats, (std::vector<std::uint32_t>{0, 0}))
                 << "a watcher takes no seat";
         }},
        {{"--table", "6", "--open", "--invite-user", "ann", "--invite-user", "bob", "--no-watchers",
          "--table-password", "pw", "--seat", "1"},
         {QStringLiteral("signin"), QStringLiteral("enter"), QStringLiteral("open")},
         [](const LobbyClient& t) {
             EXPECT_EQ(t.Field("open", "invite").toArray(),
                       (QJsonArray{QStringLiteral("ann"), QStringLiteral("bob")}));
             // toBool(true) makes a missing key read as true, so this check passes only if
             // watchers is really sent as false.
             EXPECT_EQ(t.Field("open", "watchers").toBool(true), false);
             EXPECT_EQ(t.Field("open", "password").toString(), QStringLiteral("pw"));
             // Seat 1 holds 501, the seat asked for with --seat 1, taken from the reply to open.
             EXPECT_EQ(t.m_client->Table().seats, (std::vector<std::uint32_t>{0, 501}));
         }},
        {{"--table", "2", "--signup", "--nick", "新人", "--sex", "1", "--head", "40", "--bot", "4"},
         {QStringLiteral("signup"), QStringLiteral("signin"), QStringLiteral("enter"),
          QStringLiteral("sit"), QStringLiteral("bot")},
         [](const LobbyClient& t) {
             // signup reuses the --user and the password the client was given, and it comes before
             // signin in the expected order.
             EXPECT_EQ(t.Field("signup", "user").toString(), QStringLiteral("lee"));
             EXPECT_EQ(t.Field("signup", "nick").toString(), QStringLiteral("新人"));
             EXPECT_EQ(t.Field("signup", "sex").toInt(), 1);
             EXPECT_EQ(t.Field("signup", "head").toInt(), 40);
             EXPECT_EQ(t.Field("signup", "password").toString(), QStringLiteral("correct horse"));
             // --bot 4 becomes the level, and the table is the one the client sat at.
             EXPECT_EQ(t.Field("bot", "level").toInt(), 4);
             EXPECT_EQ(t.Field("bot", "table").toInt(), 2);
             EXPECT_EQ(t.m_client->Table().seats, (std::vector<std::uint32_t>{501, 900}))
                 << "the bot's seat from the lobby's answer";
         }},
    };
    // One fixture serves every row, so Reset gives each row a new lobby and a new client, and
    // clears what the previous row recorded.
    for (const Case& c : cases) {
        Reset();
        Run(c.args);
        // c.args[1] is the value after --table, which names the row in failure messages.
        ASSERT_TRUE(m_seated) << c.args[1] << ": " << m_failure.toStdString();
        EXPECT_EQ(m_lobby->Types(), c.types) << c.args[1];
        c.check(*this);
    }
}

// Whatever ends the attempt, the client says why and closes its connection.
TEST_F(LobbyClient, RefusalsBadRepliesAndSilenceEndTheAttemptWithTheReason) {
    using lobbyproto::ErrorCode;
    struct Case {
        const char* what;
        // A row with a null type keeps the lobby's default answers; the wrong-password row still
        // fails because the fake's password is changed before the run.
        const char* type; // the request answered differently; nullptr: none
        CFakeLobby::Answer answer;
        std::vector<std::string> args;
        QString failure;
    };
    // Builds an answer that refuses the request with the given code, echoing its seq so that the
    // refusal matches the request.
    const auto refuse = [](ErrorCode code) {
        return [code](QWebSocket& s, const Envelope& e) { CFakeLobby::Refuse(s, code, e); };
    };
    // Expected failures are prefixes; the test compares with startsWith, so text after them may
    // vary.
    const Case cases[] = {
        {"wrong password",
         nullptr,
         nullptr,
         {"--table", "1"},
         QStringLiteral("the lobby refused signin: 用户名或密码错误 (wrong-password)")},
        {"seat taken",
         "sit",
         refuse(ErrorCode::SeatTaken),
         {"--table", "1"},
         QStringLiteral("the lobby refused sit: 座位已有人 (seat-taken)")},
        {"bot refused",
         "bot",
         refuse(ErrorCode::NoServer),
         {"--table", "1", "--bot", "2"},
         QStringLiteral("the lobby refused bot: 没有可用的游戏服务器 (no-server)")},
        {"an error without seq while waiting",
         "enter",
         [](QWebSocket& s, const Envelope&) {
             // An empty envelope gives the error no seq. While enter waits, the client still fails
             // that request with the lobby's reason instead of dropping the error.
             CFakeLobby::Refuse(s, ErrorCode::SignedInElsewhere, {});
         },
         {"--table", "1"},
         QStringLiteral("the lobby refused enter: 您的账号已在别处登录 (signed-in-elsewhere)")},
        {"not JSON",
         "signin",
         [](QWebSocket& s, const Envelope&) { send(s, "hello"); },
         {"--table", "1"},
         QStringLiteral("the lobby sent a message the hall cannot read")},
        {"binary",
         "signin",
         [](QWebSocket& s, const Envelope&) { s.sendBinaryMessage(QByteArray("{}")); },
         {"--table", "1"},
         QStringLiteral("the lobby sent a binary frame")},
        {"welcome without me",
         "signin",
         answerWith(R"({"type":"welcome","seq":%1,"rooms":[]})"),
         {"--table", "1"},
         QStringLiteral("the lobby's welcome reply cannot be read")},
        {"another reply",
         "signin",
         answerWith(R"({"type":"pong","seq":%1})"),
         {"--table", "1"},
         QStringLiteral("the lobby answered signin with \"pong\", not \"welcome\"")},
        {"an error it cannot read",
         "signin",
         answerWith(R"({"type":"error","seq":%1})"),
         {"--table", "1"},
         QStringLiteral("the lobby sent an error the hall cannot read")},
        {"desk 0",
         "sit",
         answerWith(R"({"type":"seat","seq":%1,"room":1,"table":1,"seat":0,"watch":false,)"
                    R"("host":"h","port":1,"desk":0,"persons":[],"expires":0})"),
         {"--table", "1"},
         QStringLiteral("the lobby's seat reply cannot be read")},
        {"another table",
         "sit",
         answerWith(R"({"type":"seat","seq":%1,"room":1,"table":2,"seat":0,"watch":false,)"
                    R"("host":"h","port":1,"desk":1,"persons":[],"expires":0,"seats":[0,0]})"),
         {"--table", "1"},
         QStringLiteral("the lobby gave table 2 seat 0, not the one asked for")},
        {"silence",
         "sit",
         [](QWebSocket&, const Envelope&) {},
         {"--table", "1", "--wait", "1"},
         QStringLiteral("the lobby did not answer sit within 1 s")},
        {"a stale seq is no answer",
         "enter",
         [](QWebSocket& s, const Envelope& e) {
             // The seq one below enter's belongs to a request already answered, so this room reply
             // must not count as enter's answer, and enter runs into its 1 s wait.
             s.sendTextMessage(QString::fromUtf8(lobbyproto::Encode(
                 lobbyproto::RoomState{1, QStringLiteral("r"), {}, {}}, *e.seq - 1)));
         },
         {"--table", "1", "--wait", "1"},
         QStringLiteral("the lobby did not answer enter within 1 s")},
        {"closed",
         "signin",
         [](QWebSocket& s, const Envelope&) { s.close(); },
         {"--table", "1"},
         QStringLiteral("the lobby closed the connection while the hall waited for its answer "
                        "to signin")},
    };
    for (const Case& c : cases) {
        Reset();
        // This row needs no scripted answer: the fake's default signin refuses because the lobby
        // now expects another password than the one the client sends.
        if (std::string_view(c.what) == "wrong password")
            m_lobby->password = QStringLiteral("another one");
        // Answers set on an earlier row are gone after Reset, because a new fake lobby replaces
        // the old one.
        if (c.type)
            m_lobby->SetAnswer(c.type, c.answer);
        Run(c.args);
        EXPECT_FALSE(m_seated) << c.what;
        // A failure must be reported in every row, whether the lobby refused, the reply could not
        // be read, the lobby stayed silent or it closed.
        EXPECT_TRUE(m_failure.startsWith(c.failure)) << c.what << ": " << m_failure.toStdString();
        // Closed counts connections that ended at the lobby, so exactly one means the client
        // closed the only connection it made.
        EXPECT_TRUE(waitUntil([&] { return m_lobby->Closed() == 1; })) << c.what;
        // Closed is meant for a hall that had a table; before seating, only Failed speaks.
        EXPECT_TRUE(m_closed.isEmpty()) << c.what << ": no table, so nothing closes after one";
    }
}

TEST_F(LobbyClient, SaysWhenNoLobbyIsThere) {
    // Listening on port 0 gets a free port from the system; the server is destroyed at the end of
    // the block, so the port is then free and a connection to it is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // nobody listens there now
    Run({"--table", "1"}, "127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(m_failure.startsWith(
        QStringLiteral("cannot reach the lobby at ws://127.0.0.1:%1/: ").arg(port)))
        << m_failure.toStdString();
}

// The lobby drops a seated hall: the hall hears of it.
// A seated hall pings while the table is open, and stops once signed out.
TEST_F(LobbyClient, KeepsAQuietConnectionAlive) {
    Run({"--table", "1"});
    ASSERT_TRUE(m_seated) << m_failure.toStdString();
    // The keep-alive interval is shortened only after seating, so two pings arrive within the wait
    // instead of after the default interval.
    m_client->SetKeepAliveMs(20);
    // Each ping is a request, so it shows up in the lobby's record of request types.
    ASSERT_TRUE(waitUntil([&] { return m_lobby->Types().count(QStringLiteral("ping")) >= 2; }));
    EXPECT_TRUE(m_closed.isEmpty()) << "the answers to pings are no trouble";
    ASSERT_TRUE(m_client->SignOut());
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_lobby->Types().last(), QStringLiteral("signout"));
}

TEST_F(LobbyClient, AClosedConnectionAfterTheSeatIsReported) {
    Run({"--table", "1"});
    ASSERT_TRUE(m_seated) << m_failure.toStdString();
    // An error without a seq, sent after the seat, has no request to fail; the client is expected
    // to log it with "the lobby says:".
    CFakeLobby::Refuse(*m_lobby->Socket(), lobbyproto::ErrorCode::SignedInElsewhere, {});
    // The reason given with the close is appended to the client's Closed message after "the lobby
    // closed the connection: ".
    m_lobby->Socket()->close(QWebSocketProtocol::CloseCodePolicyViolated,
                             QStringLiteral("elsewhere"));
    ASSERT_TRUE(waitUntil([&] { return !m_closed.isEmpty(); }));
    EXPECT_EQ(m_closed, QStringLiteral("the lobby closed the connection: elsewhere"));
    EXPECT_TRUE(m_log.contains(
        QStringLiteral("the lobby says: 您的账号已在别处登录 (signed-in-elsewhere)")))
        << m_log.join(u'\n').toStdString();
    // The lobby already closed the connection, so SignOut has nothing to act on and reports false.
    EXPECT_FALSE(m_client->SignOut());
}

// wss://: the lobby's certificate is trusted through --ca, and refused
// without it (it is nobody's the system trusts).
TEST_F(LobbyClient, TlsWithTheLobbysCertificate) {
    // Without an SSL backend in Qt, no wss connection is possible, so the test is skipped instead
    // of failing.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS in this Qt";
    const QString cert = QStringLiteral(HALL_TEST_DATA "/lobby-test-cert.pem");
    QFile keyFile(QStringLiteral(HALL_TEST_DATA "/lobby-test-key.pem"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // The fake lobby serves the test certificate with its EC private key. VerifyNone stops the
    // server from asking the client for a certificate.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(QSslCertificate::fromPath(cert));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    // This lobby replaces the plain one created with the fixture, and its Listening is checked
    // again for the TLS setup.
    m_lobby = std::make_unique<CFakeLobby>(tls);
    ASSERT_TRUE(m_lobby->Listening());
    // With --ca naming the lobby's own certificate, the client trusts it and the handshake goes
    // through, so the client gets seated.
    Run({"--table", "1", "--tls", "--ca", cert.toStdString()});
    EXPECT_TRUE(m_seated) << m_failure.toStdString();
    EXPECT_EQ(m_client->Url().scheme(), QStringLiteral("wss"));

    // The second part uses a new TLS lobby with the same certificate, but the client is given no
    // --ca for it.
    Reset();
    m_lobby = std::make_unique<CFakeLobby>(tls);
    // Without --ca, only the system's trusted certificates count, and they do not include this
    // one, so the connection fails.
    Run({"--table", "1", "--tls"});
    EXPECT_FALSE(m_seated);
    EXPECT_TRUE(m_failure.startsWith(QStringLiteral("cannot reach the lobby at wss://")))
        << m_failure.toStdString();
    EXPECT_TRUE(m_failure.contains(QStringLiteral("certificate"))) << "the certificate's fault";
    // The lobby received no request at all, so the client sent nothing, not even signin, before
    // the certificate was checked.
    EXPECT_TRUE(m_lobby->Types().isEmpty()) << "not a word before the certificate is trusted";

    Reset();
    // The --ca points at the key file, which holds no certificate. Start itself returns false, so
    // nothing is waited for.
    m_client = std::make_unique<CLobbyClient>(
        Options({"--table", "1", "--tls", "--ca", HALL_TEST_DATA "/lobby-test-key.pem"},
                m_lobby->Address()),
        QStringLiteral("correct horse"), [](const QString&) {});
    std::string error;
    // Unlike the cases above, the failure is reported by Start's return value and error string,
    // not by the Failed signal.
    EXPECT_FALSE(m_client->Start(error));
    EXPECT_NE(error.find("no certificate in"), std::string::npos) << error;
}
