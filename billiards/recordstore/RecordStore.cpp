/*
 * Names, lists and prunes the game record files in one folder. NewRecordPath picks a free file
 * name, KeptRecords orders what is there newest first, and KeepNewest deletes everything past a
 * count in that order while sparing one path.
 */
#include "billiards/recordstore/RecordStore.h"

#include "platform/settings/UserSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace billiards::records {

QString RecordsFolder() {
    const QString chosen = qEnvironmentVariable(kFolderVariable);
    // An empty or relative value is ignored in favour of the default folder.
    if (!chosen.isEmpty() && QDir::isAbsolutePath(chosen))
        return chosen;
    return platform::userDataFolder() + QStringLiteral("/billiards/records");
}

QString NewRecordPath(const QString& folder, int64_t startedUnixMs, uint32_t tableId) {
    // Start 0 ms at table 7 gives game-19700101-000000-table7-, then 1 and the extension, or 2 if
    // that file exists.
    const QString stem = QStringLiteral("game-%1-table%2-")
                             .arg(QDateTime::fromMSecsSinceEpoch(startedUnixMs, Qt::UTC)
                                      .toString(QStringLiteral("yyyyMMdd-hhmmss")))
                             .arg(tableId);
    const QDir dir(folder);
    // The loop ends only at the first number whose file does not exist.
    for (int k = 1;; ++k) {
        const QString path = dir.filePath(stem + QString::number(k) + kExtension);
        if (!QFileInfo::exists(path))
            return path;
    }
}

QStringList KeptRecords(const QString& folder) {
    QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*") + kExtension},
                                                     QDir::Files | QDir::NoDotAndDotDot);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        // A tie on modification time falls back to the file name in descending order, so the order
        // is total and repeatable.
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    QStringList out;
    for (const QFileInfo& f : files)
        out << f.absoluteFilePath();
    return out;
}

int KeepNewest(const QString& folder, int keep, const QString& spare) {
    const QStringList files = KeptRecords(folder);
    // The spare path is made absolute to match the absolute paths in the list.
    const QString kept = spare.isEmpty() ? QString() : QFileInfo(spare).absoluteFilePath();
    int removed = 0;
    // A negative keep counts as 0; with 53 files and keep 50, the entries at 50, 51 and 52 are
    // tried, and a failed removal is not counted.
    for (int i = std::max(keep, 0); i < files.size(); ++i)
        if (files[i] != kept && QFile::remove(files[i]))
            ++removed;
    return removed;
}

} // namespace billiards::records
