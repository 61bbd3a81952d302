/*
 * Turns a review file's path into one the table program can take: the absolute, cleaned path when
 * fitsGameStr accepts it, else the path of a link that makeShortLink makes in a temporary folder
 * this object keeps.
 */
#include "tools/hall/CReviewPath.h"

#include "tools/hall/HallRecords.h"
#include "tools/hall/ShortLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hall {

bool CReviewPath::Make(const QString& file, std::string& error) {
    // A second Make releases the previous call's folder first, so Linked() speaks only of the
    // latest path.
    m_pDir.reset();
    const QFileInfo info(file);
    m_sPath = QDir::cleanPath(info.absoluteFilePath());
    if (fitsGameStr(m_sPath))
        return true;
    // The file's own name where it fits: the program names the file it
    // cannot read.
    QString link;
    m_pDir = makeShortLink(m_sPath, {info.fileName(), QStringLiteral("review.bgrec")}, {}, link);
    if (m_pDir) {
        m_sPath = link;
        return true;
    }
    error = "the review file " + QFile::encodeName(m_sPath).toStdString() + " is longer than " +
            std::to_string(kGameStrSize - 1) + " bytes and no link to it can be made in " +
            QFile::encodeName(QDir::tempPath()).toStdString();
    return false;
}

} // namespace hall
