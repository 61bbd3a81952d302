#include "tests/support/faults/CFaultRun.h"

#include "tests/support/faults/CChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace faults {

namespace {

constexpr int kWatcherGraceMs = 5000;

// A number drawn from [first, last] by `seed`.
int draw(uint32_t& seed, int first, int last) {
    seed = seed * 1664525u + 1013904223u;
    return first + static_cast<int>((seed >> 8) % static_cast<uint32_t>(last - first + 1));
}

// The plan of one game: the one-off faults the plan names fall on messages
// of their own for each game.
CFaultPlan planOfGame(const CFaultRunSetup& setup, int game) {
    CFaultPlan plan = setup.plan;
    uint32_t seed = setup.seed * 7919u + static_cast<uint32_t>(game) * 104729u;
    plan.seed = seed;
    for (int* down : {&plan.resetAtDown, &plan.flipAtDown, &plan.blackHoleAtDown})
        if (*down > 0)
            *down = draw(seed, setup.firstDown, setup.lastDown);
    if (plan.flipAtUp > 0)
        plan.flipAtUp = draw(seed, setup.firstUp, setup.lastUp);
    return plan;
}

int countOf(const QString& text, const QString& part) {
    return static_cast<int>(text.count(part));
}

// The most memory the process ever held, from the system's record.
int peakKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// One game at a table of its own, behind a proxy of its own.
class CGame {
public:
    CGame(const CFaultRunSetup& setup, int game, quint16 serverPort)
        : m_proxy(serverPort, planOfGame(setup, game)) {
        m_started.start();
        if (!m_proxy.Listen())
            return;
        const QString desk = QString::number(1 + game);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(m_proxy.Port());
        const QString seed = QString::number(setup.seed + static_cast<uint32_t>(game));
        // The command line of bot k of this game, with `tail` after its
        // server, desk and id.
        const auto bot = [&](int k, const QString& tail) {
            const QString line = QStringLiteral("--server %1 --desk %2 --id %3 ")
                                     .arg(address, desk)
                                     .arg(1000 + 3 * game + k) +
                                 tail;
            return std::make_unique<CChildProcess>(setup.botBin, line.split(u' '));
        };
        m_watcher = bot(2, QStringLiteral("--seat 0 --watch"));
        m_strong = bot(0, QStringLiteral("--seat 0 --games 1 --seed %1 --level %2")
                              .arg(seed)
                              .arg(setup.strongLevel));
        m_weak = bot(1, QStringLiteral("--seat 1 --games 1 --seed %1 --level %2")
                            .arg(seed)
                            .arg(setup.weakLevel));
    }

    std::vector<const CChildProcess*> Bots() const {
        return {m_strong.get(), m_weak.get(), m_watcher.get()};
    }
    // Both players have left, and the watcher heard the table end (or, when
    // his connection was down at the end, had a few seconds to).
    bool Finished() {
        if (!m_strong || !m_weak || !m_strong->finished() || !m_weak->finished())
            return false;
        if (!m_playersGone.isValid())
            m_playersGone.start();
        return m_watcher->finished() || m_playersGone.elapsed() > kWatcherGraceMs;
    }
    qint64 Elapsed() const { return m_started.elapsed(); }
    void Stop() {
        for (const auto* b : {&m_strong, &m_weak, &m_watcher})
            if (*b && !(*b)->finished())
                (*b)->kill();
    }
    const CChildProcess& Strong() const { return *m_strong; }
    const CFaultProxy& Proxy() const { return m_proxy; }

private:
    CFaultProxy m_proxy;
    QElapsedTimer m_started;
    QElapsedTimer m_playersGone;
    std::unique_ptr<CChildProcess> m_watcher;
    std::unique_ptr<CChildProcess> m_strong;
    std::unique_ptr<CChildProcess> m_weak;
};

// What one game's bots showed.
void addUp(const CGame& game, bool stalled, CFaultRunFigures& f) {
    ++f.games;
    f.stalls += stalled ? 1 : 0;
    f.injected += game.Proxy().Injected().Total();
    f.strongWins += game.Strong().count("game-over winner=0");
    bool trouble = stalled;
    for (const CChildProcess* bot : game.Bots()) {
        if (!bot)
            continue;
        const int mismatches = countOf(bot->out(), QStringLiteral("identical=0"));
        f.replayMismatches += mismatches;
        f.shotsCompared += countOf(bot->out(), QStringLiteral("identical="));
        const bool crashed = !stalled && bot->failed();
        f.crashes += crashed ? 1 : 0;
        trouble = trouble || crashed || mismatches > 0;
    }
    if (trouble)
        for (const CChildProcess* bot : game.Bots())
            if (bot)
                f.trouble += bot->out() + bot->err() + QLatin1Char('\n');
}

} // namespace

CFaultRunFigures RunFaultGames(const CFaultRunSetup& setup) {
    CFaultRunFigures f;
    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("server.json"));
    {
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly))
            return f;
        config.write(QStringLiteral(R"({"seed": %1, "maxShotsPerGame": %2})")
                         .arg(setup.seed)
                         .arg(setup.maxShotsPerGame)
                         .toUtf8());
    }
    CChildProcess server(setup.serverBin, {QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--config"), configPath});
    if (!server.started())
        return f;
    const QRegularExpression listening(QStringLiteral("listening [\\d.]+:(\\d+)"));
    QDeadlineTimer up(10000);
    while (!listening.match(server.out()).hasMatch() && !server.finished() && !up.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const auto port = listening.match(server.out());
    if (!port.hasMatch()) {
        f.trouble = server.err();
        return f;
    }
    const auto serverPort = static_cast<quint16>(port.captured(1).toUInt());

    std::vector<std::unique_ptr<CGame>> running;
    int next = 0;
    while (next < setup.games || !running.empty()) {
        while (static_cast<int>(running.size()) < std::max(1, setup.parallel) && next < setup.games)
            running.push_back(std::make_unique<CGame>(setup, next++, serverPort));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        std::erase_if(running, [&](const std::unique_ptr<CGame>& game) {
            const bool stalled = !game->Finished() && game->Elapsed() > setup.gameDeadlineMs;
            if (!game->Finished() && !stalled)
                return false;
            game->Stop();
            addUp(*game, stalled, f);
            return true;
        });
    }

    f.serverPeakKiB = peakKiB(server.pid());
    server.terminate();
    QDeadlineTimer down(10000);
    while (!server.finished() && !down.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    f.crashes += server.failed() ? 1 : 0;
    const QString& log = server.err();
    const QRegularExpression totals(
        QStringLiteral("(\\d+) games, (\\d+) shots judged, (\\d+) reports differed"));
    const auto t = totals.match(log);
    if (t.hasMatch()) {
        f.finished = t.captured(1).toInt();
        f.shotsJudged = t.captured(2).toInt();
        f.reportsDiffering = t.captured(3).toInt();
    } else {
        f.trouble += log;
    }
    f.reconnects = countOf(log, QStringLiteral(" logs in to desk ")) - 3 * f.games;
    f.fouls = countOf(log, QStringLiteral(": foul ("));
    f.opponentBallFouls = countOf(log, QStringLiteral("foul (opponent's ball pocketed)"));
    if (f.reportsDiffering > 0 || f.stalls > 0)
        f.trouble += log;
    return f;
}

} // namespace faults
