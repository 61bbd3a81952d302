// billiards-hall: the lobby's part in starting a table, from the command
// line. See HallUsage() or --help.

#include "billiards/recordstore/RecordStore.h"
#include "game/gamerecord/GameRecord.h"
#include "platform/settings/UserSettings.h"
#include "tools/hall/CHallOptions.h"
#include "tools/hall/CHallSession.h"
#include "tools/hall/CLobbyClient.h"
#include "tools/hall/CReviewPath.h"
#include "tools/hall/CTableHandOver.h"
#include "tools/hall/HallPassword.h"
#include "tools/hall/HallTable.h"
#include "tools/hall/ServerProbe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

void printLine(FILE* to, const QString& line) {
    std::fprintf(to, "%s\n", line.toUtf8().constData());
    std::fflush(to);
}

// The links to the review file and the hall folder where their paths are too
// long, and their folders: a signal that ends the hall takes them along
// (unlink and rmdir are safe in a handler).
struct LinkToRemove {
    char link[hall::kGameStrSize];
    char dir[hall::kGameStrSize];
};
LinkToRemove g_links[2];

void removeLinks(int signal) {
    for (const LinkToRemove& l : g_links)
        if (l.link[0] != '\0') {
            ::unlink(l.link);
            ::rmdir(l.dir);
        }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeOnSignal(const QString& link) {
    const QByteArray path = QFile::encodeName(link);
    const QByteArray dir = QFile::encodeName(QFileInfo(link).path());
    for (LinkToRemove& l : g_links)
        if (l.link[0] == '\0') {
            std::strncpy(l.link, path.constData(), sizeof l.link - 1);
            std::strncpy(l.dir, dir.constData(), sizeof l.dir - 1);
            break;
        }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, removeLinks);
}

int fail(const std::string& error) {
    std::fprintf(stderr, "billiards-hall: %s\n", error.c_str());
    return 1;
}

// Runs the lobby's steps until it gives a table or refuses one.
bool seatAtLobby(hall::CLobbyClient& lobby, std::string& error) {
    QEventLoop loop;
    QString failure;
    QObject::connect(&lobby, &hall::CLobbyClient::Seated, &loop, &QEventLoop::quit);
    QObject::connect(&lobby, &hall::CLobbyClient::Failed, &loop, [&](const QString& why) {
        failure = why;
        loop.quit();
    });
    if (!lobby.Start(error))
        return false;
    loop.exec();
    error = failure.toStdString();
    return failure.isEmpty();
}

// Signs out and waits until the lobby has closed the connection (the client
// gives it a few seconds).
void signOut(hall::CLobbyClient& lobby) {
    QEventLoop loop;
    QObject::connect(&lobby, &hall::CLobbyClient::Closed, &loop, &QEventLoop::quit);
    if (lobby.SignOut())
        loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    hall::CHallOptions options;
    std::string error;
    if (!hall::ParseHallOptions(args, options, error)) {
        std::fprintf(stderr, "billiards-hall: %s\n\n%s", error.c_str(), hall::HallUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hall::HallUsage().c_str(), stdout);
        return 0;
    }
    if (options.listRecords) {
        for (const QString& record :
             billiards::records::KeptRecords(billiards::records::RecordsFolder()))
            printLine(stdout, record);
        return 0;
    }
    // One line and a status a script can test, rather than the list cut
    // short by a pipe (which ends the hall with SIGPIPE).
    if (options.newestRecord) {
        const QString folder = billiards::records::RecordsFolder();
        const QStringList kept = billiards::records::KeptRecords(folder);
        if (kept.isEmpty())
            return fail("no kept records in " + QFile::encodeName(folder).toStdString());
        printLine(stdout, kept.first());
        return 0;
    }

    // Asked first, before anything else is printed or started.
    QString password;
    if (options.lobby) {
        const hall::CHallLobby& l = *options.lobby;
        if (!(l.passwordFile.empty() ? hall::ReadPasswordFromTerminal(l.user, password, error)
                                     : hall::ReadPasswordFile(l.passwordFile, password, error)))
            return fail(error);
    }

    const auto log = [](const QString& line) {
        printLine(stderr, QStringLiteral("billiards-hall: ") + line);
    };
    // Lives as long as the hall: the program reads its files through it.
    hall::CTableHandOver handOver(
        QDBusConnection::sessionBus(), [](const QString& line) { printLine(stdout, line); }, log);
    if (!handOver.Prepare(options, QCoreApplication::applicationDirPath(), error))
        return fail(error);
    if (!handOver.FolderLink().isEmpty())
        removeOnSignal(handOver.FolderLink());
    hall::CReviewPath reviewPath;
    // A record the program cannot show: it still gets it and names it in its
    // notice, and the hall's status tells the caller.
    std::string unreadable;
    if (options.watch == hall::WatchStyle::Review) {
        const gamerecord::ReadResult read =
            gamerecord::ReadFile(std::filesystem::path(options.reviewFile));
        if (!read.Ok()) {
            unreadable = "cannot show " + options.reviewFile + ": " + read.error;
            log(QString::fromStdString(unreadable));
        }
        if (!reviewPath.Make(QString::fromStdString(options.reviewFile), error))
            return fail(error);
        if (reviewPath.Linked()) {
            removeOnSignal(reviewPath.Path());
            log(QStringLiteral("the review file's path is too long for the program; it "
                               "opens it through %1")
                    .arg(reviewPath.Path()));
        }
        options.reviewFile = reviewPath.Path().toStdString();
    }

    // In lobby mode the lobby's table takes the place of the generated one;
    // the calls are made the same way from either.
    std::unique_ptr<hall::CLobbyClient> lobby;
    std::vector<hall::CPersonRecord> persons;
    if (options.lobby) {
        lobby = std::make_unique<hall::CLobbyClient>(options, password, log);
        password.fill(QLatin1Char('\0'));
        if (!seatAtLobby(*lobby, error))
            return fail(error);
        QObject::connect(lobby.get(), &hall::CLobbyClient::Closed, &app, [&](const QString& why) {
            if (!why.isEmpty())
                log(why + QStringLiteral("; the lobby counts this hall as gone"));
        });
    } else if (!hall::tablePersons(options, persons, error)) {
        return fail(error);
    }
    if (options.sound && !platform::writeSoundSetting(*options.sound ? 1 : 0))
        printLine(stderr, QStringLiteral("billiards-hall: warning: cannot store the sound switch"));

    QObject::connect(&handOver, &hall::CTableHandOver::ProgramGone, &app, [&] {
        log(QStringLiteral("the program has left the bus"));
        app.quit();
    });
    if (!(lobby ? handOver.HandOverLobbyTable(lobby->Table(), options, error)
                : handOver.HandOver(options, persons, error)))
        return fail(error);
    log(QStringLiteral("waiting for the program to end"));
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QLatin1String(hall::kServiceName)))
        app.exec();
    // The table has ended: the lobby frees the seat at once rather than
    // when the connection times out.
    if (lobby)
        signOut(*lobby);
    if (!unreadable.empty())
        return fail(unreadable);
    // A table whose server cannot be reached gives up and ends: say why.
    if (options.watch != hall::WatchStyle::Review) {
        const QString why = hall::serverUnreachable(options);
        if (!why.isEmpty())
            return fail("the table ended; the game server " + options.host + ":" +
                        std::to_string(options.port) + " cannot be reached: " + why.toStdString());
    }
    return 0;
}
