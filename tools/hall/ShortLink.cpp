/*
 * Checks paths against the GAMESTR size and makes a symlink to a target inside a fresh temporary
 * folder whose path is short enough.
 */
#include "tools/hall/ShortLink.h"

#include "tools/hall/HallRecords.h"

#include <QDir>
#include <QFile>

namespace hall {

bool fitsGameStr(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return fitsField(std::string_view(bytes.constData(), std::size_t(bytes.size())), kGameStrSize);
}

std::unique_ptr<QTemporaryDir> makeShortLink(const QString& target, const QStringList& names,
                                             const QString& tail, QString& link) {
    const QString pattern = QStringLiteral("/billiards-hall-XXXXXX");
    // The system's temporary path is tried first, then /tmp, and each attempt gets its own unique
    // folder.
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        auto dir = std::make_unique<QTemporaryDir>(base + pattern);
        if (!dir->isValid())
            continue;
        for (const QString& name : names) {
            const QString path = dir->filePath(name);
            // The tail is counted as well, so a path built on top of the link still fits; a name
            // that is too long moves on to the next one.
            if (!fitsGameStr(path + tail))
                continue;
            // A failed link gives up on this folder; dir is destroyed at the end of the iteration,
            // which removes the folder, and the next base is tried.
            if (!QFile::link(target, path))
                break;
            link = path;
            return dir;
        }
    }
    return nullptr;
}

} // namespace hall
