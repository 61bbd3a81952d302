// The table window as the program and the hall reach it: the set-up that
// needs the desk plugin, the hall's join-team invitation at most once a
// minute, and the hall's lines in the chat panel. The window as a player
// sees it (its regions on the real widgets, the picture it shows, the
// caption buttons, hot spots, header toggles and splitters, the
// advertisement) is in table_window_view_test.cpp.

#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CBilliardImp.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CTableSkin.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/DialogLook.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/billiards/tablewnd/QuietApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

using testing::quietEnvironment;

struct TableWindowTest : ::testing::Test {
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        app.InitTable(&startGame);
        // In review there is no connection: the table stays on its own.
        app.Settings().m_bReviewMode = 1;
        app.Settings().m_nSeatNum = 2;
        QObject::connect(&startGame, &CStartGame::AgreeOrNot, [this](short, short agree, int id) {
            agreed.push_back({agree, id});
        });
    }

    QTemporaryDir config;
    platform::CManualTimerDriver clock;
    CPlaytableApp app{quietEnvironment()};
    CStartGame startGame{app};
    std::vector<std::pair<short, int>> agreed;
};

TEST_F(TableWindowTest, WithoutThePluginsTheTableIsNotMadeAndSaysWhy) {
    platform::CScopedMessageBoxHook hook;
    CTableWindow window(app, nullptr, {QStringLiteral("/nonexistent")});
    EXPECT_EQ(app.TableWindow(), &window.Hall());
    EXPECT_FALSE(window.Start());
    // The person list is made before the desk (a reviewed hand has no chat).
    ASSERT_EQ(hook.Count(), 2u);
    EXPECT_EQ(hook.Calls()[0].text, QString::fromUtf8("创建人员列表错误"));
    EXPECT_EQ(hook.Last().text, QString::fromUtf8("组件版本不符,请重新下载游戏"));
    EXPECT_EQ(window.Parts().DeskHost().DeskWidget(), nullptr);
    // Closing needs no question: there is no table to leave.
    EXPECT_TRUE(window.MayClose());
}

TEST_F(TableWindowTest, AReviewedHandHasTheReviewBoardAndThePersonListButNoChat) {
    CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
    ASSERT_TRUE(window.Start());
    ASSERT_NE(window.Parts().Manager()->ShowBoard(), nullptr);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("ShowBoard.GameShowBoard")), nullptr);
    EXPECT_NE(window.Parts().Manager()->PersonList(), nullptr);
    EXPECT_EQ(window.Parts().Manager()->ChatPanel(), nullptr);
    // Nor a chat line to type into that nobody would read.
    window.resize(1280, 1000);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.Parts().Chat().isVisible());
}

TEST_F(TableWindowTest, AJoinTeamInvitationIsShownAtMostOnceAMinute) {
    CTableWindow window(app, nullptr, {QStringLiteral("/nonexistent")});
    const std::string text = platform::gbk::fromUtf8("lee 邀请你加入他的团队，你同意吗？");
    app.TableWindow()->ShowJoinTeamInvitation(text, 5000, 77);
    ASSERT_NE(window.Hall().Invitation(), nullptr);
    EXPECT_EQ(window.Hall().Invitation()->Text(),
              QString::fromUtf8("lee 邀请你加入他的团队，你同意吗？"));
    CTimedDialog* first = window.Hall().Invitation();

    clock.Advance(30000); // the first one timed out long ago: no answer
    app.TableWindow()->ShowJoinTeamInvitation(text, 5000, 78);
    EXPECT_EQ(window.Hall().Invitation(), first);
    EXPECT_TRUE(agreed.empty());

    clock.Advance(31000);
    app.TableWindow()->ShowJoinTeamInvitation(text, 5000, 79);
    ASSERT_NE(window.Hall().Invitation(), nullptr);
    EXPECT_NE(window.Hall().Invitation(), first);
    window.Hall().Invitation()->AgreeButton()->click();
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_EQ(agreed[0], (std::pair<short, int>{1, 79}));
}

// The stored switch decides the sound at table start; the settings dialog
// shows it, and its OK applies a new one to the running table and stores
// it, even when storing fails.
TEST_F(TableWindowTest, TheSoundSettingRoundTrip) {
    struct Case {
        const char* name;
        std::optional<int> stored; // nothing: no value at all
        bool storeFails;
        bool soundAtStart;
        std::optional<int> storedAfter; // nothing: unreadable
    };
    const Case cases[] = {
        {"stored off", 0, false, false, 1},
        {"nothing stored", std::nullopt, false, true, 0},
        {"stored on, cannot store", 1, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        if (c.stored) {
            ASSERT_TRUE(platform::writeSoundSetting(*c.stored));
        }
        if (c.storeFails) { // a folder where the settings file should be
            QFile::remove(QDir(home.path()).filePath(QStringLiteral("vorlan/insound.conf")));
            ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("vorlan/insound.conf")));
        }

        CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
        ASSERT_TRUE(window.Start());
        CBilliardImp* table = window.Parts().Manager()->PlayTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->IsSoundOn(), c.soundAtStart);

        window.Parts().DeskHost().SetupButton()->click();
        auto* dialog = window.findChild<CSettingsDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->SoundBox()->isChecked(), c.soundAtStart);
        dialog->SoundBox()->setChecked(!c.soundAtStart);
        dialog->OkButton()->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(table->IsSoundOn(), !c.soundAtStart);
        // What reached the disk (the settings cache of this process would
        // still hand back a value that could not be written).
        QFile stored(QDir(home.path()).filePath(QStringLiteral("vorlan/insound.conf")));
        if (c.storedAfter) {
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_TRUE(stored.readAll().contains("Default=" + QByteArray::number(*c.storedAfter)));
        } else {
            EXPECT_FALSE(stored.open(QIODevice::ReadOnly) && stored.size() > 0);
        }

        // Opening it again shows the same, kept dialog with the table's switch.
        window.Parts().DeskHost().SetupButton()->click();
        EXPECT_EQ(window.findChildren<CSettingsDialog*>().size(), 1);
        EXPECT_EQ(dialog->SoundBox()->isChecked(), !c.soundAtStart);
        dialog->CancelButton()->click();
        EXPECT_EQ(table->IsSoundOn(), !c.soundAtStart);
    }
}

// The dialogs find the skin's pictures where the program's pack says, and
// take its dialog colours.
TEST_F(TableWindowTest, TheDialogsLookComesFromTheSkin) {
    // The packs lie in the game folder the hall names.
    app.Settings().m_sDllFileName = BILLIARDS_RESOURCE_DIR "/billiards.dll";
    app.ReloadResourcePack();
    ASSERT_TRUE(app.m_ResourcePack.IsLoaded());
    const CDialogLook look = tableDialogLook(app);
    for (const char* name : {"dlg_bk.png", "ok.png", "off.png", "force_color.png", "cancel.png"})
        EXPECT_FALSE(look.Picture(QLatin1String(name)).isNull()) << name;
    const CTableSkin skin = loadTableSkin(app.m_ResourcePack, QString(), 768);
    EXPECT_EQ(look.m_nText, skin.m_nDialogText);
    EXPECT_EQ(look.m_nCheckBack, skin.m_nCheckBack);
}

TEST_F(TableWindowTest, TheHallsLinesGoToTheChatAsText) {
    CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    app.TableWindow()->AddSystemLine(format, platform::gbk::fromUtf8("<b>消息</b>"));
    app.TableWindow()->AddAdvertisingLine(format, std::string("http://x.invalid"), "ad");
    EXPECT_EQ(window.Parts().Chat().Lines(),
              QString::fromUtf8("<b>消息</b>\nad  http://x.invalid"));
}

} // namespace
} // namespace billiards::tablewnd
