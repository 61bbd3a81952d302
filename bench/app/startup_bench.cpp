// app-startup-bench: the program's start as a hall sees it, on a session bus
// of its own. Each round starts the program afresh through the bus (the
// service file written by -RegServer) with the hall's first call, hands it
// a two-person table and ends with ShowWindow; the time is from that first
// call to ShowWindow's return. A last round opens an empty table and reads
// the program's resident memory.
//
//   app-startup-bench [--rounds N]
//
// Without a display the program draws offscreen.

#include "lobby/LobbyRecords.h"
#include "tests/support/billiards/CPrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Copies text into a zeroed GAMESTR and returns its raw bytes; strncpy stops one byte short, so
// the last byte stays zero and longer text is cut.
QByteArray gameStr(const char* text) {
    GAMESTR r{};
    std::strncpy(r.str, text, sizeof r.str - 1);
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// Returns a PERSON as raw bytes for AddPerson, with the same name as username and nickname, desk
// 1, status 3 and the caller's seat (0 and 1 in the rounds).
QByteArray person(uint32_t id, const char* name, int16_t seat) {
    PERSON p{};
    p.id = id;
    std::strncpy(p.username, name, sizeof p.username - 1);
    std::strncpy(p.nickname, name, sizeof p.nickname - 1);
    p.seatno = seat;
    p.deskno = 1;
    p.status = 3;
    return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
}

// Casting to short makes D-Bus send the value as a 16-bit integer.
QVariant n(int v) {
    return QVariant::fromValue(static_cast<short>(v));
}

// Blocks up to 30 seconds for the reply; an error or a timeout is printed with the method name and
// gives false.
bool call(QDBusConnection& hall, const char* method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("Billiards.StartGame"), QStringLiteral("/StartGame"),
        QStringLiteral("Billiards.IStartGame"), QLatin1String(method));
    m.setArguments(args);
    const QDBusMessage r = hall.call(m, QDBus::Block, 30000);
    if (r.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "%s: %s\n", method, qPrintable(r.errorMessage()));
        return false;
    }
    return true;
}

// Returns the text after the "VmRSS:" label as the kernel writes it, or "?" when the file cannot
// be opened or has no such line.
QString vmRss(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("?");
}

// Polls every 10 ms, at most 500 times (about 5 seconds), and returns without notice if the
// process is still there.
void waitForExit(qint64 pid) {
    for (int i = 0; i < 500 && QFile::exists(QStringLiteral("/proc/%1/exe").arg(pid)); ++i)
        QThread::msleep(10);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 10;
    const QStringList args = app.arguments();
    // i > 0 skips the program name; a missing number or one below 1 gives one round, so "--rounds
    // 0" gives 1.
    if (const auto i = args.indexOf(QStringLiteral("--rounds")); i > 0 && i + 1 < args.size())
        rounds = std::max(1, args[i + 1].toInt());

    // A temporary XDG_DATA_HOME gives -RegServer a fresh place to write its service file, which
    // the private bus then reads from data/dbus-1/services; removing DBUS_SESSION_BUS_ADDRESS
    // keeps the child processes off the user's own session bus.
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(QStringLiteral(BILLIARDS_PROGRAM), {QStringLiteral("-RegServer")});
    if (!reg.waitForFinished(20000) || reg.exitCode() != 0) {
        std::fprintf(stderr, "cannot register the program\n");
        return 1;
    }
    // The bus needs the registration above to have finished, since it reads the service file from
    // that directory.
    test_support::CPrivateBus bus(data.path() + QStringLiteral("/dbus-1/services"), env);
    if (!bus.IsRunning()) {
        std::fprintf(stderr, "cannot start dbus-daemon\n");
        return 1;
    }

    std::vector<double> ms;
    QString rss;
    // Runs rounds + 1 times: rounds 0 to rounds - 1 are timed, and the last one only reads memory.
    // For example, --rounds 10 gives 11 starts and 10 times.
    for (int round = 0; round <= rounds; ++round) {
        const bool emptyTable = round == rounds;
        const QString name = QStringLiteral("hall-%1").arg(round);
        qint64 pid = 0;
        {
            QDBusConnection hall = bus.Connect(name);
            QElapsedTimer clock;
            clock.start();
            bool ok = call(hall, "SetSeatNum", {n(2)});
            if (!emptyTable) {
                ok = ok && call(hall, "AddPerson", {person(11, "ann", 0)}) &&
                     call(hall, "AddPerson", {person(12, "bob", 1)}) &&
                     call(hall, "SetMe", {gameStr("ann")}) &&
                     call(hall, "SetGameSockIp", {gameStr("127.0.0.1"), n(7100)}) &&
                     call(hall, "SetSubType", {n(0), n(0), n(1), n(0)}) &&
                     call(hall, "SetWatchStyle", {n(0)}) &&
                     call(hall, "AddRoomInfo1", {n(1), n(0), n(3)});
            }
            ok = ok && call(hall, "ShowWindow");
            // The time is taken before the result is checked, converting nanoseconds to
            // milliseconds.
            const double elapsed = double(clock.nsecsElapsed()) / 1e6;
            // Any failed call ends the run with exit code 1 and prints no summary.
            if (!ok)
                return 1;
            // The pid of the bus name's owner serves both the memory reading and waitForExit.
            pid = bus.OwnerPid(QStringLiteral("Billiards.StartGame"));
            if (emptyTable) {
                QThread::msleep(500); // let the frame settle
                rss = vmRss(pid);
            } else {
                ms.push_back(elapsed);
            }
        }
        bus.Disconnect(name); // the hall leaves: the program ends a second later
        // Waiting here means the next round's first call starts a new process instead of reaching
        // the one that is still exiting.
        waitForExit(pid);
    }
    // After sorting, front, middle and back give min, median and max; with an even count,
    // ms[size/2] is the upper middle, so 10 times give the 6th smallest.
    std::sort(ms.begin(), ms.end());
    std::printf("first call to ShowWindow returned, %d rounds (each a fresh start):\n", rounds);
    std::printf("  min %.1f ms  median %.1f ms  max %.1f ms\n", ms.front(), ms[ms.size() / 2],
                ms.back());
    std::printf("resident memory with an open empty table: %s\n", qPrintable(rss));
    return 0;
}
