/*
 * Builds the per-user bus service file that starts the program with -Embedding, and writes or
 * removes it. registerService writes through QSaveFile, so a failed write leaves any earlier file
 * whole.
 */
#include "billiards/app/ServiceRegistration.h"

#include "billiards/app/CStartGameAdaptor.h"
#include "platform/settings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace billiards {

namespace {

// The bus splits Exec like a shell: a path with anything but plain
// characters goes in single quotes.
QString quotedForExec(const QString& path) {
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%");
    // An empty path still gets quotes, so Exec holds an explicit empty argument.
    bool needsQuotes = path.isEmpty();
    for (const QChar c : path)
        needsQuotes = needsQuotes || !plain.contains(c);
    if (!needsQuotes)
        return path;
    QString quoted = path;
    // Each single quote becomes '\'' (close, escaped quote, reopen): /a b's turns into '/a
    // b'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString serviceDirectory() {
    return platform::userDataFolder() + QStringLiteral("/dbus-1/services");
}

QString serviceFilePath() {
    return serviceDirectory() + QLatin1Char('/') + QLatin1String(kStartGameService) +
           QStringLiteral(".service");
}

QString serviceFileText(const QString& programPath) {
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -Embedding\n")
        .arg(QLatin1String(kStartGameService), quotedForExec(programPath));
}

bool registerService(const QString& programPath) {
    if (!QDir().mkpath(serviceDirectory()))
        return false;
    QSaveFile file(serviceFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(serviceFileText(programPath).toUtf8());
    // The file replaces the old one only if commit succeeds.
    return file.commit();
}

bool unregisterService() {
    const QString path = serviceFilePath();
    // A file that is already absent counts as removed.
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace billiards
