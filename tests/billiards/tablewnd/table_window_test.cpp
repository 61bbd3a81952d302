// The table window as the program and the hall reach it: the set-up that
// needs the desk plugin, the hall's join-team invitation at most once a
// minute, and the hall's lines in the chat panel.

#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

struct CSilentPlayer : INamedSoundPlayer {
    void Play(const platform::CResourcePack&, const QString&) override {}
};

CPlaytableApp::Environment quietEnvironment() {
    CPlaytableApp::Environment env;
    env.screenWidth = [] { return 1280; };
    env.soundPlayer = std::make_unique<CSilentPlayer>();
    return env;
}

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
    EXPECT_EQ(app.TableWindow(), &window);
    EXPECT_FALSE(window.Start());
    // The person list is made before the desk (a reviewed hand has no chat).
    ASSERT_EQ(hook.count(), 2u);
    EXPECT_EQ(hook.calls()[0].text, QString::fromUtf8("创建人员列表错误"));
    EXPECT_EQ(hook.last().text, QString::fromUtf8("组件版本不符,请重新下载游戏"));
    EXPECT_EQ(window.DeskHost().DeskWidget(), nullptr);
    // Closing needs no question: there is no table to leave.
    EXPECT_TRUE(window.MayClose());
}

TEST_F(TableWindowTest, WithTheDeskPluginTheDeskSitsCentredBesideTheSideColumn) {
    CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
    window.resize(1280, 1000);
    ASSERT_TRUE(window.Start());
    QWidget* desk = window.DeskHost().DeskWidget();
    ASSERT_NE(desk, nullptr);
    const int area = 1280 - CTableWindow::kSideWidth;
    EXPECT_EQ(window.DeskHost().geometry(), QRect(0, 0, area, 1000));
    EXPECT_EQ(desk->geometry(), QRect((area - 800) / 2, (1000 - 600) / 2, 800, 600));
    EXPECT_EQ(window.Chat().geometry().left(), area);
}

TEST_F(TableWindowTest, AReviewedHandHasTheReviewBoardAndThePersonListButNoChat) {
    CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
    ASSERT_TRUE(window.Start());
    ASSERT_NE(window.Manager()->ShowBoard(), nullptr);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("ShowBoard.GameShowBoard")), nullptr);
    EXPECT_NE(window.Manager()->PersonList(), nullptr);
    EXPECT_EQ(window.Manager()->ChatPanel(), nullptr);
}

TEST_F(TableWindowTest, AJoinTeamInvitationIsShownAtMostOnceAMinute) {
    CTableWindow window(app, nullptr, {QStringLiteral("/nonexistent")});
    const std::string text = platform::gbk::fromUtf8("lee 邀请你加入他的团队，你同意吗？");
    window.ShowJoinTeamInvitation(text, 5000, 77);
    ASSERT_NE(window.Invitation(), nullptr);
    EXPECT_EQ(window.Invitation()->Text(), QString::fromUtf8("lee 邀请你加入他的团队，你同意吗？"));
    CTimedDialog* first = window.Invitation();

    clock.advance(30000); // the first one timed out long ago: no answer
    window.ShowJoinTeamInvitation(text, 5000, 78);
    EXPECT_EQ(window.Invitation(), first);
    EXPECT_TRUE(agreed.empty());

    clock.advance(31000);
    window.ShowJoinTeamInvitation(text, 5000, 79);
    ASSERT_NE(window.Invitation(), nullptr);
    EXPECT_NE(window.Invitation(), first);
    window.Invitation()->AgreeButton()->click();
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_EQ(agreed[0], (std::pair<short, int>{1, 79}));
}

TEST_F(TableWindowTest, TheHallsLinesGoToTheChatAsText) {
    CTableWindow window(app, nullptr, {QStringLiteral(BEXLO_PLUGIN_DIR)});
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    window.AddSystemLine(format, platform::gbk::fromUtf8("<b>消息</b>"));
    window.AddAdvertisingLine(format, std::string("http://x.invalid"), "ad");
    EXPECT_EQ(window.Chat().Lines(), QString::fromUtf8("<b>消息</b>\nad  http://x.invalid"));
}

} // namespace
} // namespace billiards::tablewnd
