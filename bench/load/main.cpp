// billiards-load: many headless tables against one table server, from one
// process, and what the server made of them. See README.md beside it.

#include "bench/load/CLoadOptions.h"
#include "bench/load/CLoadRun.h"
#include "bench/load/CLobbyRun.h"
#include "platform/timers/CWindowTimers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Every table holds two or more connections: the soft limit of open files
// is raised as far as the hard one allows (a spawned server inherits it).
void raiseFileLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

const load::CLoadReport& LoadReportOf(const load::CLoadReport& report) {
    return report;
}

const load::CLoadReport& LoadReportOf(const load::CLobbyReport& report) {
    return report.load;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    load::CLoadOptions options;
    QString error;
    if (!load::ParseLoadOptions(app.arguments().mid(1), options, error)) {
        std::fprintf(stderr, "billiards-load: %s\n\n%s", error.toUtf8().constData(),
                     load::LoadUsage().toUtf8().constData());
        return 2;
    }
    if (options.help) {
        std::fputs(load::LoadUsage().toUtf8().constData(), stdout);
        return 0;
    }
    raiseFileLimit();
    // Every connection's keep-alive and watchdogs, and every table's paced
    // strikes, on one deadline queue rather than a Qt timer each.
    platform::CWindowTimers::UseThreadQueue();
    int rc = 1;
    const auto finished = [&](const auto& report) {
        const QByteArray out = options.json
                                   ? QJsonDocument(report.Json()).toJson(QJsonDocument::Compact)
                                   : report.Text().toUtf8();
        std::fputs(out.constData(), stdout);
        if (options.json)
            std::fputs("\n", stdout);
        std::fflush(stdout);
        rc = LoadReportOf(report).verdictOfRun == QLatin1String("ok") ? 0 : 1;
        // The tables' last messages go out before the process ends.
        QTimer::singleShot(300, &app, [] { QCoreApplication::quit(); });
    };
    if (options.LobbyMode()) {
        load::CLobbyRun run(options, finished);
        run.Start();
        app.exec();
        return rc;
    }
    load::CLoadRun run(options, finished);
    run.Start();
    app.exec();
    return rc;
}
