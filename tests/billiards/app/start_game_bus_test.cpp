// The automation object driven through a real session bus, as the hall
// drives it: a client connection of its own calls the object that another
// connection of this process serves.

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/app/CStartGameAdaptor.h"
#include "billiards/app/ITableWindowHooks.h"
#include "platform/text/Gbk.h"
#include "tests/lobby/support/LobbyPersons.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QXmlStreamReader>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using billiards::CPlaytableApp;
using billiards::CStartGame;
using billiards::CTableSettings;

// Builds a record of exactly size bytes, zero-filled, and copies in at most size bytes of text;
// with size 100, "ann" fills bytes 0 to 2 and leaves 3 to 99 zero, while 150 bytes of text would
// keep only the first 100, with no terminating zero.
QByteArray record(std::string_view text, int size) {
    QByteArray a(size, '\0');
    std::memcpy(a.data(), text.data(), std::min<std::size_t>(text.size(), std::size_t(size)));
    return a;
}
// A 100-byte record: the size most string arguments must have, since the refused cases below use
// 99 and 101 bytes of the same kind of text.
QByteArray gs(std::string_view text) {
    return record(text, 100);
}
// A 500-byte record, as taken by SetListHead, the advertising and instant-message texts and the
// chat format argument.
QByteArray big(std::string_view text) {
    return record(text, 500);
}
// Converts to GBK bytes so that Chinese text can be sent in a record and compared byte for byte
// with what the object stored.
std::string gbk(const QString& s) {
    return platform::gbk::fromUnicodeStd(s);
}

// The raw bytes of a PERSON built by the lobby helper; the wrong-size test refuses it one byte
// shorter and one byte longer.
QByteArray person(uint32_t id, const char* username, int16_t seat = 0, int16_t status = 3) {
    const PERSON p = test_support::lobbyPerson(id, username, status, 1, seat);
    return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
}

// Wraps the value as a short so that the bus marshals it as a 16-bit signed integer; the plain
// ints passed elsewhere travel as 32-bit.
QVariant n(int v) {
    return QVariant::fromValue(static_cast<short>(v));
}

// Every setting in one line, to see that a call changed nothing.
std::string snapshot(const CTableSettings& s) {
    // Joins every setting into one string, so a single string comparison detects a change to any
    // of them; m_Me is shown by its id, or -1 when null.
    std::ostringstream o;
    for (std::size_t i = 0; i < s.m_Persons.size(); ++i)
        o << s.m_Persons[i].id << '/' << s.m_Persons[i].username << ' ';
    o << (s.m_Me ? int(s.m_Me->id) : -1) << '|' << s.m_nSeatNum << '|' << s.m_sGameServerIp << ':'
      << s.m_nGameServerPort << '|' << s.m_nDeskNo << ',' << s.m_nSendTime << ',' << s.m_nRoomId
      << '|' << s.m_nServiceType << ',' << s.m_nGameType << ',' << s.m_nSubType << ','
      << s.m_nTermType << '|' << s.m_bPlayer << s.m_bReviewMode << s.m_bDoubleMode << '|'
      << s.m_sFontFace << ',' << s.m_nFontCharset << '|' << s.m_sGameAdvUrl << ','
      << s.m_sTableAdvUrl << '|' << s.m_bUseProxy << ',' << s.m_nProxySockType << ','
      << s.m_bProxyPassword << ',' << s.m_sProxyIp << ':' << s.m_nProxyPort << ',' << s.m_sProxyUser
      << ',' << s.m_sProxyPassword << '|' << s.m_sComInfo << '|' << s.m_sReviewFileName << '|'
      << s.m_sDllFileName << '|' << s.m_sCurrentDirectory << '|' << s.m_nScorePerLevel << '|';
    // Level names keep their order, each followed by a comma.
    for (const auto& l : s.m_LevelNames)
        o << l << ',';
    o << '|' << s.m_sPageUrl << ',' << s.m_sHelpUrl;
    return o.str();
}

// Takes the place of the table window: it records each invitation and chat line instead of showing
// it, and answers IsSoundOn from soundOn so that a test can silence the table.
struct CRecordingHooks : billiards::ITableWindowHooks {
    bool soundOn = true;
    struct Invitation {
        std::string text;
        int limit;
        int32_t id;
    };
    std::vector<Invitation> invitations;
    struct Line {
        CHAT_TEXT_FORMAT format;
        std::optional<std::string> link;
        std::string text;
        // True for lines that came through AddAdvertisingLine and false for those from
        // AddSystemLine, so a test can tell the two routes apart.
        bool advertising;
    };
    std::vector<Line> lines;

    bool IsSoundOn() const override { return soundOn; }
    void ShowJoinTeamInvitation(const std::string& text, int limit, int32_t id) override {
        invitations.push_back({text, limit, id});
    }
    void AddAdvertisingLine(const CHAT_TEXT_FORMAT& f, const std::optional<std::string>& link,
                            const std::string& text) override {
        lines.push_back({f, link, text, true});
    }
    void AddSystemLine(const CHAT_TEXT_FORMAT& f, const std::string& text) override {
        lines.push_back({f, std::nullopt, text, false});
    }
};

// Records the name of each sound the app plays and ignores the resource pack.
struct CRecordingSoundPlayer : billiards::INamedSoundPlayer {
    // Not owned: it points at the fixture's vector, which is declared before the app and therefore
    // outlives it.
    std::vector<QString>* played;
    explicit CRecordingSoundPlayer(std::vector<QString>* p) : played(p) {}
    void Play(const platform::CResourcePack&, const QString& name) override {
        played->push_back(name);
    }
};

// A program directory under the temp path, a screen width fixed at 1280, and sounds recorded into
// the given vector.
CPlaytableApp::Environment environment(std::vector<QString>* played) {
    CPlaytableApp::Environment env;
    env.programDirectory = QDir::tempPath();
    env.screenWidth = [] { return 1280; };
    env.soundPlayer = std::make_unique<CRecordingSoundPlayer>(played);
    return env;
}

// Opens two separate session-bus connections in one process: one serves the CStartGame object
// through its adaptor, the other calls it, so every call passes through the bus daemon. A running
// session bus is required, or SetUp fails.
class StartGameOverBus : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        // The counter gives each test its own pair of connection names, so a test never reuses a
        // connection that an earlier test opened under the same name.
        static int run = 0;
        ++run;
        m_sServerName = QStringLiteral("start-game-server-%1").arg(run);
        m_sClientName = QStringLiteral("start-game-client-%1").arg(run);
        server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_sServerName);
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_sClientName);
        ASSERT_TRUE(server.isConnected()) << server.lastError().message().toStdString();
        ASSERT_TRUE(client.isConnected());
        // The adaptor is created with the object as its parent, and ExportAdaptors exports it on
        // the path that the client calls.
        new billiards::CStartGameAdaptor(&object);
        ASSERT_TRUE(server.registerObject(QLatin1String(billiards::kStartGamePath), &object,
                                          QDBusConnection::ExportAdaptors));
        // Keeps the bus name of each caller the object reports, so a test can check that every
        // call came from the client connection.
        object.SetCallerObserver([this](const QString& caller) { callers.push_back(caller); });
    }
    // The object is unregistered before the connections close; the client is disconnected before
    // the server.
    void TearDown() override {
        server.unregisterObject(QLatin1String(billiards::kStartGamePath));
        QDBusConnection::disconnectFromBus(m_sClientName);
        QDBusConnection::disconnectFromBus(m_sServerName);
    }

    // Addresses the call to the server's unique name and sends it from the client. It then spins a
    // local event loop until the reply arrives and returns either the reply or the error message;
    // after 10 seconds without an answer, the returned message is an error.
    QDBusMessage CallOn(const QString& interface, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            server.baseService(), QLatin1String(billiards::kStartGamePath), interface, method);
        m.setArguments(args);
        // Asynchronous: the object answers on this very thread.
        QDBusPendingCall pending = client.asyncCall(m, 10000);
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // If the reply is already in, the loop is skipped, so nothing waits for a signal that has
        // already been delivered.
        if (!watcher.isFinished())
            loop.exec();
        return pending.reply();
    }
    QDBusMessage Call(const char* method, const QVariantList& args = {}) {
        return CallOn(QLatin1String(billiards::kStartGameInterface), QLatin1String(method), args);
    }
    // Fails with the method name and the bus error text if the call produced anything but a normal
    // reply.
    void ExpectAccepted(const char* method, const QVariantList& args = {}) {
        const QDBusMessage r = Call(method, args);
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage)
            << method << ": " << r.errorMessage().toStdString();
    }
    // A refusal must be a bus error named InvalidArgs, not just any failure.
    void ExpectRefused(const char* method, const QVariantList& args) {
        const QDBusMessage r = Call(method, args);
        EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << method;
        EXPECT_EQ(r.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
            << method;
    }

    // Declaration order matters: played must exist before app captures its address, and app before
    // object, which is built on it; destruction runs in reverse, so the object goes before the
    // app.
    std::vector<QString> played;
    CPlaytableApp app{environment(&played)};
    CStartGame object{app};
    CRecordingHooks hooks;
    // Unconnected until SetUp assigns the real connections.
    QDBusConnection server{QString()};
    QDBusConnection client{QString()};
    std::vector<QString> callers;
    QString m_sServerName;
    QString m_sClientName;
};

// Runs the cases in order against the same settings, so state carries over: the second SetProxy
// keeps the first call's user, and the second AddLevelInfo appends to the first.
TEST_F(StartGameOverBus, EverySetterFillsItsSettings) {
    const CTableSettings& s = app.Settings();
    const struct {
        const char* method;
        QVariantList args;
        std::function<void()> check;
    } cases[] = {
        {"SetSeatNum", {n(2)}, [&] { EXPECT_EQ(s.m_nSeatNum, 2); }},
        {"SetGameSockIp",
         {gs("10.0.0.1"), n(7100)},
         [&] {
             EXPECT_EQ(s.m_sGameServerIp, "10.0.0.1");
             // The 16-bit port is read as unsigned, so -25536 in the next case arrives as 40000.
             EXPECT_EQ(s.m_nGameServerPort, 7100);
         }},
        {"SetGameSockIp",
         {gs("10.0.0.2"), n(-25536)}, // port 40000 as a signed short
         [&] { EXPECT_EQ(s.m_nGameServerPort, 40000); }},
        {"SetWatchStyle",
         {n(2)},
         [&] {
             // Style 2 sets review mode and clears player; style 1 clears both; style 3 sets
             // player only.
             EXPECT_EQ(s.m_bReviewMode, 1);
             EXPECT_EQ(s.m_bPlayer, 0);
         }},
        {"SetWatchStyle",
         {n(1)},
         [&] {
             EXPECT_EQ(s.m_bReviewMode, 0);
             EXPECT_EQ(s.m_bPlayer, 0);
         }},
        {"SetWatchStyle",
         {n(3)},
         [&] {
             EXPECT_EQ(s.m_bReviewMode, 0);
             EXPECT_EQ(s.m_bPlayer, 1);
         }},
        {"SetWatchStyle", {n(0)}, [&] { EXPECT_EQ(s.m_bPlayer, 1); }},
        {"SetFontFactor",
         {gs(gbk(QStringLiteral("黑体"))), 134},
         [&] {
             // The charset is a plain int and travels as a 32-bit value, unlike the shorts made by
             // n.
             EXPECT_EQ(s.m_sFontFace, gbk(QStringLiteral("黑体")));
             EXPECT_EQ(s.m_nFontCharset, 134);
         }},
        {"SetSubType",
         {n(1), n(2), n(3), n(4)},
         [&] {
             EXPECT_EQ(s.m_nServiceType, 1);
             EXPECT_EQ(s.m_nGameType, 2);
             EXPECT_EQ(s.m_nSubType, 3);
             EXPECT_EQ(s.m_nTermType, 4);
         }},
        {"SetAdvUrl",
         {gs("http://game"), gs("http://table")},
         [&] {
             EXPECT_EQ(s.m_sGameAdvUrl, "http://game");
             EXPECT_EQ(s.m_sTableAdvUrl, "http://table");
         }},
        {"SetProxyStyle",
         {n(1), n(5), n(1)},
         [&] {
             EXPECT_EQ(s.m_bUseProxy, 1);
             EXPECT_EQ(s.m_nProxySockType, 5);
             EXPECT_EQ(s.m_bProxyPassword, 1);
         }},
        {"SetProxy",
         {gs("1.2.3.4"), n(1080), gs("user"), gs("secret")},
         [&] {
             EXPECT_EQ(s.m_sProxyIp, "1.2.3.4");
             EXPECT_EQ(s.m_nProxyPort, 1080);
             EXPECT_EQ(s.m_sProxyUser, "user");
             EXPECT_EQ(s.m_sProxyPassword, "secret");
         }},
        {"SetProxy",
         {gs("5.6.7.8"), n(-1), gs("other"), QByteArray()}, // no password
         [&] {
             EXPECT_EQ(s.m_sProxyIp, "5.6.7.8");
             // A port of -1 reads back as 65535. With an empty password record, the IP and port
             // still change, but the user and password keep the previous call's "user" and
             // "secret".
             EXPECT_EQ(s.m_nProxyPort, 65535);
             EXPECT_EQ(s.m_sProxyUser, "user");
             EXPECT_EQ(s.m_sProxyPassword, "secret");
         }},
        {"SetComInfo", {gs("component")}, [&] { EXPECT_EQ(s.m_sComInfo, "component"); }},
        {"SetReviewFileName",
         {gs("/tmp/hand.rev")},
         [&] { EXPECT_EQ(s.m_sReviewFileName, "/tmp/hand.rev"); }},
        {"SetDoubleStyle", {n(1)}, [&] { EXPECT_EQ(s.m_bDoubleMode, 1); }},
        {"SetDllFileName",
         {gs("/opt/hall/billiards.so")},
         [&] { EXPECT_EQ(s.m_sDllFileName, "/opt/hall/billiards.so"); }},
        {"SetCurrentDirectory",
         {gs("/opt/hall")},
         [&] {
             // Only the setting changes; the process's working directory stays where it was.
             EXPECT_EQ(s.m_sCurrentDirectory, "/opt/hall");
             EXPECT_NE(QDir::currentPath(), QStringLiteral("/opt/hall"));
         }},
        {"SetLevel", {100}, [&] { EXPECT_EQ(s.m_nScorePerLevel, 100); }},
        {"AddLevelInfo",
         {gs("novice")},
         [&] { EXPECT_EQ(s.m_LevelNames, std::vector<std::string>{"novice"}); }},
        {"AddLevelInfo",
         {gs("expert")},
         [&] {
             // Each AddLevelInfo appends one name after those already stored.
             EXPECT_EQ(s.m_LevelNames, (std::vector<std::string>{"novice", "expert"}));
         }},
        {"AddRoomInfo1",
         {n(4), n(5), n(6)},
         [&] {
             // The three shorts go to the desk number, the send time and the room id, in that
             // order.
             EXPECT_EQ(s.m_nDeskNo, 4);
             EXPECT_EQ(s.m_nSendTime, 5);
             EXPECT_EQ(s.m_nRoomId, 6);
         }},
        {"SetPageUrl",
         {gs("http://shop"), gs("http://help")},
         [&] {
             EXPECT_EQ(s.m_sPageUrl, "http://shop");
             EXPECT_EQ(s.m_sHelpUrl, "http://help");
         }},
    };
    // Each case is traced by its method name, so a failure points to the call that caused it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ExpectAccepted(c.method, c.args);
        c.check();
    }
    // The calls that change nothing.
    const std::string before = snapshot(s);
    // These three calls are accepted, yet the snapshot shows that none of them touches a setting.
    ExpectAccepted("SetChatSockIp", {gs("10.9.9.9"), n(9)});
    // A QList<short> marshals as an array of 16-bit integers.
    ExpectAccepted("AddRoomInfo", {n(1), n(3), QVariant::fromValue(QList<short>{1, 2, 3})});
    ExpectAccepted("SetListHead", {big("head"), n(4)});
    EXPECT_EQ(snapshot(s), before);
    // Every call was a call of the one client.
    ASSERT_FALSE(callers.empty());
    for (const QString& c : callers)
        EXPECT_EQ(c, client.baseService());
}

// Persons are added in order and looked up by id or by name. Duplicate names are allowed;
// duplicate ids are not.
TEST_F(StartGameOverBus, PersonsAndTheOwnPerson) {
    const CTableSettings& s = app.Settings();
    ExpectAccepted("AddPerson", {person(1, "ann", 0)});
    ExpectAccepted("AddPerson", {person(2, "bob", 1, 5)});
    ExpectAccepted("AddPerson", {person(3, "ann", 1)});
    // The second person with id 2 is dropped, and the first entry keeps its name and status.
    ExpectAccepted("AddPerson", {person(2, "bob-again", 0)}); // same id: ignored
    ASSERT_EQ(s.m_Persons.size(), 3u);
    EXPECT_STREQ(s.m_Persons[1].username, "bob");
    EXPECT_EQ(s.m_Persons[1].status, 5);
    // Bob's status 5 is kept as sent, while the third person, sent with the default status 3,
    // reads back as 4.
    EXPECT_EQ(s.m_Persons[2].status, 4);

    ExpectAccepted("SetMe", {gs("nobody")});
    // A name that matches no person leaves m_Me null.
    EXPECT_EQ(s.m_Me, nullptr);
    ExpectAccepted("SetMe", {gs("ann")});
    ASSERT_NE(s.m_Me, nullptr);
    // With two persons named ann, SetMe picks the later one, id 3.
    EXPECT_EQ(s.m_Me->id, 3u); // the last of the two
    ExpectAccepted("SetMyID", {2});
    EXPECT_EQ(s.m_Me->id, 2u);
    // An unknown id leaves m_Me on the person it already pointed at.
    ExpectAccepted("SetMyID", {99}); // unknown: unchanged
    EXPECT_EQ(s.m_Me->id, 2u);
    ExpectAccepted("SetMyID", {1});
    // Id 1 selects the first ann, whose seat was 0.
    EXPECT_EQ(s.m_Me->seatno, 0);
}

// Builds up settings, opens the window and attaches the hooks, so that a wrongly accepted call
// would show up as a changed snapshot, a recorded line or invitation, or a played sound.
TEST_F(StartGameOverBus, ArraysOfTheWrongSizeAreRefusedWithoutEffect) {
    ExpectAccepted("AddPerson", {person(1, "ann")});
    ExpectAccepted("SetGameSockIp", {gs("10.0.0.1"), n(7100)});
    ExpectAccepted("SetProxy", {gs("1.1.1.1"), n(1), gs("u"), gs("p")});
    // The window is opened first because instant messages reach the hooks only once it is open.
    ExpectAccepted("ShowWindow");
    app.SetTableWindow(&hooks);
    const std::string before = snapshot(app.Settings());
    // These two records are one byte short of and one byte beyond the PERSON size.
    const QByteArray person283 = person(2, "bob").left(283);
    const QByteArray person285 = person(2, "bob") + '\0';
    const struct {
        const char* method;
        QVariantList args;
    } cases[] = {
        {"AddPerson", {person283}},
        {"AddPerson", {person285}},
        {"AddPerson", {QByteArray()}},
        {"SetMe", {record("ann", 99)}},
        {"SetGameSockIp", {record("9.9.9.9", 101), n(1)}},
        {"SetChatSockIp", {QByteArray(), n(1)}},
        {"SetFontFactor", {record("x", 500), 1}},
        {"SetAdvUrl", {gs("http://a"), record("http://b", 4)}},
        {"SetProxy", {gs("2.2.2.2"), n(2), record("u", 99), gs("p")}},
        {"SetProxy", {gs("2.2.2.2"), n(2), gs("u"), record("p", 101)}},
        {"SetProxy", {QByteArray(), n(2), QByteArray(), QByteArray()}},
        {"SetListHead", {gs("head"), n(4)}},
        {"SetComInfo", {record("c", 1)}},
        {"SetReviewFileName", {big("r")}},
        {"SetDllFileName", {record("d", 0)}},
        {"SetCurrentDirectory", {record("d", 1000)}},
        {"Join_Team", {record("ann", 50), 7}},
        {"SetAdvMessage", {gs("x"), n(44), gs("http://link"), big("text")}},
        {"SetAdvMessage", {big("x"), n(44), record("http://link", 7), big("text")}},
        {"SetAdvMessage", {big("x"), n(44), QByteArray(), gs("text")}},
        {"AddLevelInfo", {big("level")}},
        {"ShowInstantMessage", {1, 2, gs("hello"), n(5)}},
        {"SetPageUrl", {gs("p"), QByteArray()}},
    };
    // Each malformed call must be refused with InvalidArgs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ExpectRefused(c.method, c.args);
    }
    // A refused call must leave no effect at all: settings, window lines, invitations and sounds
    // are all checked.
    EXPECT_EQ(snapshot(app.Settings()), before);
    EXPECT_TRUE(hooks.invitations.empty());
    EXPECT_TRUE(hooks.lines.empty());
    EXPECT_TRUE(played.empty());
}

// The first ShowWindow creates a maximised, visible frame and starts the table; a second
// ShowWindow reuses that same frame.
TEST_F(StartGameOverBus, ShowWindowOpensTheFrameOnce) {
    ExpectAccepted("SetSeatNum", {n(2)});
    // Setters alone create no frame.
    EXPECT_EQ(app.MainFrame(), nullptr);
    ExpectAccepted("ShowWindow");
    billiards::CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(app.StartGame(), &object);
    // m_nDefaultWidth becomes 800 only once the table has been started.
    EXPECT_EQ(app.m_nDefaultWidth, 800); // the table was started
    ExpectAccepted("ShowWindow");
    EXPECT_EQ(app.MainFrame(), frame);
    // The frame's text shows the seat count set before the window opened.
    EXPECT_TRUE(frame->Text().contains(QStringLiteral("Seats per desk: 2")));
    // The frame must still be visible after queued events have run.
    test_support::runEventsFor(50);
    EXPECT_TRUE(frame->isVisible());
}

// With the closing flag set, ShowWindow still creates the frame, but the frame is hidden once
// events have run.
TEST_F(StartGameOverBus, AClosingTableClosesTheFrameRightAfterOpeningIt) {
    app.m_bClosing = 1;
    ExpectAccepted("ShowWindow");
    ASSERT_NE(app.MainFrame(), nullptr);
    test_support::runEventsFor(100);
    EXPECT_FALSE(app.MainFrame()->isVisible());
}

// Its slot has the signal's signature of two shorts and an int, so QtDBus can deliver the signal's
// arguments to it.
class CSignalReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::tuple<short, short, int>> received;
public slots:
    void AgreeOrNot(short roomno, short isagree, int joinedId) {
        received.emplace_back(roomno, isagree, joinedId);
    }
};

TEST_F(StartGameOverBus, AgreeOrNotReachesASubscribedClient) {
    CSignalReceiver receiver;
    // Subscribes the client to the AgreeOrNot signal sent from the server's unique name on the
    // object's path and interface.
    ASSERT_TRUE(client.connect(server.baseService(), QLatin1String(billiards::kStartGamePath),
                               QLatin1String(billiards::kStartGameInterface),
                               QStringLiteral("AgreeOrNot"), &receiver,
                               SLOT(AgreeOrNot(short, short, int))));
    ExpectAccepted("AddRoomInfo1", {n(4), n(5), n(-6)});
    // The signal carries the room id from the last AddRoomInfo1 (-6), an agree flag of 1 and the
    // id given here, so the tuple is (-6, 1, 123456789).
    object.FireAgreeOrNot(123456789);
    test_support::waitUntil([&] { return !receiver.received.empty(); });
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0], std::make_tuple(short(-6), short(1), 123456789));
}

TEST_F(StartGameOverBus, JoinTeamInvitesThroughTheOpenTable) {
    // The call is accepted, but with no table window set nothing is recorded, as the count of one
    // below shows.
    ExpectAccepted("Join_Team", {gs("ann"), 5}); // no table yet: nowhere to go
    app.SetTableWindow(&hooks);
    const std::string name = gbk(QStringLiteral("台球手"));
    ExpectAccepted("Join_Team", {gs(name), 77});
    ASSERT_EQ(hooks.invitations.size(), 1u);
    EXPECT_EQ(hooks.invitations[0].text,
              name + gbk(QStringLiteral(" 邀请你加入他的团队，你同意吗？")));
    // The limit arrives as 5000 although the call's int argument is 77, which comes back as the
    // id.
    EXPECT_EQ(hooks.invitations[0].limit, 5000);
    EXPECT_EQ(hooks.invitations[0].id, 77);
    // A name filling its whole record is read to the record's end.
    ExpectAccepted("Join_Team", {QByteArray(100, 'z'), 78});
    ASSERT_EQ(hooks.invitations.size(), 2u);
    EXPECT_EQ(hooks.invitations[1].text.substr(0, 101), std::string(100, 'z') + ' ');
}

TEST_F(StartGameOverBus, AdvertisingLines) {
    app.SetTableWindow(&hooks);
    CHAT_TEXT_FORMAT sent{};
    sent.m_nPersonId = 9;
    std::strcpy(sent.m_sFontFace, "Sans");
    sent.m_nColor = 0x00FF00;
    sent.m_nFontSize = 14;
    sent.m_nStyle[0] = 1;
    // A 500-byte record whose leading bytes hold the chat format.
    QByteArray chatinfo = big("");
    std::memcpy(chatinfo.data(), &sent, sizeof sent);
    chatinfo[44] = 'X'; // beyond the format: never taken

    // When the size is zero or negative, the line carries this default format instead.
    const CHAT_TEXT_FORMAT defaults = billiards::defaultChatTextFormat();
    CHAT_TEXT_FORMAT firstFour = defaults;
    // With a size of 4, only the first four bytes come from the sent format and the rest stay at
    // the defaults.
    std::memcpy(&firstFour, &sent, 4);
    // size is how many bytes of the format to take. A link shorter than seven characters counts as
    // no link, and a size above the format's length takes the whole format.
    const struct {
        QByteArray link;
        int size;
        std::optional<std::string> expectedLink;
        const CHAT_TEXT_FORMAT* expectedFormat;
    } cases[] = {
        {gs("http://x"), 44, "http://x", &sent},
        {gs("http:/"), 44, std::nullopt, &sent}, // six characters: no link
        {gs("http://"), 500, "http://", &sent},  // at most a whole format
        {QByteArray(), 0, std::nullopt, &defaults},
        {gs(""), -3, std::nullopt, &defaults},
        {gs("www.example.org"), 4, "www.example.org", &firstFour},
    };
    // The recordings are cleared each time, so every case must produce exactly one line and one
    // sound.
    for (const auto& c : cases) {
        hooks.lines.clear();
        played.clear();
        ExpectAccepted("SetAdvMessage", {chatinfo, n(c.size), c.link, big("buy now")});
        ASSERT_EQ(hooks.lines.size(), 1u) << c.size;
        const auto& line = hooks.lines[0];
        EXPECT_TRUE(line.advertising);
        EXPECT_EQ(line.link, c.expectedLink);
        EXPECT_EQ(line.text, "buy now");
        EXPECT_EQ(std::memcmp(&line.format, c.expectedFormat, sizeof line.format), 0) << c.size;
        // Each advertising line plays IDW_ADV once while sound is on.
        EXPECT_EQ(played, std::vector<QString>{QStringLiteral("IDW_ADV")});
    }
    // With sound off, the line is still added but no sound plays.
    hooks.soundOn = false;
    played.clear();
    ExpectAccepted("SetAdvMessage", {chatinfo, n(44), QByteArray(), big("quiet")});
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(hooks.lines.back().text, "quiet");
}

TEST_F(StartGameOverBus, InstantMessagesOnlyOnceTheTableIsOpen) {
    app.SetTableWindow(&hooks);
    // Before ShowWindow, an instant message is accepted but neither shown nor sounded, even with
    // hooks attached.
    ExpectAccepted("ShowInstantMessage", {1, 2, big("early"), n(5)});
    EXPECT_TRUE(hooks.lines.empty());
    EXPECT_TRUE(played.empty());

    ExpectAccepted("ShowWindow");
    // Each U+53F0 character takes two GBK bytes, so 150 of them make 300 bytes.
    const std::string longText = gbk(QString(150, QChar(0x53F0))); // 台 × 150: 300 bytes
    ExpectAccepted("ShowInstantMessage", {1, 2, big(longText), n(0)});
    ASSERT_EQ(hooks.lines.size(), 1u);
    const auto& line = hooks.lines[0];
    EXPECT_FALSE(line.advertising);
    // Text is cut to 199 bytes at most. Byte 199 would split the hundredth two-byte character, so
    // 198 bytes (99 characters) remain.
    EXPECT_EQ(line.text, longText.substr(0, 198)); // 199 bytes, whole characters
    // System lines use a fixed format: colour 255, the first two style flags set, font size 9.
    EXPECT_EQ(line.format.m_nColor, 255);
    EXPECT_EQ(line.format.m_nStyle[0], 1);
    EXPECT_EQ(line.format.m_nStyle[1], 1);
    EXPECT_EQ(line.format.m_nStyle[2], 0);
    EXPECT_EQ(line.format.m_nFontSize, 9);
    EXPECT_EQ(played, std::vector<QString>{QStringLiteral("IDW_FINDMESSAGE")});

    // Single-byte text is cut at exactly 199 bytes.
    ExpectAccepted("ShowInstantMessage", {1, 2, big(std::string(300, 'a')), n(0)});
    EXPECT_EQ(hooks.lines.back().text, std::string(199, 'a'));
}

// The interface the bus sees is the one Billiards.IStartGame.xml promises.
struct CMember {
    QString kind, name;
    QStringList args; // "name type direction"
    bool operator==(const CMember&) const = default;
};

// Walks the XML and collects, in document order, the methods and signals of the
// Billiards.IStartGame interface only; other interfaces in the same document, such as those in the
// introspection output, are skipped.
std::vector<CMember> membersOf(const QString& xml) {
    std::vector<CMember> out;
    QXmlStreamReader r(xml);
    bool inInterface = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("interface"))
            inInterface = r.attributes().value(QLatin1String("name")) ==
                          QLatin1String("Billiards.IStartGame");
        else if (r.isEndElement() && r.name() == QLatin1String("interface"))
            inInterface = false;
        else if (inInterface && r.isStartElement() &&
                 (r.name() == QLatin1String("method") || r.name() == QLatin1String("signal")))
            out.push_back(
                {r.name().toString(), r.attributes().value(QLatin1String("name")).toString(), {}});
        else if (inInterface && r.isStartElement() && r.name() == QLatin1String("arg")) {
            const auto a = r.attributes();
            // Signal arguments leave out the direction, so their strings end in "name type " on
            // both the contract side and the served side.
            const bool signal = out.back().kind == QLatin1String("signal");
            out.back().args << a.value(QLatin1String("name")).toString() + QLatin1Char(' ') +
                                   a.value(QLatin1String("type")).toString() + QLatin1Char(' ') +
                                   (signal ? QString()
                                           : a.value(QLatin1String("direction")).toString());
        }
    }
    return out;
}

TEST_F(StartGameOverBus, TheBusSeesTheInterfaceOfTheContract) {
    // START_GAME_XML is a path supplied by the build.
    QFile file(QStringLiteral(START_GAME_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<CMember> contract = membersOf(QString::fromUtf8(file.readAll()));
    // The contract file must list 28 members of the interface.
    ASSERT_EQ(contract.size(), 28u);
    const QDBusMessage reply = CallOn(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                      QStringLiteral("Introspect"), {});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    std::vector<CMember> served = membersOf(reply.arguments().value(0).toString());
    // Methods in dispatch order; the signal wherever Qt lists it.
    auto isSignal = [](const CMember& m) { return m.kind == QLatin1String("signal"); };
    // Moves signals to the end while keeping the methods in their served order, so the contract is
    // expected to list its signal after all of its methods.
    std::stable_partition(served.begin(), served.end(),
                          [&](const CMember& m) { return !isSignal(m); });
    ASSERT_EQ(served.size(), contract.size());
    // Kind, name and argument list must match position by position.
    for (std::size_t i = 0; i < contract.size(); ++i) {
        EXPECT_EQ(served[i].kind, contract[i].kind) << i;
        EXPECT_EQ(served[i].name, contract[i].name) << i;
        EXPECT_EQ(served[i].args, contract[i].args) << contract[i].name.toStdString();
    }
}

} // namespace

#include "start_game_bus_test.moc"
