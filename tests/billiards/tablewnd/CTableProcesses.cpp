/*
 * Runs the server, hall-started programs and bots as real processes and reads back what they
 * write. SetUp writes a server config into the fixture's temporary folder, starts the server on
 * port 0 and learns the real port from its first stdout line. StartPlayer, StartReview and
 * StartBot point every client at that port, so they need SetUp to have run. ServerLog gathers the
 * server's stderr into lines stamped with the time they were read, and ServerLine,
 * ShotsJudgedSince and KillAndBringBack poll it, while the trace helpers parse each program's
 * trace lines. TearDown prints everything on failure, then stops bots, players and the server in
 * that order.
 */
#include "tests/billiards/tablewnd/CTableProcesses.h"

#include "billiards/tablewnd/CTableTrace.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <iostream>

namespace billiards::tablewnd::testing {

using test_support::waitUntil;

void CTableProcesses::SetUp() {
    // TearDown still runs after a skip; with no players, no bots and no server started it only
    // checks the server's state.
    if (!test_support::CPrivateDisplay::Installed())
        GTEST_SKIP() << "needs Xvfb for a display of its own";
    m_Display.emplace();
    ASSERT_TRUE(m_Display->IsRunning()) << m_Display->Failure().toStdString();
    // A player who drops is given up quickly, so that a test sees the end;
    // a test that brings him back sets a longer wait.
    QFile config(m_Dir.filePath(QStringLiteral("server.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Fields a fixture sets in its constructor reach the server only here; with the defaults this
    // writes {"reconnectGraceMs": 3000, "maxShotsPerGame": 0}.
    config.write(QByteArray("{\"reconnectGraceMs\": ") + QByteArray::number(m_nReconnectGraceMs) +
                 ", \"maxShotsPerGame\": " + QByteArray::number(m_nMaxShotsPerGame) + "}");
    config.close();
    // Port 0 lets the server take a free port, which it reports on stdout.
    QStringList serverArgs{QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--config"), config.fileName()};
    if (!m_sRecordsDir.isEmpty())
        serverArgs << QStringLiteral("--records") << m_sRecordsDir;
    m_Server.start(QStringLiteral(SERVER_BIN), serverArgs);
    ASSERT_TRUE(m_Server.waitForStarted(5000));
    QString out;
    // Output may arrive in pieces, so it is gathered until a whole first line is there, for up to
    // 10 seconds.
    ASSERT_TRUE(waitUntil(
        [&] {
            out += QString::fromUtf8(m_Server.readAllStandardOutput());
            return out.contains(QLatin1Char('\n'));
        },
        10000));
    // The port is whatever follows the last colon of the first line: a line ending in ":40123"
    // gives 40123, and one without a number gives 0, which fails the assertion with the line
    // printed.
    const QString listening = out.section(QLatin1Char('\n'), 0, 0).trimmed();
    m_nPort = quint16(listening.section(QLatin1Char(':'), -1).toUInt());
    ASSERT_NE(m_nPort, 0) << listening.toStdString();
}

void CTableProcesses::TearDown() {
    // A failure names one trace at most: the whole story is needed to see
    // why, the server's side and every program's.
    if (HasFailure()) {
        std::cerr << "--- server log\n";
        for (const LogLine& line : ServerLog())
            std::cerr << line.at << ' ' << line.text.toStdString() << '\n';
        for (std::size_t i = 0; i < m_Players.size(); ++i)
            std::cerr << "--- program " << i << " trace\n"
                      << Trace(*m_Players[i]).join(u'\n').toStdString() << "\n--- its hall\n"
                      << m_Players[i]->Hall().readAll().toStdString()
                      << "--- its bus and its program's standard error\n"
                      << m_Players[i]->Output().toStdString() << '\n'
                      << ThreadDump(*m_Players[i]);
    }
    // Bots go first and are killed after 3 seconds if they do not finish, then players are
    // stopped, and the server comes last.
    for (auto& bot : m_Bots) {
        bot->terminate();
        if (!bot->waitForFinished(3000))
            bot->kill();
    }
    for (auto& p : m_Players)
        p->Stop();
    // The server may never have started if SetUp skipped or failed early.
    if (m_Server.state() != QProcess::NotRunning) {
        m_Server.terminate();
        if (!m_Server.waitForFinished(5000))
            m_Server.kill();
    }
}

std::string CTableProcesses::ThreadDump(Player& player) {
    // A program that went silent shows where each of its threads waits.
    const qint64 pid = ProgramPid(player);
    // ProgramPid gives 0 when no program runs.
    if (pid <= 0)
        return "--- its program is not on the bus\n";
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    // Without gdb nothing is printed for this program.
    if (gdb.isEmpty())
        return {};
    QProcess dump;
    // gdb's own errors are merged in so they show in the dump too.
    dump.setProcessChannelMode(QProcess::MergedChannels);
    dump.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                     QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    // After 60 seconds gdb is killed and whatever it printed by then is returned.
    if (!dump.waitForFinished(60000))
        dump.kill();
    return "--- its program's threads (pid " + std::to_string(pid) + ")\n" +
           dump.readAll().toStdString() + '\n';
}

// The accessibility-bus flag and m_onPlayerBus are read at this call, so a case sets them first;
// the player is owned by m_Players and the returned reference stays valid as the vector grows,
// because only the unique_ptr moves.
CTableProcesses::Player& CTableProcesses::StartPlayer(uint32_t id, int seat, uint32_t other,
                                                      Role role, const QStringList& env) {
    test_support::CHallProgramSetup setup;
    setup.program = QStringLiteral(BILLIARDS_PROGRAM);
    setup.hall = QStringLiteral(HALL_BIN);
    setup.resourceDir = QStringLiteral(RESOURCE_DIR);
    setup.server = QStringLiteral("127.0.0.1:%1").arg(m_nPort);
    setup.me = id;
    setup.other = other;
    setup.seat = seat;
    // Role::Player leaves both flags false.
    setup.watch = role == Role::Watcher;
    setup.autopilot = role == Role::Autopilot;
    setup.env = env;
    setup.accessibilityBus = m_bAccessibilityBus;
    setup.onBus = m_onPlayerBus;
    m_Players.push_back(std::make_unique<Player>(setup));
    EXPECT_TRUE(m_Players.back()->Started());
    return *m_Players.back();
}

CTableProcesses::Player* CTableProcesses::KillAndBringBack(Player& player, uint32_t id, int seat,
                                                           uint32_t other) {
    // The old program is killed, the server must log a drop, a new program for the same person and
    // seat starts on autopilot, and both the server's "is back" line and a matching recv line in
    // the new trace must appear.
    const qint64 pid = ProgramPid(player);
    EXPECT_GT(pid, 0);
    // A missing pid was already recorded by EXPECT_GT; either way nothing further is tried.
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return nullptr;
    // ServerLine searches the whole log from its start, so any drop line logged so far satisfies
    // this.
    if (!waitUntil([&] { return ServerLine(QStringLiteral(" dropped (")).has_value(); }, 10000)) {
        ADD_FAILURE() << "the server did not see the program go";
        return nullptr;
    }
    Player& again = StartPlayer(id, seat, other, Role::Autopilot);
    static const QRegularExpression recovery(QStringLiteral(" recv 64[1-6]$"));
    // The trace is waited on only once the server has taken him back; the killed player stays in
    // m_Players, so TearDown stops it too.
    if (!waitUntil([&] { return ServerLine(QStringLiteral(" is back (")).has_value(); }, 60000) ||
        !waitUntil([&] { return !Trace(again).filter(recovery).isEmpty(); }, 10000)) {
        ADD_FAILURE() << "not brought back:\n" << Trace(again).join(u'\n').toStdString();
        return nullptr;
    }
    return &again;
}

// Ids 1 and 2 are fixed, and neither the accessibility bus nor m_onPlayerBus is passed on.
CTableProcesses::Player& CTableProcesses::StartReview(const QString& record) {
    test_support::CHallProgramSetup setup;
    setup.program = QStringLiteral(BILLIARDS_PROGRAM);
    setup.hall = QStringLiteral(HALL_BIN);
    setup.resourceDir = QStringLiteral(RESOURCE_DIR);
    setup.server = QStringLiteral("127.0.0.1:%1").arg(m_nPort);
    setup.me = 1;
    setup.other = 2;
    setup.review = record;
    m_Players.push_back(std::make_unique<Player>(setup));
    EXPECT_TRUE(m_Players.back()->Started());
    return *m_Players.back();
}

// The desk is always 0; games of 0 or less adds no --games, so the bot stays until the table ends.
QProcess& CTableProcesses::StartBot(uint32_t id, int seat, int games) {
    auto bot = std::make_unique<QProcess>();
    // The bot's stderr goes straight to the test's stderr.
    bot->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(m_nPort),
                     QStringLiteral("--id"),     QString::number(id),
                     QStringLiteral("--desk"),   QStringLiteral("0"),
                     QStringLiteral("--seat"),   QString::number(seat)};
    if (games > 0)
        args << QStringLiteral("--games") << QString::number(games);
    bot->start(QStringLiteral(BOT_BIN), args);
    EXPECT_TRUE(bot->waitForStarted(5000));
    m_Bots.push_back(std::move(bot));
    return *m_Bots.back();
}

// A line counts when it holds " break: " or " shot N: " and, for seat 1, also "seat 1 ("; "seat 10
// (" does not match that. A from past the end gives 0.
int CTableProcesses::ShotsJudgedSince(std::size_t from, int seat) {
    static const QRegularExpression judged(QStringLiteral(" (break|shot \\d+): "));
    const QString shooter = QStringLiteral("seat %1 (").arg(seat);
    const std::vector<LogLine>& log = ServerLog();
    int n = 0;
    for (std::size_t i = from; i < log.size(); ++i)
        n += log[i].text.contains(judged) && (seat < 0 || log[i].text.contains(shooter)) ? 1 : 0;
    return n;
}

const std::vector<CTableProcesses::LogLine>& CTableProcesses::ServerLog() {
    // Only whole lines move into m_ServerLog; a partial line waits in m_sServerPending for the
    // next call. Every line read in one call gets the same time stamp.
    m_sServerPending += QString::fromUtf8(m_Server.readAllStandardError());
    const qint64 now = CTableTrace::Now();
    qsizetype end;
    while ((end = m_sServerPending.indexOf(QLatin1Char('\n'))) >= 0) {
        m_ServerLog.push_back({now, m_sServerPending.left(end)});
        m_sServerPending.remove(0, end + 1);
    }
    return m_ServerLog;
}

// Returns the earliest matching line of the whole log.
std::optional<CTableProcesses::LogLine> CTableProcesses::ServerLine(const QString& containing) {
    for (const LogLine& line : ServerLog())
        if (line.text.contains(containing))
            return line;
    return std::nullopt;
}

QStringList CTableProcesses::Trace(const Player& player) {
    return player.Trace();
}

// A trace line is "<time> <rest>": for "1234 desk shown", the line "desk shown" gives 1234. The
// first exact match wins.
std::optional<qint64> CTableProcesses::TraceTime(const Player& player, const QString& line) {
    for (const QString& l : Trace(player))
        if (l.section(QLatin1Char(' '), 1) == line)
            return l.section(QLatin1Char(' '), 0, 0).toLongLong();
    return std::nullopt;
}

std::optional<QRect> CTableProcesses::DeskPlace(const Player& player) {
    return TracedRect(player, QStringLiteral("desk"));
}

// A later matching line replaces an earlier one, so this is the last place traced; lines without
// exactly six fields are skipped.
std::optional<QRect> CTableProcesses::TracedRect(const Player& player, const QString& name) {
    std::optional<QRect> place;
    for (const QString& l : Trace(player)) {
        const QStringList f = l.split(QLatin1Char(' '));
        if (f.size() == 6 && f[1] == name)
            place = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
    }
    return place;
}

qint64 CTableProcesses::ProgramPid(Player& player) {
    return player.ProgramPid();
}

namespace {

// False when xdotool is not on the PATH or exits with anything but 0, including failing to start.
bool runXdotool(const QStringList& args) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    return !xdotool.isEmpty() && QProcess::execute(xdotool, args) == 0;
}

} // namespace

bool CTableProcesses::ClickAt(QPoint at) {
    return runXdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Only the first "trace PID" line is used; "%@" makes windowraise act on every window the search
// found. With no such line nothing is raised.
void CTableProcesses::RaiseWindowsOf(const Player& player) {
    // The trace opens with "trace PID", the program's own process id.
    for (const QString& l : Trace(player)) {
        const QStringList f = l.split(QLatin1Char(' '));
        if (f.size() == 3 && f[1] == QLatin1String("trace")) {
            runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), f[2], QStringLiteral("windowraise"),
                        QStringLiteral("%@")});
            return;
        }
    }
}

bool CTableProcesses::TypeChatLine(const Player& player, const QString& text,
                                   const QRegularExpression& shown) {
    // The whole trace is searched, so a matching line from an earlier attempt also counts.
    const auto seen = [&] { return !Trace(player).filter(shown).isEmpty(); };
    // At most four attempts, each waiting up to 10 seconds for the input's place and 8 for the
    // line to show.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!waitUntil([&] { return TracedRect(player, QStringLiteral("chatinput")).has_value(); },
                       10000))
            return false;
        const QRect input = *TracedRect(player, QStringLiteral("chatinput"));
        // Where two programs' windows overlap, the one mapped last lies on
        // top, and on a busy machine that need not be the one started last:
        // his own window is raised first, so the click and the keys reach it.
        // A window the other program maps at the same moment may take the
        // keyboard half way through a line: every attempt empties the input
        // first, so a retry never sends what an earlier one left behind.
        RaiseWindowsOf(player);
        // A failing xdotool step returns false at once without another attempt; ctrl+a then
        // BackSpace empties the input.
        if (!ClickAt(input.center()) ||
            !runXdotool(
                {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}) ||
            !runXdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}) ||
            !runXdotool({QStringLiteral("key"), QStringLiteral("Return")}))
            return false;
        if (waitUntil(seen, 8000))
            return true;
    }
    return false;
}

void CTableProcesses::Screenshot(const QString& name) {
    // Nothing happens unless TABLE_SHOTS is set; import's exit code is ignored.
    const QString dir = qEnvironmentVariable("TABLE_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       QDir(dir).filePath(name + QStringLiteral(".png"))});
}

} // namespace billiards::tablewnd::testing
