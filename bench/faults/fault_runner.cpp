// fault-runner: plays N games of a billiards-server, a strong and a weaker
// billiards-bot and a watching one through each fault of the fault proxy
// and prints what they showed, one row per fault:
//
//   fault-runner [--games N] [--slow-games N] [--parallel P] [--only A,B] [--seed S]
//                [--logs DIR] [--programs 1] [--shots N]
//
// --slow-games is the number for slicing and the slow link (default twice
// --games); --parallel plays that many games (tables) at once; --logs keeps
// the server's log of each fault as DIR/<fault>.log. --programs 1 puts two
// Billiards programs on autopilot in the players' seats (through the hall,
// each on a bus of its own, on $DISPLAY); --shots ends each game after that
// many shots (default 200, a guard: the black decides nearly all).

#include "tests/support/faults/CFaultRun.h"
#include "tests/support/faults/StandardFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

struct Options {
    int games = 10;
    int slowGames = -1;
    int parallel = 1;
    uint32_t seed = 1;
    QStringList only;
    QString logs;
    bool programs = false;
    int shots = 200;
};

bool parse(const QStringList& args, Options& o) {
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--games"))
            o.games = value.toInt();
        else if (key == QLatin1String("--slow-games"))
            o.slowGames = value.toInt();
        else if (key == QLatin1String("--parallel"))
            o.parallel = value.toInt();
        else if (key == QLatin1String("--seed"))
            o.seed = value.toUInt();
        else if (key == QLatin1String("--logs"))
            o.logs = value;
        else if (key == QLatin1String("--programs"))
            o.programs = value == QLatin1String("1");
        else if (key == QLatin1String("--shots"))
            o.shots = value.toInt();
        else if (key == QLatin1String("--only"))
            o.only = value.split(QLatin1Char(','));
        else
            return false;
    }
    return args.size() % 2 == 0 && o.games > 0 && o.parallel > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    Options o;
    if (!parse(args, o)) {
        std::fputs("usage: fault-runner [--games N] [--slow-games N] [--parallel P] "
                   "[--only A,B] [--seed S] [--logs DIR]\n"
                   "                    [--programs 1] [--shots N]\n",
                   stderr);
        return 2;
    }
    if (o.slowGames < 0)
        o.slowGames = 2 * o.games;

    std::printf("%-16s %5s %8s %10s %6s %8s %10s %12s %7s %10s %10s %8s %7s %7s %8s\n", "fault",
                "games", "finished", "reconnects", "stalls", "reports", "replays", "fouls(opp.)",
                "crashes", "server MiB", "strong won", "injected", "minutes", "desyncs",
                "give-ups");
    std::printf("%-16s %5s %8s %10s %6s %8s %10s %12s %7s %10s %10s %8s %7s %7s %8s\n", "", "", "",
                "", "", "differ", "differ", "", "", "(peak)", "", "", "", "", "(wrong)");
    int bad = 0;
    for (const faults::CFaultPlan& plan : faults::StandardFaults()) {
        if (!o.only.isEmpty() && !o.only.contains(plan.name))
            continue;
        faults::CFaultRunSetup setup;
        setup.serverBin = QStringLiteral(SERVER_BIN);
        setup.botBin = QStringLiteral(BOT_BIN);
        setup.plan = plan;
        setup.games = plan.slice || plan.bytesPerSecond > 0 ? o.slowGames : o.games;
        setup.parallel = o.parallel;
        setup.seed = o.seed;
        setup.maxShotsPerGame = o.shots;
        setup.gameDeadlineMs = 300000 + faults::FaultWaitMs(plan);
        if (o.programs)
            setup.programs =
                faults::CProgramSeats{QStringLiteral(BILLIARDS_PROGRAM), QStringLiteral(HALL_BIN),
                                      QStringLiteral(RESOURCE_DIR)};
        QElapsedTimer took;
        took.start();
        const faults::CFaultRunFigures f = faults::RunFaultGames(setup);
        std::printf("%-16s %5d %8d %10d %6d %8d %10d %7d(%3d) %7d %10.1f %7d/%-2d %8d %7.1f %7d "
                    "%4d(%2d)\n",
                    qPrintable(plan.name), f.games, f.finished, f.reconnects, f.stalls,
                    f.reportsDiffering, f.replayMismatches, f.fouls, f.opponentBallFouls, f.crashes,
                    f.serverPeakKiB / 1024.0, f.strongWins, f.games, f.injected,
                    static_cast<double>(took.elapsed()) / 60000.0, f.desyncs, f.giveUps,
                    f.giveUpTextsWrong);
        std::fflush(stdout);
        if (!o.logs.isEmpty()) {
            QFile log(QDir(o.logs).filePath(plan.name + QStringLiteral(".log")));
            if (log.open(QIODevice::WriteOnly))
                log.write(f.serverLog.toUtf8());
        }
        if (f.reportsDiffering || f.replayMismatches || f.stalls || f.crashes || f.desyncs ||
            f.giveUpTextsWrong || f.finished != f.games) {
            ++bad;
            std::fprintf(stderr, "--- %s ---\n%s\n", qPrintable(plan.name),
                         qPrintable(f.trouble.right(20000)));
        }
    }
    return bad == 0 ? 0 : 1;
}
