// The Billiards program as the system starts it: the registration switches,
// activation by a bus through the service file it wrote, a second
// activation that must leave the first one's table alone, and the end one
// second after the hall has left.

#include "billiards/app/ServiceRegistration.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CPrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Tests run the Billiards executable as a separate process, in its own data and runtime folders
// and without a display. They check that its switches write or remove the D-Bus service file, that
// --help describes them, and that a start with no display fails with one line. With that service
// file, a private bus starts the program on a hall's first call; a second copy must leave the
// first one's bus name alone, and the program must exit about one second after the hall
// disconnects. CProgramFixture builds the environment and runs the program, and ProgramOnBus adds
// a bus and sends the hall's calls.
const QString kProgram = QStringLiteral(BILLIARDS_PROGRAM);

// The program's data folder (where it registers) and the environment it
// runs in: no display needed, no session bus but the one given.
class CProgramFixture : public ::testing::Test {
protected:
    // The file sits under the temporary XDG_DATA_HOME, so registering never touches the user's
    // real data folder.
    QString ServiceFile() const {
        return m_Data.path() + QStringLiteral("/dbus-1/services/Billiards.StartGame.service");
    }
    // The program sees only the temporary folders and the offscreen platform. The real session bus
    // address is removed, so it can only reach the bus passed in, or none.
    QProcessEnvironment Environment(const QString& busAddress = QString()) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_Data.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!busAddress.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        return env;
    }
    struct Run {
        int exitCode = -1;
        QString err;
        QString out;
    };
    // Each run blocks until the program exits or 20 seconds pass.
    Run RunProgram(const QStringList& args, const QString& busAddress = QString()) const {
        return RunProgram(args, Environment(busAddress));
    }
    Run RunProgram(const QStringList& args, const QProcessEnvironment& env) const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kProgram, args);
        // A program still running after 20 seconds is killed, and the empty Run (exit code -1) is
        // returned.
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        // A crash reports -1 rather than an exit code.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError()),
                QString::fromLocal8Bit(p.readAllStandardOutput())};
    }

    QTemporaryDir m_Data;
    QTemporaryDir m_Runtime;
};

using ProgramRegistration = CProgramFixture;

// The cases run in order on the same data folder, so each one's expected state depends on the
// previous one. Switches work with either "-" or "/" and in any letter case, and a plain launch
// registers as well.
TEST_F(ProgramRegistration, SwitchesWriteAndRemoveTheServiceFile) {
    // The file must contain exactly this text, with this program path and -Embedding, so the bus
    // starts this executable in embedded mode.
    const QString expected = QStringLiteral("[D-BUS Service]\nName=Billiards.StartGame\nExec=") +
                             kProgram + QStringLiteral(" -Embedding\n");
    const struct {
        QStringList args;
        bool registered; // the service file is there afterwards
    } cases[] = {
        {{QStringLiteral("-RegServer")}, true},
        {{QStringLiteral("/unregserver")}, false},
        {{QStringLiteral("/REGSERVER")}, true},
        {{QStringLiteral("-UnregServer")}, false},
        {{}, true}, // a plain launch registers again
        {{QStringLiteral("-UnregServer")}, false},
        {{QStringLiteral("-UnregServer"), QStringLiteral("-x")}, true}, // not last: plain launch
    };
    for (const auto& c : cases) {
        const Run r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(u' ').toStdString() << r.err.toStdString();
        QFile file(ServiceFile());
        EXPECT_EQ(file.exists(), c.registered) << c.args.join(u' ').toStdString();
        if (c.registered) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
        }
    }
}

// Both help switches print every switch and the path where -RegServer writes, exit with 0, and
// don't write the service file.
TEST_F(ProgramRegistration, HelpDescribesTheSwitchesAndRegistersNothing) {
    for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Run r = RunProgram({help});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const char* word : {"-RegServer", "-UnregServer", "-Embedding", "-Automation"})
            EXPECT_TRUE(r.out.contains(QLatin1String(word))) << word << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(ServiceFile())) << "where -RegServer writes";
        EXPECT_FALSE(QFile::exists(ServiceFile())) << help.toStdString();
    }
}

// Started for a hall where no window can be shown: one line and an exit
// code of its own, not an abort inside the toolkit.
TEST_F(ProgramRegistration, WithoutADisplayTheHallsStartSaysSoInOneLine) {
    // Every variable that could choose a display or platform is removed, so the program must
    // detect that it has none. It exits with 3 and one line on stderr, and registers nothing.
    QProcessEnvironment env = Environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    const Run r = RunProgram({QStringLiteral("-Embedding")}, env);
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Billiards: needs a display")))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(ServiceFile()));
}

// The bus of the test, whose services folder is where the program registers.
class ProgramOnBus : public CProgramFixture {
protected:
    // Registers first and only then starts the bus, whose services folder is the one the program
    // wrote into, so the bus can activate it.
    void SetUp() override {
        ASSERT_EQ(RunProgram({QStringLiteral("-RegServer")}).exitCode, 0);
        m_Bus.emplace(m_Data.path() + QStringLiteral("/dbus-1/services"), Environment());
        ASSERT_TRUE(m_Bus->IsRunning());
    }
    // Kills whatever process still owns the name, so an activated program doesn't outlive the
    // test's bus.
    void TearDown() override {
        const qint64 pid = m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame"));
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        m_Bus.reset();
    }
    // Blocks for up to 20 seconds, which also covers the time the bus needs to start the program.
    QDBusMessage Call(QDBusConnection& hall, const char* method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("Billiards.StartGame"), QStringLiteral("/StartGame"),
            QStringLiteral("Billiards.IStartGame"), QLatin1String(method));
        m.setArguments(args);
        return hall.call(m, QDBus::Block, 20000);
    }
    // A missing /proc entry, a zombie (Z) or a dead (X) state all count as exited, so a child
    // nobody has reaped yet is treated as gone.
    static bool Exited(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return true;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("State:"))
                return line.contains("Z") || line.contains("X");
        return true;
    }

    std::optional<test_support::CPrivateBus> m_Bus;
};

// No program is running before the first call: the bus starts it from the service file. The
// process that owns the name must be this executable.
TEST_F(ProgramOnBus, TheBusStartsTheProgramForTheHallsFirstCall) {
    QDBusConnection hall = m_Bus->Connect(QStringLiteral("hall"));
    ASSERT_TRUE(hall.isConnected());
    const QDBusMessage r = Call(hall, "SetSeatNum", {QVariant::fromValue(short(2))});
    ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    EXPECT_EQ(Call(hall, "ShowWindow").type(), QDBusMessage::ReplyMessage);
    const qint64 pid = m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)), kProgram);
}

// The second copy gets a bus address and -Embedding, finds the name taken, exits with 2 and says
// so. The name's owner and the first copy's replies stay the same.
TEST_F(ProgramOnBus, ASecondProgramLeavesTheFirstOnesTableAlone) {
    QDBusConnection hall = m_Bus->Connect(QStringLiteral("hall"));
    ASSERT_EQ(Call(hall, "SetSeatNum", {QVariant::fromValue(short(2))}).type(),
              QDBusMessage::ReplyMessage);
    const qint64 first = m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame"));
    ASSERT_GT(first, 0);
    const Run second = RunProgram({QStringLiteral("-Embedding")}, m_Bus->Address());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.err.contains(QStringLiteral("already served by another process")))
        << second.err.toStdString();
    EXPECT_EQ(m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame")), first);
    EXPECT_EQ(Call(hall, "ShowWindow").type(), QDBusMessage::ReplyMessage);
}

// The program must stay alive while the hall is connected. Once the hall disconnects it must exit
// after at least 0.9 s and before 4 s.
TEST_F(ProgramOnBus, EndsOneSecondAfterTheHallLeaves) {
    QDBusConnection hall = m_Bus->Connect(QStringLiteral("hall"));
    ASSERT_EQ(Call(hall, "ShowWindow").type(), QDBusMessage::ReplyMessage);
    const qint64 pid = m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame"));
    ASSERT_GT(pid, 0);
    // Still there while the hall stays.
    test_support::runEventsFor(1500);
    ASSERT_FALSE(Exited(pid));
    QElapsedTimer clock;
    clock.start();
    hall = QDBusConnection(QString()); // the last reference: the connection closes
    m_Bus->Disconnect(QStringLiteral("hall"));
    test_support::waitUntil([&] { return Exited(pid); }, 10000);
    const qint64 ms = clock.elapsed();
    EXPECT_TRUE(Exited(pid));
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 4000);
}

} // namespace
