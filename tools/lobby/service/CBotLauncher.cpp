/*
 * Starts one child process per bot, keyed by its grant, and passes it the server address, id,
 * desk, seat and level as arguments. Its merged output is copied into the log line by line, each
 * line tagged with the bot. A process leaves the map only once it has finished, and then on a
 * zero-delay timer. Stop only sends TERM and arms a later kill, while the destructor ends and
 * waits for every process that remains.
 */
#include "tools/lobby/service/CBotLauncher.h"

#include "tools/lobby/service/LobbyLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

namespace lobby {

namespace {
// A bot that ignores its TERM is killed after this.
constexpr int kStopGraceMs = 3000;
} // namespace

CBotLauncher::CBotLauncher(QString program) : m_program(std::move(program)) {}

CBotLauncher::~CBotLauncher() {
    // Signals are cut first, so no finished handler can log or queue an erase while the launcher
    // is being destroyed. Each process gets the grace time after TERM, and again after kill.
    for (auto& [grant, process] : m_bots) {
        process->disconnect();
        process->terminate();
        if (!process->waitForFinished(kStopGraceMs))
            process->kill();
        process->waitForFinished(kStopGraceMs);
    }
}

QString CBotLauncher::DefaultProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("billiards-bot"));
}

bool CBotLauncher::Start(const CBotStart& bot) {
    auto process = std::make_unique<QProcess>();
    QProcess* p = process.get();
    const QString tag =
        QStringLiteral("bot %1 desk %2 seat %3: ").arg(bot.id).arg(bot.desk).arg(bot.seat);
    // Merging stderr into stdout lets the one readyRead handler log both; only whole lines are
    // logged here, and any unfinished tail is logged on exit.
    p->setProcessChannelMode(QProcess::MergedChannels);
    connect(p, &QProcess::readyRead, this, [p, tag] {
        while (p->canReadLine())
            LogLine(tag + QString::fromUtf8(p->readLine()).trimmed());
    });
    const QByteArray grant = bot.grant;
    connect(p, &QProcess::finished, this, [this, p, tag, grant](int code) {
        const QByteArray rest = p->readAll();
        if (!rest.isEmpty())
            LogLine(tag + QString::fromUtf8(rest).trimmed());
        LogLine(tag + QStringLiteral("exited with %1").arg(code));
        // The erase runs on a later turn of the event loop, because destroying the QProcess inside
        // its own finished signal would free the object that is still emitting it.
        QTimer::singleShot(0, this, [this, grant] { m_bots.erase(grant); });
    });
    p->start(m_program,
             {QStringLiteral("--server"), QStringLiteral("%1:%2").arg(bot.host).arg(bot.port),
              QStringLiteral("--id"), QString::number(bot.id), QStringLiteral("--desk"),
              QString::number(bot.desk), QStringLiteral("--seat"), QString::number(bot.seat),
              QStringLiteral("--level"), QString::number(bot.level)});
    if (!p->waitForStarted()) {
        LogLine(tag + QStringLiteral("cannot start %1: %2").arg(m_program, p->errorString()));
        return false;
    }
    LogLine(tag +
            QStringLiteral("started, level %1, grant %2").arg(bot.level).arg(GrantPrefix(grant)));
    m_bots[grant] = std::move(process);
    return true;
}

void CBotLauncher::Stop(const QByteArray& grant) {
    const auto it = m_bots.find(grant);
    if (it == m_bots.end())
        return;
    // The process may finish and be erased before the timer fires; the guarded pointer then reads
    // null and the kill is skipped.
    QPointer<QProcess> p = it->second.get();
    p->terminate();
    QTimer::singleShot(kStopGraceMs, this, [p] {
        if (p && p->state() != QProcess::NotRunning)
            p->kill();
    });
}

} // namespace lobby
