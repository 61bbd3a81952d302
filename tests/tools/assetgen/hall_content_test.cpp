// The sample hall as the build made it, read the way the program reads it:
// a catalogue that pages in the selection grid, every file it names, an
// animated avatar for every name the reference server hands out.
#include "billiards/avatar/CAction_Manager.h"
#include "billiards/avatar/CAvact_Manager.h"
#include "tools/server/CAccounts.h"
#include "tools/server/CTableRoster.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>
#include <set>

namespace {

using billiards::avatar::CAction_Manager;
using billiards::avatar::CAvact_Manager;

int frameCount(const std::string& path) {
    QImageReader reader(QFile::decodeName(path.c_str()));
    return reader.imageCount();
}

TEST(HallContent, ActionsInTwoSectionsWithTheirMoviesAndPreviews) {
    CAction_Manager actions;
    actions.Init(BILLIARDS_HALL_DIR);
    ASSERT_GE(actions.Items().size(), 30u);
    std::set<int> kinds;
    for (const auto& item : actions.Items()) {
        kinds.insert(item->m_nKind);
        EXPECT_FALSE(item->m_sName.empty()) << item->m_nID;
        EXPECT_EQ(actions.Find(item->m_nKind, item->m_nID), item.get()) << item->m_nID;
        EXPECT_GT(frameCount(item->m_sMoviePath), 1) << item->m_sMoviePath;
        QImageReader preview(QFile::decodeName(item->m_sPreviewPath.c_str()));
        EXPECT_TRUE(preview.canRead()) << item->m_sPreviewPath;
        // The movie has the window's size, with transparent pixels around
        // what it draws.
        QImageReader movie(QFile::decodeName(item->m_sMoviePath.c_str()));
        const QImage first = movie.read();
        EXPECT_EQ(first.size(), QSize(item->m_nShowWidth, item->m_nShowHeight));
        int clear = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                clear += qAlpha(first.pixel(x, y)) == 0 ? 1 : 0;
        EXPECT_GT(clear, first.width() * first.height() / 3) << item->m_sMoviePath;
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1}));
}

TEST(HallContent, EveryAvatarTheServerNamesExistsAnimated) {
    CAvact_Manager avatars;
    avatars.Init(BILLIARDS_HALL_DIR);
    for (uint32_t id = 1; id <= 60; ++id) {
        const TablePerson person = server::GeneratedPerson(id);
        const std::string path =
            std::string(BILLIARDS_HALL_DIR) + "/kvshow/" + server::AvatarFileOf(person);
        EXPECT_GT(frameCount(path), 1) << path;
        EXPECT_GT(frameCount(avatars.DefaultAvatarPath(person)), 1) << id;
    }
}

// The own seat's avatar window reaches 10 pixels past the board's right
// edge: every frame keeps its figure, arms included, in the left 80 of its 90.
TEST(HallContent, EveryAvatarFigureStaysInsideTheShownPart) {
    constexpr int kShownWidth = 80;
    const QDir folder(QStringLiteral(BILLIARDS_HALL_DIR "/kvshow"));
    const QStringList files = folder.entryList({QStringLiteral("*.gif")}, QDir::Files);
    ASSERT_GE(files.size(), 2);
    for (const QString& file : files) {
        QImageReader reader(folder.filePath(file));
        int frames = 0;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames) {
            ASSERT_EQ(frame.size(), QSize(90, 160)) << file.toStdString();
            int rightmost = -1;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = frame.width() - 1; x > rightmost; --x)
                    if (qAlpha(frame.pixel(x, y)) != 0)
                        rightmost = x;
            EXPECT_LT(rightmost, kShownWidth) << file.toStdString() << " frame " << frames;
        }
        EXPECT_GT(frames, 1) << file.toStdString();
    }
}

} // namespace
