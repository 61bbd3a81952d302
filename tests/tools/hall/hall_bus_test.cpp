/*
 * Runs the billiards-hall binary (HALL_BIN) as a child process on a private session bus and checks
 * what it does over D-Bus, on standard output and error, and in the file system. HallProcess owns
 * the temporary folder, a bus whose services folder is empty, a listening local TCP server and the
 * QProcess. HallAgainstFake puts a CFakeStartGame on that bus so every hall call is recorded in
 * order, and HallInLobby adds a fake lobby. HallStartsTheProgram registers no table object, so the
 * hall must launch FAKE_PROGRAM itself. Expected call lists are rebuilt in-process from the same
 * arguments through the hall library rather than written out by hand.
 */
#include "game/gamerecord/GameRecord.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CPrivateBus.h"
#include "tests/tools/hall/CFakeLobby.h"
#include "tests/tools/hall/CFakeStartGame.h"
#include "tools/hall/CHallOptions.h"
#include "tools/hall/HallTable.h"
#include "tools/hall/LobbyTable.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using hall::testing::CFakeLobby;
using hall::testing::CFakeStartGame;
using test_support::waitUntil;

namespace {

// The expected calls, from the same options the hall process is given.
std::vector<hall::HallCall> expectedCalls(const std::vector<std::string>& args,
                                          const QString& res) {
    // Goes through the same steps as the hall (parse options, gather persons, build the table
    // calls for res) and then appends openTableCalls, so the list keeps the hall's order: table
    // setup first, then the opening calls. EXPECT is used because gtest's ASSERT macros only
    // compile in functions that return void.
    hall::CHallOptions o;
    std::string error;
    EXPECT_TRUE(hall::ParseHallOptions(args, o, error)) << error;
    std::vector<hall::CPersonRecord> persons;
    std::vector<hall::HallCall> calls;
    EXPECT_TRUE(hall::tablePersons(o, persons, error)) << error;
    EXPECT_TRUE(hall::tableCalls(o, persons, res, calls, error)) << error;
    for (hall::HallCall& c : hall::openTableCalls(o))
        calls.push_back(std::move(c));
    return calls;
}

// Creates name under parent, with any missing parents, and returns its full path; the constructor
// needs this as an expression so the services folder exists before the private bus is built.
QString madeDir(const QTemporaryDir& parent, const QString& name) {
    QDir(parent.path()).mkpath(name);
    return parent.filePath(name);
}

// Each case runs on a bus of its own whose only services folder is empty:
// nothing a user or another test registered (a real Billiards among them)
// can be started in place of what the case expects.
class HallProcess : public ::testing::Test {
protected:
    // Members are initialised in declaration order (m_dir, m_gameServer, m_services,
    // m_privateBus), so m_services can use m_dir and the bus can use m_services; reordering those
    // declarations would break this.
    HallProcess()
        : m_services(madeDir(m_dir, QStringLiteral("services"))),
          m_privateBus(m_services, QProcessEnvironment::systemEnvironment()) {
        // Port 0 lets the system pick a free local port; GameServer reads back whichever port was
        // chosen.
        m_gameServer.listen(QHostAddress::LocalHost);
    }

    // HOST:PORT of a game server that answers: the hall asks it when the
    // table ends.
    std::string GameServer() const {
        return "127.0.0.1:" + std::to_string(m_gameServer.serverPort());
    }

    // The environment of a process on the case's bus.
    QProcessEnvironment BusEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replacing the bus address makes the hall's session bus this case's private bus rather
        // than the user's.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_privateBus.Address());
        return env;
    }

    // A hall still running after a failed assertion is killed here, with at most five seconds
    // allowed for it to finish.
    void TearDown() override {
        if (m_hall.state() != QProcess::NotRunning) {
            m_hall.kill();
            m_hall.waitForFinished(5000);
        }
    }

    // Each Start reuses m_hall, so cases that loop wait for Finished before starting again.
    // waitForStarted only shows that the process was launched, not that it has reached the bus.
    void Start(const std::vector<std::string>& args) { Start(args, BusEnvironment()); }
    void Start(const std::vector<std::string>& args, const QProcessEnvironment& env) {
        QStringList list;
        for (const std::string& a : args)
            list << QString::fromStdString(a);
        m_hall.setProcessEnvironment(env);
        m_hall.start(QStringLiteral(HALL_BIN), list);
        ASSERT_TRUE(m_hall.waitForStarted(5000));
    }
    // Polls the process state until it is NotRunning; on timeout it returns false and leaves the
    // process for TearDown.
    bool Finished(int ms = kProcessDeadline) {
        return waitUntil([&] { return m_hall.state() == QProcess::NotRunning; }, ms);
    }
    // What a hall process does: generous, since a deadline that holds costs
    // nothing and a machine busy with the tests beside this one is slow to
    // start a process.
    static constexpr int kProcessDeadline = 30000;
    // Reading the pipe consumes it, so text is appended to m_stdout and each call returns
    // everything seen so far; looping cases clear the buffer before a new run.
    QString Output() {
        m_stdout += QString::fromUtf8(m_hall.readAllStandardOutput());
        return m_stdout;
    }
    QString Errors() {
        m_stderr += QString::fromUtf8(m_hall.readAllStandardError());
        return m_stderr;
    }

    QTemporaryDir m_dir;
    QTcpServer m_gameServer;
    QString m_services;
    test_support::CPrivateBus m_privateBus;
    QProcess m_hall;
    QString m_stdout;
    QString m_stderr;
};

// A table object of the test's own on the session bus.
class HallAgainstFake : public HallProcess {
protected:
    // A second named connection to the same private bus stands in for the table program. The
    // object is registered before the service name, so a hall that sees the name can call it at
    // once.
    void SetUp() override {
        ASSERT_TRUE(m_privateBus.IsRunning());
        m_bus = m_privateBus.Connect(QStringLiteral("fake"));
        ASSERT_TRUE(m_bus.isConnected());
        ASSERT_TRUE(m_bus.registerVirtualObject(QLatin1String(CFakeStartGame::kPath), &m_fake));
        ASSERT_TRUE(m_bus.registerService(QLatin1String(CFakeStartGame::kService)));
    }
    // Undoes SetUp in reverse order before the base class deals with any hall process still
    // running.
    void TearDown() override {
        m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
        m_bus.unregisterObject(QLatin1String(CFakeStartGame::kPath));
        HallProcess::TearDown();
    }

    // The hall's calls have reached the program, in `calls` calls of `method`.
    bool Called(const char* method, int calls = 1) {
        // Counts how often method occurs among all recorded calls; the record keeps growing across
        // hall runs in one case, so a loop passes the running total it expects.
        return waitUntil([&] { return m_fake.Methods().count(QLatin1String(method)) >= calls; },
                         kProcessDeadline);
    }

    // QDBusConnection has no default constructor; this named, unconnected connection holds the
    // place until SetUp assigns the real one.
    QDBusConnection m_bus{QStringLiteral("unconnected")};
    CFakeStartGame m_fake;
};

} // namespace

TEST_F(HallAgainstFake, HandsTheTableOverPrintsConsentAndEndsWithTheProgram) {
    const QString res = m_dir.path();
    const std::vector<std::string> args = {
        "--server",  GameServer(), "--me",   "11",
        "--seat",    "1",          "--desk", "2",
        "--room",    "9",          "--res",  res.toStdString(),
        "--invite",  "小李:77",    "--adv",  "特价:http://shop.example",
        "--message", "你好"};
    Start(args);
    // Waiting for ShowInstantMessage, the call that --message leads to, and then checking the
    // count assumes it is the last call the hall makes.
    ASSERT_TRUE(Called("ShowInstantMessage")) << Errors().toStdString();

    const std::vector<hall::HallCall> expected = expectedCalls(args, res);
    ASSERT_EQ(m_fake.Calls().size(), expected.size())
        << m_fake.Methods().join(QLatin1Char(' ')).toStdString();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(m_fake.Calls()[k].method, expected[k].method) << k;
        EXPECT_EQ(m_fake.Calls()[k].args, expected[k].args) << expected[k].method.toStdString();
    }

    // Signals sent from the fake's connection as the program would send them; the hall prints one
    // line for each. The id -3 shows that a negative signed value comes through unchanged.
    CFakeStartGame::EmitAgreeOrNot(m_bus, 9, 1, 77);
    CFakeStartGame::EmitAgreeOrNot(m_bus, 9, 1, -3);
    ASSERT_TRUE(waitUntil([&] { return Output().count(QLatin1Char('\n')) >= 2; }))
        << Output().toStdString() << Errors().toStdString();
    EXPECT_EQ(Output(), QStringLiteral("AgreeOrNot roomno=9 isagree=1 joined_id=77\n"
                                       "AgreeOrNot roomno=9 isagree=1 joined_id=-3\n"));
    EXPECT_EQ(m_hall.state(), QProcess::Running) << "the hall stays while the program runs";

    // Dropping the service name is how the program leaving the bus looks to the hall, which must
    // then end normally with code 0.
    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(Finished()) << "the hall ends when the program leaves the bus";
    EXPECT_EQ(m_hall.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_hall.exitCode(), 0) << Errors().toStdString();
}

TEST_F(HallAgainstFake, BadInputEndsBeforeAnyCall) {
    QFile persons(m_dir.filePath(QStringLiteral("p.json")));
    ASSERT_TRUE(persons.open(QIODevice::WriteOnly));
    // A persons file whose nickname is a number rather than text; the second case expects exit
    // code 1 for this, while missing required options give code 2.
    persons.write(R"([{"id": 11, "nickname": 7}])");
    persons.close();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* error;
    };
    const Case cases[] = {
        {{"--me", "11"}, 2, "--server and --me are required"},
        {{"--server", "h:1", "--me", "11", "--persons", persons.fileName().toStdString()},
         1,
         "field \"nickname\": not a text"},
    };
    for (const Case& c : cases) {
        m_stderr.clear();
        Start(c.args);
        ASSERT_TRUE(Finished());
        EXPECT_EQ(m_hall.exitCode(), c.code);
        EXPECT_TRUE(Errors().contains(QString::fromUtf8(c.error))) << Errors().toStdString();
    }
    // Neither bad input may reach the program: the fake records nothing across both runs.
    EXPECT_TRUE(m_fake.Calls().empty());
}

// A program that could not reach the server gives up and ends; the hall then
// fails and says which server it handed over.
TEST_F(HallAgainstFake, ATableWhoseServerCannotBeReachedEndsTheHallWithTheReason) {
    // The probe binds a free port chosen by the system and releases it when it goes out of scope,
    // so the hall is handed a port with no listener.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // nobody listens there now
    const std::string server = "127.0.0.1:" + std::to_string(port);
    Start({"--server", server, "--me", "11", "--res", m_dir.path().toStdString()});
    // The hall hands the table over even though the server cannot be reached; the failure only
    // shows once the program ends.
    ASSERT_TRUE(Called("ShowWindow")) << Errors().toStdString();
    EXPECT_EQ(m_hall.state(), QProcess::Running);

    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(Finished()) << Errors().toStdString();
    EXPECT_EQ(m_hall.exitCode(), 1);
    EXPECT_TRUE(Errors().contains(
        QStringLiteral("the game server %1 cannot be reached").arg(QString::fromStdString(server))))
        << Errors().toStdString();
}

// A record deep in the file system: the program is handed a link that fits
// its field, and the link goes when the hall ends, by the program leaving
// or by a signal.
TEST_F(HallAgainstFake, ADeepReviewFileGoesOverAsAShortLinkThatEndsWithTheHall) {
    // Two 50-character folder levels under the temporary folder make the record's path longer than
    // the program's fixed field, so the hall has to hand over a short link instead.
    const QString folder = m_dir.filePath(QString(50, QLatin1Char('d')) + QStringLiteral("/") +
                                          QString(50, QLatin1Char('e')));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile record(QDir(folder).filePath(QStringLiteral("game.bgrec")));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("BGRC recorded");
    record.close();
    int shown = 0;
    // The same fixture runs twice: first the program leaves the bus, then the hall gets
    // QProcess::terminate. shown tracks the running total of ShowWindow calls, because the fake
    // keeps the first run's calls.
    for (const bool signalled : {false, true}) {
        m_stderr.clear();
        Start({"--review", record.fileName().toStdString(), "--res", m_dir.path().toStdString()});
        ++shown;
        ASSERT_TRUE(Called("ShowWindow", shown)) << Errors().toStdString();
        // This hall's call: the last one.
        const auto call =
            std::find_if(m_fake.Calls().rbegin(), m_fake.Calls().rend(), [](const auto& c) {
                return c.method == QLatin1String("SetReviewFileName");
            });
        ASSERT_NE(call, m_fake.Calls().rend());
        // The argument is a fixed block of kGameStrSize bytes padded with NULs; the path is the
        // part before the first NUL, and with no NUL, left(-1) keeps the whole block.
        const QByteArray field = call->args.at(0).toByteArray();
        ASSERT_EQ(field.size(), hall::kGameStrSize);
        const QString link = QFile::decodeName(field.left(field.indexOf('\0')));
        QFile linked(link);
        ASSERT_TRUE(linked.open(QIODevice::ReadOnly)) << link.toStdString();
        EXPECT_EQ(linked.readAll(), QByteArray("BGRC recorded"));
        EXPECT_TRUE(Errors().contains(link)) << "the hall says where: " << Errors().toStdString();

        // terminate sends a termination signal on Unix; the other run ends the hall by removing
        // the service name.
        if (signalled)
            m_hall.terminate();
        else
            m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
        ASSERT_TRUE(Finished()) << signalled;
        // Either way the link and its private folder are gone while the record itself stays.
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << signalled;
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(link).path())) << signalled;
        EXPECT_TRUE(record.exists());
        // Only the run that dropped the name needs it back; after terminate the fake's name was
        // never removed.
        if (!signalled) {
            ASSERT_TRUE(m_bus.registerService(QLatin1String(CFakeStartGame::kService)));
        }
    }
}

// A record the program cannot show still goes over (the program names it in
// its notice), and the hall's status says that it could not be shown.
TEST_F(HallAgainstFake, ARecordThatCannotBeShownEndsTheHallWithAFailure) {
    const QString good = m_dir.filePath(QStringLiteral("good.bgrec"));
    // A record with one empty hand, written through the record library, is the one case expected
    // to end with code 0. A text file and a missing path both end with 1.
    gamerecord::GameRecord game;
    game.recorder = "server";
    game.hands.emplace_back();
    std::string error;
    ASSERT_TRUE(gamerecord::WriteFile(good.toStdString(), game, &error)) << error;
    const QString junk = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(junk);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list\n");
    notes.close();
    const QString missing = m_dir.filePath(QStringLiteral("gone.bgrec"));
    struct Case {
        QString file;
        int code;
    };
    int shown = 0;
    for (const Case& c : {Case{good, 0}, Case{junk, 1}, Case{missing, 1}}) {
        m_stderr.clear();
        Start({"--review", c.file.toStdString(), "--res", m_dir.path().toStdString()});
        ++shown;
        ASSERT_TRUE(Called("ShowWindow", shown)) << Errors().toStdString();
        m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
        ASSERT_TRUE(Finished()) << c.file.toStdString();
        EXPECT_EQ(m_hall.exitCode(), c.code) << c.file.toStdString() << Errors().toStdString();
        // The "cannot show" line must appear exactly when the exit code is non-zero.
        EXPECT_EQ(Errors().contains(QStringLiteral("cannot show ") + c.file), c.code != 0)
            << Errors().toStdString();
        ASSERT_TRUE(m_bus.registerService(QLatin1String(CFakeStartGame::kService)));
    }
}

// What a script takes when it wants the newest record: one line, or a
// failure that says where it looked.
TEST_F(HallProcess, NamesTheNewestKeptRecordAlone) {
    // First run, on an empty folder: exit code 1, nothing on standard output and an error that
    // names the folder searched.
    const QString folder = madeDir(m_dir, QStringLiteral("records"));
    QProcessEnvironment env = BusEnvironment();
    env.insert(QStringLiteral("BILLIARDS_RECORDS"), folder);
    Start({"--newest-record"}, env);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_hall.exitCode(), 1);
    EXPECT_TRUE(Output().isEmpty()) << Output().toStdString();
    EXPECT_TRUE(Errors().contains(QStringLiteral("no kept records in ") + folder))
        << Errors().toStdString();

    const QDateTime now = QDateTime::currentDateTime();
    const QStringList names = {QStringLiteral("game-a.bgrec"), QStringLiteral("game-c.bgrec"),
                               QStringLiteral("game-b.bgrec")};
    for (int k = 0; k < names.size(); ++k) {
        QFile f(QDir(folder).filePath(names[k]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Modification times are now-10 s for game-a, now-9 s for game-c and now-8 s for game-b,
        // so game-b is newest although its name sorts in the middle. The expected output shows the
        // choice follows modification time, not name order.
        ASSERT_TRUE(f.setFileTime(now.addSecs(k - 10), QFileDevice::FileModificationTime));
    }
    // Both buffers hold the first run's text and are cleared so the second run's output can be
    // compared whole.
    m_stdout.clear();
    m_stderr.clear();
    Start({"--newest-record"}, env);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_hall.exitCode(), 0) << Errors().toStdString();
    EXPECT_EQ(Output(), QDir(folder).filePath(QStringLiteral("game-b.bgrec")) + u'\n');
}

// An installation deep in the file system (a package's staging folder): the
// program is handed the game folder through a short link to the hall
// folder, and the link goes when the hall ends.
TEST_F(HallAgainstFake, ADeepGameFolderGoesOverThroughAShortLinkToTheHallFolder) {
    // The game folder res sits inside a deep hall folder that also has a config folder; the test
    // later uses that config folder to confirm that the link leads back to the hall folder.
    const QString hallFolder = m_dir.filePath(QString(50, QLatin1Char('d')) + QStringLiteral("/") +
                                              QString(50, QLatin1Char('e')));
    const QString res = hallFolder + QStringLiteral("/res");
    ASSERT_TRUE(QDir().mkpath(res));
    ASSERT_TRUE(QDir().mkpath(hallFolder + QStringLiteral("/config")));
    QFile pack(QDir(res).filePath(QLatin1String(hall::kSkinPackName)));
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
    pack.write("RCC skin");
    pack.close();
    Start({"--server", GameServer(), "--me", "11", "--res", res.toStdString()});
    ASSERT_TRUE(Called("ShowWindow")) << Errors().toStdString();
    // Returns the first call of method with its fixed field decoded up to the first NUL.
    // ADD_FAILURE is used because a lambda returning QString cannot use ASSERT.
    const auto field = [&](const char* method) {
        for (const auto& c : m_fake.Calls())
            if (c.method == QLatin1String(method)) {
                const QByteArray bytes = c.args.at(0).toByteArray();
                EXPECT_EQ(bytes.size(), hall::kGameStrSize) << method;
                return QFile::decodeName(bytes.left(bytes.indexOf('\0')));
            }
        ADD_FAILURE() << "no " << method;
        return QString();
    };
    const QString gameFile = field("SetDllFileName");
    QFile linked(gameFile);
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly)) << gameFile.toStdString();
    EXPECT_EQ(linked.readAll(), QByteArray("RCC skin"));
    // The working directory handed over must be the folder of the linked game file, not the deep
    // original.
    EXPECT_EQ(field("SetCurrentDirectory"), QFileInfo(gameFile).path());
    // Cutting the game file's path twice gives the link itself, which must resolve to the hall
    // folder containing config.
    const QString link = QFileInfo(QFileInfo(gameFile).path()).path();
    EXPECT_TRUE(QFileInfo(link + QStringLiteral("/config")).isDir()) << "the hall folder";
    EXPECT_TRUE(Errors().contains(QFileInfo(gameFile).path())) << Errors().toStdString();

    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_hall.exitCode(), 0) << Errors().toStdString();
    // After a normal end the link and its folder are removed, while the installed pack remains.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(link).path()));
    EXPECT_TRUE(pack.exists()) << "the installation stays";
}

// Lobby mode: the table the lobby gives goes over like a generated one, and
// the hall stays signed in until the program ends.
class HallInLobby : public HallAgainstFake {
protected:
    // The base SetUp runs first so the fake table object is on the bus. The lobby's seat points at
    // this fixture's TCP server, and table 5 lists seats 0 and 77.
    void SetUp() override {
        HallAgainstFake::SetUp();
        ASSERT_TRUE(m_lobby.Listening());
        m_lobby.seat.port = m_gameServer.serverPort();
        lobbyproto::Person ann;
        ann.id = 77;
        ann.user = QStringLiteral("ann");
        ann.nick = QStringLiteral("安");
        ann.wins = 3;
        m_lobby.seat.persons = {ann, m_lobby.me};
        lobbyproto::TableInfo t;
        t.table = 5;
        t.seats = {0, 77};
        m_lobby.tables = {t};
    }

    // Each call rewrites the same password file, truncating it, and then sets the permissions that
    // the case needs.
    std::string PasswordFile(const char* text, QFile::Permissions permissions) {
        QFile file(m_dir.filePath(QStringLiteral("password")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_TRUE(file.setPermissions(permissions));
        return file.fileName().toStdString();
    }
    static constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

    // Entries 4 and 5 are "--password-file" and its path; the no-terminal case erases exactly
    // those two.
    std::vector<std::string> Args(const std::string& passwordFile) const {
        return {"--lobby",         m_lobby.Address(),
                "--user",          "lee",
                "--password-file", passwordFile,
                "--table",         "5",
                "--res",           m_dir.path().toStdString(),
                "--room",          "3"};
    }

    CFakeLobby m_lobby;
};

TEST_F(HallInLobby, HandsTheLobbysTableOverAndSignsOutWhenTheProgramEnds) {
    Start(Args(PasswordFile("correct horse\n", kOwnerOnly)));
    ASSERT_TRUE(Called("ShowWindow")) << Errors().toStdString();

    // Expected calls come from a CLobbyTable with the lobby's own me and seat and seats 501 and
    // 77, put through TakeLobbyTable and tableCalls. Unlike expectedCalls, no openTableCalls are
    // appended.
    hall::CLobbyTable table;
    table.me = m_lobby.me;
    table.seat = m_lobby.seat;
    table.seats = {501, 77};
    hall::CHallOptions o;
    std::vector<hall::CPersonRecord> persons;
    std::vector<hall::HallCall> expected;
    std::string error;
    ASSERT_TRUE(hall::TakeLobbyTable(table, o, persons, error)) << error;
    ASSERT_TRUE(hall::tableCalls(o, persons, m_dir.path(), expected, error)) << error;
    ASSERT_EQ(m_fake.Calls().size(), expected.size())
        << m_fake.Methods().join(QLatin1Char(' ')).toStdString();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(m_fake.Calls()[k].method, expected[k].method) << k;
        EXPECT_EQ(m_fake.Calls()[k].args, expected[k].args) << expected[k].method.toStdString();
    }
    // One AddPerson for each of the seat's two persons.
    EXPECT_EQ(m_fake.Methods().count(QStringLiteral("AddPerson")), 2);
    EXPECT_TRUE(Errors().contains(QStringLiteral("the lobby gave table 5 of room 3")))
        << Errors().toStdString();
    // The password must never be echoed, and "grant" must not appear, which would mean the
    // hand-over came too late.
    EXPECT_FALSE(Errors().contains(QStringLiteral("correct horse")));
    EXPECT_FALSE(Errors().contains(QStringLiteral("grant"))) << "handed over in time";

    EXPECT_EQ(m_hall.state(), QProcess::Running);
    // The lobby connection stays open while the table runs. After the hall ends, the lobby has
    // seen the four messages in order, and waitUntil allows time for the connection to close.
    EXPECT_EQ(m_lobby.Closed(), 0) << "signed in while the table is open";
    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(Finished()) << Errors().toStdString();
    EXPECT_EQ(m_hall.exitCode(), 0) << Errors().toStdString();
    EXPECT_EQ(m_lobby.Types(), (QStringList{QStringLiteral("signin"), QStringLiteral("enter"),
                                            QStringLiteral("sit"), QStringLiteral("signout")}));
    EXPECT_TRUE(waitUntil([&] { return m_lobby.Closed() == 1; }));
}

TEST_F(HallInLobby, NoTableEndsTheHallWithTheReasonBeforeAnyCall) {
    struct Case {
        const char* what;
        const char* password; // nullptr: no --password-file
        QFile::Permissions permissions;
        const char* error;
        bool connects;
    };
    // Only the wrong password reaches the lobby and is refused there. A file others can read, or
    // no file when standard input is a QProcess pipe rather than a terminal, fails before any
    // connection.
    const Case cases[] = {
        {"wrong password", "wrong horse\n", kOwnerOnly,
         "the lobby refused signin: 用户名或密码错误 (wrong-password)", true},
        {"readable by others", "correct horse\n", kOwnerOnly | QFile::ReadGroup | QFile::ReadOther,
         "may be read or changed by others", false},
        {"no terminal", nullptr, kOwnerOnly, "standard input is not a terminal", false},
    };
    for (const Case& c : cases) {
        m_stderr.clear();
        std::vector<std::string> args =
            Args(PasswordFile(c.password ? c.password : "", c.permissions));
        if (!c.password)
            args.erase(args.begin() + 4, args.begin() + 6);
        const int before = m_lobby.Connections();
        Start(args);
        ASSERT_TRUE(Finished()) << c.what;
        EXPECT_EQ(m_hall.exitCode(), 1) << c.what;
        EXPECT_TRUE(Errors().contains(QString::fromUtf8(c.error)))
            << c.what << ": " << Errors().toStdString();
        EXPECT_FALSE(Errors().contains(QStringLiteral("horse"))) << c.what;
        // Whether a lobby connection was made is judged by the connection count rising during this
        // case.
        EXPECT_EQ(m_lobby.Connections() > before, c.connects) << c.what;
    }
    EXPECT_TRUE(m_fake.Calls().empty());
}

// No table object on the bus and no service file: the hall starts the
// program itself.
class HallStartsTheProgram : public HallProcess {
protected:
    // No object is registered on the bus, so the hall must launch the program; FAKE_BILLIARDS_LOG
    // tells the fake program where to log.
    void SetUp() override {
        ASSERT_TRUE(m_privateBus.IsRunning());
        m_env = BusEnvironment();
        m_env.insert(QStringLiteral("FAKE_BILLIARDS_LOG"), Log());
    }
    QString Log() const { return m_dir.filePath(QStringLiteral("calls.log")); }
    // --wait 2 bounds how long the hall waits for the service to appear, which is the 2 s that the
    // "never registers" error names.
    std::vector<std::string> Args(const char* program) const {
        return {"--server", GameServer(), "--me",      "11",   "--res", m_dir.path().toStdString(),
                "--wait",   "2",          "--program", program};
    }

    QProcessEnvironment m_env;
};

// The fake quits 200 ms after ShowWindow, which lets the hall end with 0. Its log starts with its
// arguments, here only -Embedding, followed by one method name per call, in the order
// expectedCalls gives.
TEST_F(HallStartsTheProgram, WithEmbeddingAndHandsItTheTable) {
    Start(Args(FAKE_PROGRAM), m_env);
    ASSERT_TRUE(Finished(15000)) << Errors().toStdString();
    EXPECT_EQ(m_hall.exitCode(), 0) << Errors().toStdString();
    QFile file(Log());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("argv:-Embedding"));
    QStringList expected;
    for (const hall::HallCall& c : expectedCalls(Args(FAKE_PROGRAM), m_dir.path()))
        expected << c.method;
    EXPECT_EQ(lines.mid(1), expected);
}

TEST_F(HallStartsTheProgram, SaysWhyWhenTheProgramDoesNotAppear) {
    struct Case {
        const char* what;
        std::string program;
        const char* mode;
        const char* error;
    };
    const std::string missing = m_dir.filePath(QStringLiteral("no-such-program")).toStdString();
    // A path to nothing, a fake that exits with code 3 before taking the name, and a fake that
    // never takes the name; each makes the hall end with code 1 and a different reason.
    const Case cases[] = {
        {"missing", missing, "", "no program to start"},
        {"ends at once", FAKE_PROGRAM, "fail",
         "ended (exit code 3) before Billiards.StartGame appeared"},
        {"never registers", FAKE_PROGRAM, "silent",
         "Billiards.StartGame did not appear on the bus within 2 s"},
    };
    for (const Case& c : cases) {
        m_stderr.clear();
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("FAKE_BILLIARDS_MODE"), QLatin1String(c.mode));
        Start(Args(c.program.c_str()), env);
        ASSERT_TRUE(Finished(15000)) << c.what;
        EXPECT_EQ(m_hall.exitCode(), 1) << c.what;
        EXPECT_TRUE(Errors().contains(QLatin1String(c.error)))
            << c.what << ": " << Errors().toStdString();
    }
}
