/*
 * Tests CResourcePack, which opens a compiled Qt resource file and reads entries from it. Numbered
 * strings come back as GBK bytes, and they can be cut to a C-style buffer size without splitting a
 * character. Numbers are read from that text. Bitmaps, icons and waves are looked up by name
 * within their own kind. Each pack registers its contents under its own root, and that root
 * disappears when the pack is closed, moved from or overwritten. Open tries a list of folders in
 * order and passes over files that are not valid packs.
 */
#include "platform/resources/CResourcePack.h"

#include "platform/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::CResourcePack;

// Every test opens its own instance of the one pack file named by the TEST_PACK macro.
CResourcePack openTestPack() {
    return CResourcePack::OpenFile(QStringLiteral(TEST_PACK));
}

TEST(ResourcePack, ReadsNumberedStringsAsGbk) {
    const CResourcePack pack = openTestPack();
    ASSERT_TRUE(pack.IsLoaded());
    EXPECT_EQ(pack.LoadString(101), "16777215");
    EXPECT_EQ(pack.LoadString(147), "image");
    EXPECT_EQ(pack.LoadString(1311), platform::gbk::fromUnicode(QStringLiteral("宋体头像")));
    EXPECT_EQ(pack.LoadString(300), "42"); // a number in the table is its decimal text
    // An id with no text and an id absent from the table both give empty bytes.
    EXPECT_EQ(pack.LoadString(200), "");
    EXPECT_EQ(pack.LoadString(999), "");
    EXPECT_EQ(pack.LoadString(-5), ""); // keys that are no string number are dropped
}

TEST(ResourcePack, StringsAreCutToTheCallersBuffer) {
    const CResourcePack pack = openTestPack();
    struct Case {
        int id;
        std::size_t buffer;
        QByteArray expected;
    };
    const QByteArray head = platform::gbk::fromUnicode(QStringLiteral("宋体头像"));
    // The buffer size counts a terminating byte, so 5 leaves four characters and 1 leaves none. A
    // GBK character here takes two bytes. A buffer of 4 leaves 3 usable bytes, which hold one
    // character, and a buffer of 6 leaves 5, which hold two.
    const Case cases[] = {
        {101, 19, "16777215"},   {101, 5, "1677"},        {101, 1, ""},
        {1311, 99, head},        {1311, 4, head.left(2)}, {1311, 5, head.left(4)},
        {1311, 6, head.left(4)}, // never half a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(pack.LoadString(c.id, c.buffer), c.expected) << c.id << " in " << c.buffer;
}

TEST(ResourcePack, NumbersAreReadAsDecimalTextAndMissingOnesAreZero) {
    const CResourcePack pack = openTestPack();
    // Nineteen bytes is enough for the whole text, so the full value is converted.
    EXPECT_EQ(pack.LoadNumber(101, 19), 16777215);
    EXPECT_EQ(pack.LoadNumber(113, 19), 28); // leading blanks and trailing text as atoi reads
    // A buffer of 4 keeps three characters, "167", before they are read as a number.
    EXPECT_EQ(pack.LoadNumber(101, 4), 167); // cut before it is converted
    // Text with no leading digits reads as 0, the same as a missing entry.
    EXPECT_EQ(pack.LoadNumber(147, 19), 0);
    EXPECT_EQ(pack.LoadNumber(153, 19), 0); // missing
}

TEST(ResourcePack, LoadsBitmapsIconsAndWavesByName) {
    const CResourcePack pack = openTestPack();
    const QImage border = pack.LoadBitmap(QStringLiteral("IDB_BORDER41"));
    ASSERT_FALSE(border.isNull());
    EXPECT_EQ(border.size(), QSize(4, 3));
    EXPECT_EQ(border.pixelColor(3, 2), QColor(180, 200, 200));
    EXPECT_EQ(border.pixelColor(0, 0), QColor(0, 0, 200));
    EXPECT_EQ(pack.LoadBitmap(QStringLiteral("idb_border41")).size(),
              QSize(4, 3)); // stored in upper case
    EXPECT_EQ(pack.LoadBitmap(QStringLiteral("TABLE_BK2")).pixelColor(1, 1),
              QColor(10, 20, 30)); // PNG

    const QIcon close = pack.LoadIcon(QStringLiteral("CAPTION_CLOSE"));
    ASSERT_FALSE(close.isNull());
    // The icon is rendered at 16×16 and its centre pixel sampled.
    EXPECT_EQ(close.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_FALSE(pack.LoadIcon(QStringLiteral("IDI_2")).isNull()); // PNG icon

    const QByteArray wave = pack.LoadWave(QStringLiteral("IDW_FAIL"));
    // The wave comes back as the raw file bytes, RIFF header included.
    EXPECT_EQ(wave.size(), 52);
    EXPECT_TRUE(wave.startsWith("RIFF"));
    // WaveUrl names the entry inside the Qt resource system, so it can be opened by URL instead of
    // from bytes.
    EXPECT_EQ(pack.WaveUrl(QStringLiteral("IDW_FAIL")).scheme(), QStringLiteral("qrc"));
}

TEST(ResourcePack, MissingEntriesAndPacksGiveNothing) {
    const CResourcePack pack = openTestPack();
    const CResourcePack none;
    const CResourcePack absent =
        CResourcePack::OpenFile(QStringLiteral("/nonexistent/billiardres01.rcc"));
    EXPECT_FALSE(absent.IsLoaded());
    // A loaded pack, a default-constructed one and one whose file was missing all answer a missing
    // name the same way.
    for (const CResourcePack* p : {&pack, &none, &absent}) {
        EXPECT_TRUE(p->LoadBitmap(QStringLiteral("IDB_TITLE2")).isNull());
        EXPECT_TRUE(p->LoadIcon(QStringLiteral("IDI_EXIT")).isNull());
        EXPECT_TRUE(p->LoadWave(QStringLiteral("IDW_ONLINE")).isEmpty());
        EXPECT_TRUE(p->WaveUrl(QStringLiteral("IDW_ONLINE")).isEmpty());
    }
    EXPECT_EQ(none.LoadString(101), "");
    EXPECT_EQ(none.LoadNumber(101, 19), 0);
    // Entries of one kind are not found as another, and names stay in their folder.
    EXPECT_TRUE(pack.LoadBitmap(QStringLiteral("CAPTION_CLOSE")).isNull());
    // A relative path does not reach out of the wave folder.
    EXPECT_TRUE(pack.LoadWave(QStringLiteral("../wave/IDW_FAIL")).isEmpty());
    EXPECT_TRUE(pack.LoadBitmap(QStringLiteral("")).isNull());
}

// Each pack has its own root: two packs with the same entries coexist, and
// closing one leaves the other and the icons already loaded intact.
TEST(ResourcePack, PacksAreIndependentAndUnregisterWhenClosed) {
    CResourcePack first = openTestPack();
    const QIcon icon = first.LoadIcon(QStringLiteral("CAPTION_CLOSE"));
    {
        const CResourcePack second = openTestPack();
        ASSERT_TRUE(second.IsLoaded());
        EXPECT_EQ(second.LoadString(101), "16777215");
    }
    EXPECT_EQ(first.LoadString(101), "16777215");
    EXPECT_FALSE(first.LoadBitmap(QStringLiteral("IDB_BORDER41")).isNull());

    const QUrl url = first.WaveUrl(QStringLiteral("IDW_FAIL"));
    // Moving hands over the registration and leaves the source unloaded.
    CResourcePack moved = std::move(first);
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    // The URL path resolves with the ":" resource prefix only while the owning pack stays
    // registered.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":") + url.path()));
    // Assigning an empty pack closes the moved one and unregisters its root.
    moved = CResourcePack();
    EXPECT_FALSE(QFile::exists(QStringLiteral(":") + url.path()));
    // The icon loaded earlier keeps its pixels after its pack is gone.
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
}

// The program looks for a pack in the game folder and then in its own folder.
TEST(ResourcePack, OpensTheFirstValidPackAlongTheFolders) {
    // The game folder holds a broken pack, and the empty folder holds nothing.
    QTemporaryDir game, program, empty;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PACK),
                            program.filePath(QStringLiteral("billiardres01.rcc"))));
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("room")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_PACK), program.filePath(QStringLiteral("room/heada.rcc"))));
    {
        QFile broken(game.filePath(QStringLiteral("picture11.rcc")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a resource pack");
    }
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_PACK), program.filePath(QStringLiteral("picture11.rcc"))));

    CResourcePack pack =
        CResourcePack::Open(QStringLiteral("billiardres01.rcc"), {empty.path(), program.path()});
    EXPECT_EQ(pack.FilePath(), program.filePath(QStringLiteral("billiardres01.rcc")));
    pack = CResourcePack::Open(QStringLiteral("picture11.rcc"), {game.path(), program.path()});
    EXPECT_EQ(pack.FilePath(),
              program.filePath(QStringLiteral("picture11.rcc"))); // the broken one is passed over
    // A name with a subfolder is resolved under each search folder.
    pack = CResourcePack::Open(QStringLiteral("room/heada.rcc"), {program.path()});
    EXPECT_EQ(pack.LoadString(1), "3");

    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_PACK), game.filePath(QStringLiteral("billiardres01.rcc"))));
    // Once the game folder has a valid copy, it wins because it is searched first.
    pack = CResourcePack::Open(QStringLiteral("billiardres01.rcc"), {game.path(), program.path()});
    EXPECT_EQ(pack.FilePath(), game.filePath(QStringLiteral("billiardres01.rcc")));

    // No folder has this file, so the pack stays unloaded and numbers read as 0.
    pack = CResourcePack::Open(QStringLiteral("billiardres11.rcc"), {game.path(), program.path()});
    EXPECT_FALSE(pack.IsLoaded());
    EXPECT_EQ(pack.LoadNumber(101, 19), 0);
}

} // namespace
