// billiards-hall-window: the hall a player opens first. See
// HallWindowUsage() or --help.

#include "tools/hall/CHallOptions.h"
#include "tools/hallwindow/app/CHallTrace.h"
#include "tools/hallwindow/app/HallWindowOptions.h"
#include "tools/hallwindow/core/CHallDirector.h"
#include "tools/hallwindow/core/CHallTableLauncher.h"
#include "tools/hallwindow/core/CLibSecretStore.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/ui/CHallWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    // Options first: --help answers without a display.
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    hallwindow::CHallWindowOptions options;
    std::string error;
    // A bad command line exits with status 2, printing the error followed by the usage text.
    if (!hallwindow::ParseHallWindowOptions(args, options, error)) {
        std::fprintf(stderr, "billiards-hall-window: %s\n\n%s", error.c_str(),
                     hallwindow::HallWindowUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hallwindow::HallWindowUsage().c_str(), stdout);
        return 0;
    }
    // QApplication is created only after parsing, so errors and --help need no display.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("billiards-hall-window"));
    const auto log = [](const QString& line) {
        std::fprintf(stderr, "billiards-hall-window: %s\n", line.toUtf8().constData());
    };

    const QString binDir = QCoreApplication::applicationDirPath();
    // Only the program and the resource folder are passed on to the table launcher; the rest of
    // tableOptions keeps its defaults.
    hall::CHallOptions tableOptions;
    tableOptions.program = options.program;
    tableOptions.resourceDir = options.resourceDir;
    // With no --res, a binDir of /opt/b/bin gives /opt/b/res.
    const QString resources = options.resourceDir.empty()
                                  ? QDir::cleanPath(QDir(binDir).filePath(QStringLiteral("../res")))
                                  : QString::fromStdString(options.resourceDir);

    hallwindow::CLobbyState state;
    hallwindow::CLibSecretStore secrets(log);
    hallwindow::CHallTableLauncher launcher(QDBusConnection::sessionBus(), tableOptions, binDir,
                                            log);
    hallwindow::CHallDirector director(state, launcher, secrets, {}, log);
    if (!options.lobby.empty())
        director.SetGivenServer(QString::fromStdString(options.lobby), options.tls);
    if (!options.caFile.empty())
        director.SetCaFile(QString::fromStdString(options.caFile));

    hallwindow::CHallWindow window(state, director, resources);
    // The trace is made after the window so it can watch the window's controls; without the
    // variable it does nothing.
    const hallwindow::CHallTrace trace(state, window);
    window.show();
    const int status = QApplication::exec();
    // Signs out after the event loop ends, while the state and launcher still exist.
    director.Shutdown();
    return status;
}
