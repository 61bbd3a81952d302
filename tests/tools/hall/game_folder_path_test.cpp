// The game folder the hall hands the program: its own path when the game
// file fits the 99-byte field, else the folder reached through a short link
// to the hall folder, in a private folder that goes with the hall.
#include "tools/hall/CGameFolderPath.h"

#include "tools/hall/HallRecords.h"
#include "tools/hall/HallTable.h"
#include "tools/hall/ShortLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hall {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString gameFileIn(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kSkinPackName));
}

TEST(GameFolderPath, AShortFolderGoesOverAsItIsAbsoluteAndClean) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("res")));
    CGameFolderPath path;
    std::string error;
    ASSERT_TRUE(path.Make(dir.path() + QStringLiteral("/x/../res/"), error)) << error;
    EXPECT_EQ(path.Path(), dir.filePath(QStringLiteral("res")));
    EXPECT_TRUE(path.Link().isEmpty());
}

// The program cuts the game file's path to find the game folder and cuts
// once more for the hall folder: both must lead to the real ones.
TEST(GameFolderPath, ADeepInstallationIsReachedThroughALinkToTheHallFolder) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString hallName;
        QString linkName; // empty: the hall folder's own
    };
    const Case cases[] = {
        {"a usual name", QStringLiteral("billiards"), {}},
        {"a name too long to keep", QString(110, QLatin1Char('h')), QStringLiteral("hall")},
    };
    for (const Case& c : cases) {
        const QString hallFolder =
            dir.filePath(QString(60, QLatin1Char('d')) + QLatin1Char('/') + c.hallName);
        const QString res = hallFolder + QStringLiteral("/res");
        writeFile(gameFileIn(res), QByteArray("RCC ") + c.what);
        writeFile(hallFolder + QStringLiteral("/config/avatarconfig.ini"), "[avatar]");
        ASSERT_FALSE(fitsGameStr(gameFileIn(res))) << c.what;
        QString link;
        {
            CGameFolderPath path;
            std::string error;
            ASSERT_TRUE(path.Make(res, error)) << c.what << ": " << error;
            link = path.Link();
            ASSERT_FALSE(link.isEmpty()) << c.what;
            EXPECT_EQ(QFileInfo(link).fileName(), c.linkName.isEmpty() ? c.hallName : c.linkName)
                << c.what;
            const QString gameFile = gameFileIn(path.Path());
            EXPECT_TRUE(fitsGameStr(gameFile)) << c.what << ": " << gameFile.toStdString();
            EXPECT_EQ(readAll(gameFile), readAll(gameFileIn(res))) << c.what;
            const QString cutHall = QFileInfo(QFileInfo(gameFile).path()).path();
            EXPECT_EQ(readAll(cutHall + QStringLiteral("/config/avatarconfig.ini")), "[avatar]")
                << c.what;
            EXPECT_FALSE(
                QFileInfo(QFileInfo(link).path()).permissions().testFlag(QFileDevice::ReadOther))
                << "a private folder";
        }
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << c.what << ": the link outlived the hall";
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(link).path())) << c.what;
        EXPECT_EQ(readAll(gameFileIn(res)), QByteArray("RCC ") + c.what)
            << c.what << ": the installation itself stays";
        EXPECT_TRUE(QFileInfo::exists(hallFolder + QStringLiteral("/config/avatarconfig.ini")));
    }
}

TEST(GameFolderPath, AGameFolderWhoseOwnNameIsTooLongIsRefused) {
    QTemporaryDir dir;
    const QString res = dir.filePath(QString(90, QLatin1Char('r')));
    ASSERT_TRUE(QDir().mkpath(res));
    CGameFolderPath path;
    std::string error;
    EXPECT_FALSE(path.Make(res, error));
    EXPECT_NE(error.find("is longer than 99 bytes"), std::string::npos) << error;
    EXPECT_TRUE(path.Link().isEmpty());
}

} // namespace
} // namespace hall
