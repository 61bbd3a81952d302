// The window's real launcher against a stand-in table object on a bus of the
// test's own: each table the lobby gives goes over as the command-line hall
// hands it, an invitation becomes Join_Team, the program's consent and its
// leaving come back through the hooks, and the next table goes over again.
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CPrivateBus.h"
#include "tests/tools/hall/CFakeStartGame.h"
#include "tools/hallwindow/core/CHallTableLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hallwindow {
namespace {

using namespace Qt::StringLiterals;
using hall::testing::CFakeStartGame;
using test_support::waitUntil;

// Creates the named path, parents included, under the temporary directory and returns its full
// path. The mkpath result is not checked, so a failed creation only shows up later where the
// directory is used.
QString madeDir(const QTemporaryDir& dir, const QString& name) {
    QDir(dir.path()).mkpath(name);
    return dir.filePath(name);
}

// A table the lobby hands to user 501 (lee): room 3, seat 1 of `table`, with an expiry 60'000 ms
// after now. Seats {0, 501} leave seat 0 empty and put 501 in seat 1, matching `seat.seat`.
hall::CLobbyTable lobbyTable(int table) {
    hall::CLobbyTable t;
    t.me.id = 501;
    t.me.user = u"lee"_s;
    t.me.nick = u"小李"_s;
    t.seat.room = 3;
    t.seat.table = table;
    t.seat.seat = 1;
    t.seat.host = u"127.0.0.1"_s;
    t.seat.port = 7100;
    t.seat.desk = 9;
    t.seat.persons = {t.me};
    t.seat.expires = QDateTime::currentMSecsSinceEpoch() + 60'000;
    t.seats = {0, 501};
    return t;
}

class HallTableLauncher : public ::testing::Test {
protected:
    // The private bus keeps its service files in m_dir. This works only because m_dir is declared
    // before m_privateBus and so is constructed first.
    HallTableLauncher()
        : m_privateBus(madeDir(m_dir, u"services"_s), QProcessEnvironment::systemEnvironment()) {}

    // The fake table object and its service name go on the test's own "fake" connection before the
    // launcher connects as "hall". The table program is therefore already on the bus when the
    // launcher is made.
    void SetUp() override {
        ASSERT_TRUE(m_privateBus.IsRunning());
        m_bus = m_privateBus.Connect(u"fake"_s);
        ASSERT_TRUE(m_bus.registerVirtualObject(QLatin1String(CFakeStartGame::kPath), &m_fake));
        Register();
        hall::CHallOptions options;
        options.resourceDir = madeDir(m_dir, u"hall/res"_s).toStdString();
        options.waitSeconds = 5;
        m_launcher = std::make_unique<CHallTableLauncher>(
            m_privateBus.Connect(u"hall"_s), options, QString(),
            [this](const QString& line) { m_log << line; });
        // The first hook counts the program leaving the bus; the second records each table id the
        // program consents to.
        m_launcher->SetHooks({[this] { ++m_nClosed; }, [this](int id) { m_agreed.push_back(id); }});
    }
    void TearDown() override {
        // The launcher goes first, so it is gone before the fake's name and object disappear.
        m_launcher.reset();
        m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
        m_bus.unregisterObject(QLatin1String(CFakeStartGame::kPath));
    }
    // A separate helper so a test can put the service back on the bus after dropping it. A failed
    // ASSERT here returns only from this helper.
    void Register() { ASSERT_TRUE(m_bus.registerService(QLatin1String(CFakeStartGame::kService))); }

    QTemporaryDir m_dir;
    test_support::CPrivateBus m_privateBus;
    // Holds a named but unconnected connection until SetUp replaces it.
    QDBusConnection m_bus{u"unconnected"_s};
    CFakeStartGame m_fake;
    std::unique_ptr<CHallTableLauncher> m_launcher;
    QStringList m_log;
    int m_nClosed = 0;
    std::vector<int> m_agreed;
};

TEST_F(HallTableLauncher, HandsEachTableOverAndHearsTheProgram) {
    std::string error;
    ASSERT_TRUE(m_launcher->Launch(lobbyTable(5), error)) << error;
    const QStringList first = m_fake.Methods();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.last(), u"ShowWindow"_s) << "the table's calls, the window last";
    EXPECT_TRUE(m_log.join(u'\n').contains(u"the lobby gave table 5 of room 3"_s));

    ASSERT_TRUE(m_launcher->PassInvitation(u"ann"_s, 7, error)) << error;
    const hall::testing::RecordedCall& join = m_fake.Calls().back();
    EXPECT_EQ(join.method, u"Join_Team"_s);
    ASSERT_EQ(join.args.size(), 2);
    EXPECT_EQ(join.args[0].toByteArray().left(4), QByteArray("ann\0", 4)) << "a GBK GAMESTR";
    EXPECT_EQ(join.args[1].toInt(), 7);

    // Only a yes is a consent.
    CFakeStartGame::EmitAgreeOrNot(m_bus, 3, 0, 6);
    CFakeStartGame::EmitAgreeOrNot(m_bus, 3, 1, 7);
    ASSERT_TRUE(waitUntil([&] { return !m_agreed.empty(); }));
    // Gives a late delivery of the refusal time to arrive, so the check sees {7} and not {6, 7} or
    // {7, 6}.
    test_support::runEventsFor(50);
    EXPECT_EQ(m_agreed, std::vector<int>{7});

    // Dropping the service name is how the fake program leaves the bus; the close hook fires once
    // for it.
    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(waitUntil([&] { return m_nClosed == 1; })) << "the program left the bus";

    // The next table, to a program on the bus again.
    Register();
    ASSERT_TRUE(m_launcher->Launch(lobbyTable(6), error)) << error;
    // The fake's record spans both tables, so there are two ShowWindow calls after the second
    // hand-over.
    EXPECT_EQ(m_fake.Methods().count(u"ShowWindow"_s), 2);
    m_bus.unregisterService(QLatin1String(CFakeStartGame::kService));
    ASSERT_TRUE(waitUntil([&] { return m_nClosed == 2; }));
}

TEST_F(HallTableLauncher, ATableTheProgramCannotTakeFailsWithTheReason) {
    hall::CLobbyTable bad = lobbyTable(5);
    // A 300-character host that the launch must reject, with "host" in its error text.
    bad.seat.host = QString(300, u'h');
    std::string error;
    EXPECT_FALSE(m_launcher->Launch(bad, error));
    EXPECT_NE(error.find("host"), std::string::npos) << error;
    EXPECT_TRUE(m_fake.Calls().empty()) << "nothing reaches the program";
    // The failed Launch handed nothing over, so there is no table to pass the invitation to.
    EXPECT_FALSE(m_launcher->PassInvitation(u"ann"_s, 7, error)) << "no table handed over";
}

} // namespace
} // namespace hallwindow
