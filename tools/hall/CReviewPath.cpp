#include "tools/hall/CReviewPath.h"

#include "tools/hall/HallRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hall {

namespace {

bool fits(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return fitsField(std::string_view(bytes.constData(), std::size_t(bytes.size())), kGameStrSize);
}

} // namespace

bool CReviewPath::Make(const QString& file, std::string& error) {
    m_pDir.reset();
    const QFileInfo info(file);
    m_sPath = QDir::cleanPath(info.absoluteFilePath());
    if (fits(m_sPath))
        return true;
    // The temporary folder may itself lie deep (TMPDIR); /tmp is short.
    const QString pattern = QStringLiteral("/billiards-hall-XXXXXX");
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        auto dir = std::make_unique<QTemporaryDir>(base + pattern);
        if (!dir->isValid() || !fits(dir->path() + QStringLiteral("/review.bgrec")))
            continue;
        // The file's own name where it fits: the program names the file it
        // cannot read.
        QString link = dir->filePath(info.fileName());
        if (!fits(link))
            link = dir->filePath(QStringLiteral("review.bgrec"));
        if (!QFile::link(m_sPath, link))
            continue;
        m_pDir = std::move(dir);
        m_sPath = link;
        return true;
    }
    error = "the review file " + QFile::encodeName(m_sPath).toStdString() + " is longer than " +
            std::to_string(kGameStrSize - 1) + " bytes and no link to it can be made in " +
            QFile::encodeName(QDir::tempPath()).toStdString();
    return false;
}

} // namespace hall
