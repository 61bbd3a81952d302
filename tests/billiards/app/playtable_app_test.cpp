// The application object: table start (screen size, skin, the packs from
// the game directory or the program's), the named sounds, the one living
// instance, and the frame's view of the settings.

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "platform/text/Gbk.h"
#include "tests/lobby/support/LobbyPersons.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using billiards::CPlaytableApp;

// Tests for CPlaytableApp: how InitTable sizes the table from the screen width and resets the
// skin, and how it loads the resource and picture packs from the game file's folder first and the
// program folder second. They also cover named sounds, which go to an injectable player together
// with the current resource pack, and theApp() naming the newest living instance. The main frame
// is checked to show the settings as plain text, the same text describeTable builds. Each app is
// built from an Environment holding the program folder, a screen-width callback and an optional
// sound player.
const QString kGameDir = QStringLiteral(TEST_GAME_DIR);       // both packs
const QString kProgramDir = QStringLiteral(TEST_PROGRAM_DIR); // both packs, other files

// A sound player that stores each request, so a test can check which pack and which name
// PlayNamedSound passed on, even when no pack is loaded.
struct CRecordingSoundPlayer : billiards::INamedSoundPlayer {
    struct Played {
        QString pack;
        QString name;
    };
    // Owned by the test; the vector must outlive the app that holds this player.
    std::vector<Played>* played;
    explicit CRecordingSoundPlayer(std::vector<Played>* p) : played(p) {}
    // Only the pack's file path is kept, so "no pack loaded" shows up as an empty path.
    void Play(const platform::CResourcePack& pack, const QString& name) override {
        played->push_back({pack.FilePath(), name});
    }
};

// The screen width is given as a callback, so a test can simulate any screen, including 0, without
// a real display.
CPlaytableApp::Environment environment(const QString& programDir, int screenWidth = 1280) {
    CPlaytableApp::Environment env;
    env.programDirectory = programDir;
    env.screenWidth = [screenWidth] { return screenWidth; };
    return env;
}

// These values hold before InitTable runs: no frame, no game, no pack loaded and empty settings.
// The font face is compared after converting it from GBK.
TEST(PlaytableApp, StartsWithTheDocumentedValues) {
    CPlaytableApp app(environment(kProgramDir));
    EXPECT_EQ(app.m_bLargeScreen, 1);
    EXPECT_EQ(app.m_nDefaultWidth, 624);
    EXPECT_EQ(app.m_nDefaultHeight, 468);
    EXPECT_EQ(app.m_nSkinNo, 0);
    EXPECT_EQ(app.m_bClosing, 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(app.StartGame(), nullptr);
    EXPECT_FALSE(app.m_ResourcePack.IsLoaded());
    const billiards::CTableSettings& s = app.Settings();
    EXPECT_TRUE(s.m_Persons.empty());
    EXPECT_EQ(s.m_Me, nullptr);
    EXPECT_EQ(s.m_nSubType, 1);
    EXPECT_EQ(s.m_nFontCharset, 1);
    EXPECT_EQ(platform::gbk::toUnicode(s.m_sFontFace), QStringLiteral("宋体"));
    EXPECT_EQ(s.m_nScorePerLevel, 0);
}

// Widths of 1024 and up select the large 800×600 table; anything smaller, including no screen at
// all (0), gives 624×468. InitTable also resets the skin to 0, whatever it was set to before.
TEST(PlaytableApp, ScreenWidthDecidesTheTableSize) {
    const struct {
        int width;
        int large;
        int16_t w, h;
    } cases[] = {{640, 0, 624, 468},
                 {1023, 0, 624, 468},
                 {1024, 1, 800, 600},
                 {1280, 1, 800, 600},
                 {0, 0, 624, 468}}; // no screen
    for (const auto& c : cases) {
        CPlaytableApp app(environment(kProgramDir, c.width));
        app.m_nSkinNo = 3;
        EXPECT_TRUE(app.InitTable(nullptr));
        EXPECT_EQ(app.m_bLargeScreen, c.large) << c.width;
        EXPECT_EQ(app.m_nDefaultWidth, c.w) << c.width;
        EXPECT_EQ(app.m_nDefaultHeight, c.h) << c.width;
        EXPECT_EQ(app.m_nSkinNo, 0);
    }
}

// The game directory is everything before the last slash of m_sDllFileName. A file in the root
// ("/b.so"), a bare name or an empty path all give "", and a trailing slash only drops that slash.
TEST(PlaytableApp, GameDirectoryIsTheGameFilesFolder) {
    const struct {
        const char* file;
        const char* dir;
    } cases[] = {{"/opt/hall/games/billiards.so", "/opt/hall/games"},
                 {"games/b.so", "games"},
                 {"/b.so", ""},
                 {"b.so", ""},
                 {"", ""},
                 {"/opt/hall/", "/opt/hall"}};
    CPlaytableApp app(environment(kProgramDir));
    for (const auto& c : cases) {
        app.Settings().m_sDllFileName = c.file;
        EXPECT_EQ(app.GameDirectory(), QString::fromUtf8(c.dir)) << c.file;
    }
}

// Each pack is looked for first in the game directory, then in the program directory. If neither
// holds it, both packs stay unloaded with empty paths, and string 1 of the picture pack reads as
// empty.
TEST(PlaytableApp, PacksComeFromTheGameDirectoryThenTheProgramDirectory) {
    const QTemporaryDir empty;
    const struct {
        QString gameFile;
        QString programDir;
        QString expectedDir; // empty: no pack
    } cases[] = {
        {kGameDir + QStringLiteral("/billiards.so"), kProgramDir, kGameDir},
        {empty.path() + QStringLiteral("/billiards.so"), kProgramDir, kProgramDir},
        {QString(), kProgramDir, kProgramDir},                      // no game file named
        {QStringLiteral("billiards.so"), kProgramDir, kProgramDir}, // no folder in it
        {empty.path() + QStringLiteral("/billiards.so"), empty.path(), QString()},
    };
    for (const auto& c : cases) {
        CPlaytableApp app(environment(c.programDir));
        app.Settings().m_sDllFileName = c.gameFile.toStdString();
        app.InitTable(nullptr);
        // The resource pack name here is the one for skin 0, which InitTable selects.
        const QString resource = c.expectedDir.isEmpty()
                                     ? QString()
                                     : c.expectedDir + QStringLiteral("/billiardres01.rcc");
        const QString picture =
            c.expectedDir.isEmpty() ? QString() : c.expectedDir + QStringLiteral("/picture11.rcc");
        EXPECT_EQ(app.m_ResourcePack.FilePath(), resource) << c.gameFile.toStdString();
        EXPECT_EQ(app.m_PicturePack.FilePath(), picture) << c.gameFile.toStdString();
        EXPECT_EQ(app.m_PicturePack.LoadString(1), c.expectedDir.isEmpty() ? "" : "picture");
    }
}

// ReloadResourcePack builds the pack name from the current skin: skin 7 gives "billiardres71.rcc".
// No folder has that file, so no pack is loaded. Going back to skin 0 finds the game folder's pack
// again.
TEST(PlaytableApp, ReloadOpensThePackOfTheCurrentSkin) {
    CPlaytableApp app(environment(kProgramDir));
    app.Settings().m_sDllFileName = (kGameDir + QStringLiteral("/b.so")).toStdString();
    app.InitTable(nullptr);
    ASSERT_TRUE(app.m_ResourcePack.IsLoaded());
    app.m_nSkinNo = 7; // no such skin anywhere
    app.ReloadResourcePack();
    EXPECT_EQ(app.ResourcePackName(), QStringLiteral("billiardres71.rcc"));
    EXPECT_FALSE(app.m_ResourcePack.IsLoaded());
    app.m_nSkinNo = 0;
    app.ReloadResourcePack();
    EXPECT_EQ(app.m_ResourcePack.FilePath(), kGameDir + QStringLiteral("/billiardres01.rcc"));
}

// The first request comes before InitTable, so the player gets an empty pack path. After InitTable
// it gets the program folder's pack, because this app names no game file.
TEST(PlaytableApp, NamedSoundsPlayFromTheResourcePack) {
    std::vector<CRecordingSoundPlayer::Played> played;
    auto env = environment(kProgramDir);
    env.soundPlayer = std::make_unique<CRecordingSoundPlayer>(&played);
    CPlaytableApp app(std::move(env));
    app.PlayNamedSound(QStringLiteral("IDW_ADV")); // before any pack: handed on, plays nothing
    app.InitTable(nullptr);
    app.PlayNamedSound(QStringLiteral("IDW_ADV"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].pack, QString());
    EXPECT_EQ(played[1].pack, kProgramDir + QStringLiteral("/billiardres01.rcc"));
    EXPECT_EQ(played[1].name, QStringLiteral("IDW_ADV"));
}

// Runs on the real Qt player. Nothing is checked except that unknown, empty and path-like names,
// and a repeat while a sound may still be playing, don't break the app; the event loop then runs
// so any playback can go on.
TEST(PlaytableApp, QtSoundsPlayWithoutAudioDeviceAndMissingNamesPlayNothing) {
    CPlaytableApp app(environment(kProgramDir));
    app.PlayNamedSound(QStringLiteral("IDW_ADV")); // no pack yet
    app.InitTable(nullptr);
    ASSERT_FALSE(app.m_ResourcePack.WaveUrl(QStringLiteral("IDW_ADV")).isEmpty());
    for (const char* name : {"IDW_ADV", "IDW_FINDMESSAGE", "IDW_NOSUCH", "../strings", ""})
        app.PlayNamedSound(QLatin1String(name));
    app.PlayNamedSound(QStringLiteral("IDW_ADV")); // again, while it may still sound
    test_support::runEventsFor(300);
}

// Building an app makes it theApp(), and destroying it hands the role back to the one before. Each
// instance has its own settings.
TEST(PlaytableApp, TheNewestInstanceIsTheApplication) {
    CPlaytableApp outer(environment(kProgramDir));
    EXPECT_EQ(&billiards::theApp(), &outer);
    {
        CPlaytableApp inner(environment(kProgramDir));
        EXPECT_EQ(&billiards::theApp(), &inner);
        inner.Settings().m_nSeatNum = 2;
        EXPECT_EQ(outer.Settings().m_nSeatNum, 0); // fresh settings of its own
    }
    EXPECT_EQ(&billiards::theApp(), &outer);
}

// An empty Environment falls back to the folder of the running executable.
TEST(PlaytableApp, ProgramDirectoryDefaultsToTheRunningProgramsFolder) {
    CPlaytableApp app(CPlaytableApp::Environment{});
    EXPECT_EQ(app.ProgramDirectory(), QCoreApplication::applicationDirPath());
}

// Builds a PERSON with status 3 at desk 3 and the given seat, then stores the nickname converted
// from Unicode to GBK.
PERSON lobbyPerson(uint32_t id, const QString& nick, const char* user, int16_t seat) {
    PERSON p = test_support::lobbyPerson(id, user, 3, 3, seat);
    platform::gbk::copyToField(p.nickname, platform::gbk::fromUnicodeStd(nick));
    return p;
}

// The frame text must show names without interpreting them as markup: "<b>bold</b>" appears
// literally. A second OpenMainFrame returns the same frame.
TEST(MainFrame, ShowsTheSettingsAsPlainText) {
    // Stops Qt from quitting the application when the test's frame, its last window, is closed.
    QApplication::setQuitOnLastWindowClosed(false);
    CPlaytableApp app(environment(kProgramDir));
    billiards::CTableSettings& s = app.Settings();
    s.m_Persons.AddPerson(lobbyPerson(11, QStringLiteral("台球手"), "ann", 0));
    s.m_Persons.AddPerson(lobbyPerson(12, QStringLiteral("<b>bold</b>"), "bob", 1));
    // The own person is a pointer into the list, which stays valid because records don't move.
    s.m_Me = s.m_Persons.FindFirstById(12);
    s.m_nSeatNum = 2;
    s.m_sGameServerIp = "127.0.0.1";
    s.m_nGameServerPort = 40000;
    s.m_nSubType = 5;
    billiards::CMainFrame& frame = app.OpenMainFrame();
    EXPECT_EQ(&app.OpenMainFrame(), &frame); // once
    EXPECT_TRUE(frame.isVisible());
    const QString text = frame.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("台球手 (ann)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Own person: <b>bold</b> (bob), seat 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:40000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seats per desk: 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("subtype 5")));
    EXPECT_EQ(billiards::describeTable(s), text);
}

} // namespace
