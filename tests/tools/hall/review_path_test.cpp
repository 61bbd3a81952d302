// The review file's path the hall hands the program: the file's own when it
// fits the 99-byte field, else a link in a private folder that goes with the
// hall.
#include "tools/hall/CReviewPath.h"

#include "tools/hall/HallRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hall {
namespace {

// Creates the folder path if needed and writes the bytes. The QFile closes when it goes out of
// scope, so the returned name points to a finished file.
QString writeRecord(const QString& folder, const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReviewPath, AShortPathGoesOverAsItIsAbsoluteAndClean) {
    QTemporaryDir dir;
    const QString file = writeRecord(dir.path(), QStringLiteral("a.bgrec"), "BGRC");
    CReviewPath path;
    std::string error;
    // The path goes in with a detour through "x/..", and Path() gives back exactly the name the
    // file was written under, with no link made because the path is short.
    ASSERT_TRUE(path.Make(dir.path() + QStringLiteral("/x/../a.bgrec"), error)) << error;
    EXPECT_EQ(path.Path(), file);
    EXPECT_FALSE(path.Linked());
}

TEST(ReviewPath, ADeepRecordOpensThroughAShortLinkThatGoesWithTheHall) {
    QTemporaryDir dir;
    // Two folder names of 60 characters each push every record path past kGameStrSize - 1 bytes,
    // which the loop asserts before making the path.
    const QString deep = dir.filePath(QString(60, QLatin1Char('d')) + QStringLiteral("/") +
                                      QString(60, QLatin1Char('e')));
    struct Case {
        const char* what;
        QString name;
        QString linkName; // empty: the file's own
    };
    const Case cases[] = {
        {"a usual name", QStringLiteral("table1-20261213-101010-1.bgrec"), {}},
        {"a name too long to keep", QString(120, QLatin1Char('n')) + QStringLiteral(".bgrec"),
         QStringLiteral("review.bgrec")},
    };
    for (const Case& c : cases) {
        const QString file = writeRecord(deep, c.name, QByteArray("BGRC") + c.what);
        ASSERT_GT(QFile::encodeName(file).size(), kGameStrSize - 1) << c.what;
        QString link;
        {
            CReviewPath path;
            std::string error;
            ASSERT_TRUE(path.Make(file, error)) << c.what << ": " << error;
            link = path.Path();
            EXPECT_TRUE(path.Linked()) << c.what;
            EXPECT_LT(QFile::encodeName(link).size(), kGameStrSize) << c.what;
            EXPECT_EQ(QFileInfo(link).fileName(), c.linkName.isEmpty() ? c.name : c.linkName)
                << c.what;
            EXPECT_EQ(readAll(link), readAll(file)) << c.what;
            // The link's folder lets its owner read it and gives no read permission to others.
            EXPECT_TRUE(
                QFileInfo(QFileInfo(link).path()).permissions().testFlag(QFileDevice::ReadOwner));
            EXPECT_FALSE(
                QFileInfo(QFileInfo(link).path()).permissions().testFlag(QFileDevice::ReadOther))
                << "a private folder";
        }
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << c.what << ": the link outlived the hall";
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(link).path())) << c.what;
        EXPECT_TRUE(QFileInfo::exists(file)) << c.what << ": the record itself stays";
    }
}

} // namespace
} // namespace hall
