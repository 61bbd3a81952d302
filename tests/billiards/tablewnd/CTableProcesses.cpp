#include "tests/billiards/tablewnd/CTableProcesses.h"

#include "billiards/tablewnd/CTableTrace.h"
#include "tests/tools/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <csignal>

namespace billiards::tablewnd::testing {

using tools::testing::waitUntil;

void CTableProcesses::SetUp() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display (the tests run under Xvfb)";
    // A player who drops is given up quickly, so that a test sees the end;
    // a test that brings him back sets a longer wait.
    QFile config(m_Dir.filePath(QStringLiteral("server.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QByteArray("{\"reconnectGraceMs\": ") + QByteArray::number(m_nReconnectGraceMs) +
                 ", \"maxShotsPerGame\": " + QByteArray::number(m_nMaxShotsPerGame) + "}");
    config.close();
    m_Server.start(QStringLiteral(SERVER_BIN), {QStringLiteral("--port"), QStringLiteral("0"),
                                                QStringLiteral("--config"), config.fileName()});
    ASSERT_TRUE(m_Server.waitForStarted(5000));
    QString out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out += QString::fromUtf8(m_Server.readAllStandardOutput());
            return out.contains(QLatin1Char('\n'));
        },
        10000));
    const QString listening = out.section(QLatin1Char('\n'), 0, 0).trimmed();
    m_nPort = quint16(listening.section(QLatin1Char(':'), -1).toUInt());
    ASSERT_NE(m_nPort, 0) << listening.toStdString();
}

void CTableProcesses::TearDown() {
    for (auto& bot : m_Bots) {
        bot->terminate();
        if (!bot->waitForFinished(3000))
            bot->kill();
    }
    for (auto& p : m_Players) {
        if (p->bus) {
            if (const qint64 pid = ProgramPid(*p); pid > 0)
                ::kill(pid_t(pid), SIGTERM);
        }
        p->hall.terminate();
        if (!p->hall.waitForFinished(5000))
            p->hall.kill();
        p->bus.reset();
    }
    if (m_Server.state() != QProcess::NotRunning) {
        m_Server.terminate();
        if (!m_Server.waitForFinished(5000))
            m_Server.kill();
    }
}

CTableProcesses::Player& CTableProcesses::StartPlayer(uint32_t id, int seat, uint32_t other,
                                                      Role role, const QStringList& more) {
    auto player = std::make_unique<Player>();
    Player& p = *player;
    m_Players.push_back(std::move(player));
    p.trace = p.data.filePath(QStringLiteral("trace.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), p.data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), p.data.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), p.runtime.path());
    env.insert(QLatin1String(CTableTrace::kVariable), p.trace);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The bus starts the program with the bus's environment.
    if (role == Role::Autopilot)
        env.insert(QStringLiteral("BILLIARDS_AUTOPILOT"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("BILLIARDS_AUTOPILOT"));
    for (const QString& setting : more)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(QStringLiteral(BILLIARDS_PROGRAM), {QStringLiteral("-RegServer")});
    EXPECT_TRUE(reg.waitForFinished(10000));
    p.bus.emplace(p.data.path() + QStringLiteral("/dbus-1/services"), env);
    EXPECT_TRUE(p.bus->isRunning());

    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), p.bus->address());
    p.hall.setProcessEnvironment(env);
    p.hall.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(m_nPort),
                     QStringLiteral("--me"),     QString::number(id),
                     QStringLiteral("--other"),  QString::number(other),
                     QStringLiteral("--seat"),   QString::number(seat),
                     QStringLiteral("--res"),    QStringLiteral(RESOURCE_DIR)};
    if (role == Role::Watcher)
        args << QStringLiteral("--watch");
    p.hall.start(QStringLiteral(HALL_BIN), args);
    EXPECT_TRUE(p.hall.waitForStarted(5000));
    return p;
}

QProcess& CTableProcesses::StartBot(uint32_t id, int seat, uint32_t) {
    auto bot = std::make_unique<QProcess>();
    bot->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bot->start(QStringLiteral(BOT_BIN),
               {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(m_nPort),
                QStringLiteral("--id"), QString::number(id), QStringLiteral("--desk"),
                QStringLiteral("0"), QStringLiteral("--seat"), QString::number(seat)});
    EXPECT_TRUE(bot->waitForStarted(5000));
    m_Bots.push_back(std::move(bot));
    return *m_Bots.back();
}

const std::vector<CTableProcesses::LogLine>& CTableProcesses::ServerLog() {
    m_sServerPending += QString::fromUtf8(m_Server.readAllStandardError());
    const qint64 now = CTableTrace::Now();
    qsizetype end;
    while ((end = m_sServerPending.indexOf(QLatin1Char('\n'))) >= 0) {
        m_ServerLog.push_back({now, m_sServerPending.left(end)});
        m_sServerPending.remove(0, end + 1);
    }
    return m_ServerLog;
}

std::optional<CTableProcesses::LogLine> CTableProcesses::ServerLine(const QString& containing) {
    for (const LogLine& line : ServerLog())
        if (line.text.contains(containing))
            return line;
    return std::nullopt;
}

QStringList CTableProcesses::Trace(const Player& player) {
    QFile file(player.trace);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<qint64> CTableProcesses::TraceTime(const Player& player, const QString& line) {
    for (const QString& l : Trace(player))
        if (l.section(QLatin1Char(' '), 1) == line)
            return l.section(QLatin1Char(' '), 0, 0).toLongLong();
    return std::nullopt;
}

std::optional<QRect> CTableProcesses::DeskPlace(const Player& player) {
    std::optional<QRect> place;
    for (const QString& l : Trace(player)) {
        const QStringList f = l.split(QLatin1Char(' '));
        if (f.size() == 6 && f[1] == QLatin1String("desk"))
            place = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
    }
    return place;
}

qint64 CTableProcesses::ProgramPid(Player& player) {
    return player.bus ? player.bus->ownerPid(QStringLiteral("Billiards.StartGame")) : 0;
}

void CTableProcesses::Screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("TABLE_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       QDir(dir).filePath(name + QStringLiteral(".png"))});
}

} // namespace billiards::tablewnd::testing
