#include "billiards/app/ProgramMain.h"

#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CServerLifetime.h"
#include "billiards/app/CStartGame.h"
#include "billiards/app/CStartGameAdaptor.h"
#include "billiards/app/CommandLine.h"
#include "billiards/app/ServiceRegistration.h"
#include "billiards/app/StartMarks.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "platform/display/DisplayCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLockFile>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace billiards {

namespace {

void complain(const QString& text) {
    std::fputs((QStringLiteral("Billiards: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The per-user lock a person's launch takes, where the desktop keeps such
// things.
QString plainLaunchLockPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/billiard.lock");
    return QStringLiteral("/tmp/billiard-%1.lock").arg(getuid());
}

void reRegister() {
    // A failed registration leaves the last one in place; the program still
    // serves the hall that started it.
    if (!registerService(QCoreApplication::applicationFilePath()))
        complain(QStringLiteral("cannot write %1").arg(serviceFilePath()));
}

int serveHall(int argc, char** argv) {
    markStart(QStringLiteral("main"));
    QApplication qtApp(argc, argv);
    markStart(QStringLiteral("application"));
    reRegister();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        complain(QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
        return kExitNoBus;
    }
    CPlaytableApp app;
    app.SetTableWindowFactory(&tablewnd::openTableWindow);
    CStartGame startGame(app);
    new CStartGameAdaptor(&startGame); // owned by startGame
    // The object is in place before the name is claimed: the bus hands the
    // call that started the program on as soon as the name is ours.
    if (!bus.registerObject(QLatin1String(kStartGamePath), &startGame,
                            QDBusConnection::ExportAdaptors)) {
        complain(QStringLiteral("cannot serve %1").arg(QLatin1String(kStartGamePath)));
        return kExitNoBus;
    }
    const auto claimed = bus.interface()->registerService(
        QLatin1String(kStartGameService), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceRegistered) {
        complain(QStringLiteral("%1 is already served by another process; this one leaves "
                                "its table to it and exits")
                     .arg(QLatin1String(kStartGameService)));
        return kExitNameTaken;
    }
    markStart(QStringLiteral("bus"));
    CServerLifetime lifetime(bus);
    startGame.SetCallerObserver([&](const QString& caller) { lifetime.NoteCaller(caller); });
    QObject::connect(&lifetime, &CServerLifetime::QuitRequested, &qtApp, [&app] {
        // The hall has gone: nobody is left to answer the table's question
        // whether to leave a running game, so the windows close unasked.
        app.m_bClosing = 1;
        QCoreApplication::quit();
    });
    return qtApp.exec();
}

} // namespace

int runBilliards(int argc, char** argv) {
    const StartMode mode = parseStartMode(argumentsOf(argc, argv));
    if (mode == StartMode::Help) {
        std::fputs(startHelp(serviceFilePath()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (mode == StartMode::Serve) {
        // Without a display the GUI application object aborts the process;
        // the hall's log gets one line instead.
        const std::string missing = platform::missingDisplay(argc, argv);
        if (!missing.empty()) {
            complain(QString::fromStdString(missing));
            return kExitNoDisplay;
        }
        return serveHall(argc, argv);
    }
    // The other starts only change the registration: no display needed.
    QCoreApplication qtApp(argc, argv);
    switch (mode) {
    case StartMode::Unregister:
        if (!unregisterService())
            complain(QStringLiteral("cannot remove %1").arg(serviceFilePath()));
        return 0;
    case StartMode::Register:
        reRegister();
        return 0;
    default: {
        reRegister();
        // A person started the program: nothing to show without a hall.
        QLockFile lock(plainLaunchLockPath());
        lock.tryLock(0);
        return 0;
    }
    }
}

} // namespace billiards
