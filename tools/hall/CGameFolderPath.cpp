#include "tools/hall/CGameFolderPath.h"

#include "tools/hall/HallRecords.h"
#include "tools/hall/HallTable.h"
#include "tools/hall/ShortLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hall {

bool CGameFolderPath::Make(const QString& folder, std::string& error) {
    m_pDir.reset();
    m_sLink.clear();
    m_sPath = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString gameFile = QLatin1Char('/') + QLatin1String(kSkinPackName);
    if (fitsGameStr(m_sPath + gameFile))
        return true;
    // The link stands for the hall folder, not the game folder: the program
    // reads the catalogues and pictures beside the game folder through it.
    const QFileInfo game(m_sPath);
    const QString hallFolder = game.path();
    const QString tail = QLatin1Char('/') + game.fileName() + gameFile;
    if (!game.fileName().isEmpty())
        m_pDir = makeShortLink(
            hallFolder, {QFileInfo(hallFolder).fileName(), QStringLiteral("hall")}, tail, m_sLink);
    if (m_pDir) {
        m_sPath = m_sLink + QLatin1Char('/') + game.fileName();
        return true;
    }
    error = "the game file " + QFile::encodeName(m_sPath + gameFile).toStdString() +
            " is longer than " + std::to_string(kGameStrSize - 1) +
            " bytes and no link to its hall folder can be made in " +
            QFile::encodeName(QDir::tempPath()).toStdString();
    return false;
}

} // namespace hall
