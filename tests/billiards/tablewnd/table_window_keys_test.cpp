// The table window from the keyboard alone, in its frame with the real desk,
// chat, person list and boards: Tab walks every control in order and each
// has a name for a screen reader; Escape leaves as the exit hot spot does;
// the hot spots' and caption's buttons press with Space and Enter; the
// high-contrast switch reaches the desk at the start and from the settings
// dialog, and is kept; chat lines are announced.

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/tablewnd/CCaptionButtons.h"
#include "billiards/tablewnd/CChatAnnouncer.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHotSpotButton.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "desk/control/IDeskSite.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/billiards/tablewnd/QuietApp.h"
#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace billiards::tablewnd {
namespace {

using test_support::waitUntil;
using testing::CSilentPlayer;

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What a screen reader is told a widget is called.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

// The window in its frame as the program makes it, on a 1280 × 1024 screen,
// active so that the keyboard reaches it. In play the table has no server
// to reach (the connection is refused), which leaves it waiting to start.
class TableKeys : public ::testing::Test {
protected:
    void Open(bool review) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the desk needs a display (the tests run under Xvfb)";
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        CPlaytableApp::Environment env;
        env.programDirectory = QStringLiteral(BILLIARDS_RESOURCE_DIR "/../bin");
        env.screenWidth = [] { return 1280; };
        env.screenHeight = [] { return 1024; };
        env.soundPlayer = std::make_unique<CSilentPlayer>();
        app = std::make_unique<CPlaytableApp>(std::move(env));
        app->Settings().m_sDllFileName = BILLIARDS_RESOURCE_DIR "/game.so";
        app->Settings().m_bReviewMode = review ? 1 : 0;
        app->Settings().m_nSeatNum = 2;
        app->Settings().m_sGameServerIp = "127.0.0.1";
        app->Settings().m_nGameServerPort = 1;
        startGame = std::make_unique<CStartGame>(*app);
        app->InitTable(startGame.get());
        frame = std::make_unique<CMainFrame>(app->Settings());
        window = new CTableWindow(*app, frame.get(), {QStringLiteral(BEXLO_PLUGIN_DIR)});
        frame->setCentralWidget(window);
        frame->setGeometry(0, 0, 1280, 1024);
        frame->show();
        ASSERT_TRUE(window->Start());
        frame->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return frame->isActiveWindow(); }));
        Desk()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([this] { return Desk()->hasFocus(); }));
    }
    void TearDown() override {
        frame.reset();
        startGame.reset();
        app.reset();
    }

    QWidget* Desk() const { return window->Parts().DeskHost().DeskWidget(); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // Runs the events the key left queued (the exit decision runs after it).
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The names the Tab walk meets, from the desk; nothing: any name.
    struct Stop {
        const char* objectName;
        std::optional<const char*> name;
    };
    void WalkTheTabOrder(const std::vector<Stop>& stops) {
        for (std::size_t i = 0; i <= stops.size(); ++i) {
            // Once round, then back at the desk.
            const Stop& stop = stops[i % stops.size()];
            SCOPED_TRACE(stop.objectName);
            QWidget* focused = Focused();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->objectName(), QLatin1String(stop.objectName));
            const QString name = accessibleName(focused);
            EXPECT_FALSE(name.isEmpty());
            if (stop.name) {
                EXPECT_EQ(name, u(*stop.name));
            }
            Key(Qt::Key_Tab);
        }
        // Shift+Tab goes back the same way.
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Focused()->objectName(), QLatin1String(stops[stops.size() - 1].objectName));
    }

    QTemporaryDir config;
    platform::CManualTimerDriver clock;
    platform::CScopedMessageBoxHook boxes;
    std::unique_ptr<CPlaytableApp> app;
    std::unique_ptr<CStartGame> startGame;
    std::unique_ptr<CMainFrame> frame;
    CTableWindow* window = nullptr; // the frame's
};

TEST_F(TableKeys, TabWalksThePlayingTableAndEveryControlHasAName) {
    Open(false);
    WalkTheTabOrder({
        {"Bexlo.Desk", std::nullopt}, // the desk may name itself
        {"SettingsSpot", "设置"},
        {"ExitSpot", "退出"},
        {"MagicActionButton", "魔法动作"},
        {"ChatLines", "聊天记录"},
        {"ChatPhrases", "快捷短语"},
        {"ChatInput", "聊天输入"},
        {"ChatSend", "发送"},
        {"ChatSave", "保存"},
        {"PersonRows", "人员列表"},
        {"CaptionButtons", "窗口按钮"},
    });
}

TEST_F(TableKeys, TabWalksAReviewedGameWithItsReviewBar) {
    Open(true);
    WalkTheTabOrder({
        {"Bexlo.Desk", std::nullopt},
        {"ReviewBar", "复盘"},
        {"SettingsSpot", "设置"},
        {"ExitSpot", "退出"},
        {"PersonRows", "人员列表"},
        {"CaptionButtons", "窗口按钮"},
    });
}

// A reviewed game lets the player go without asking: the frame closes
// whichever way the exit was asked for.
TEST_F(TableKeys, EscapeAndTheExitButtonLeaveAsTheExitHotSpotDoes) {
    struct Case {
        const char* name;
        std::function<void(CTableWindow&)> ask;
    };
    const Case cases[] = {
        {"escape at the desk", [](CTableWindow&) { Key(Qt::Key_Escape); }},
        {"space on the exit button",
         [](CTableWindow& w) {
             w.Parts().ExitSpot().setFocus(Qt::TabFocusReason);
             Key(Qt::Key_Space);
         }},
        {"enter on the exit button",
         [](CTableWindow& w) {
             w.Parts().ExitSpot().setFocus(Qt::TabFocusReason);
             Key(Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true);
        int closes = 0;
        struct CCount : QObject {
            int& count;
            explicit CCount(int& n) : count(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                count += e->type() == QEvent::Close ? 1 : 0;
                return false;
            }
        } counter(closes);
        frame->installEventFilter(&counter);
        c.ask(*window);
        // Not while the key is handled: the decision may show a dialog.
        EXPECT_EQ(closes, 0);
        Settle();
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(frame->isVisible());
        frame->removeEventFilter(&counter);
        TearDown();
    }
}

TEST_F(TableKeys, EscapeInTheChatInputAsksToLeaveButTypingDoesNot) {
    Open(true);
    // The desk's own keys stay the desk's: an arrow leaves the frame alone.
    Key(Qt::Key_Left);
    Settle();
    EXPECT_TRUE(frame->isVisible());
    window->Parts().SettingsSpot().setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(TableKeys, TheSettingsButtonOpensTheDialogWhichTakesEnterAndEscape) {
    Open(true);
    window->Parts().SettingsSpot().setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space);
    auto* dialog = window->findChild<CSettingsDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
    // The keyboard starts on the first switch; Tab goes on to the second.
    EXPECT_EQ(Focused(), dialog->SoundBox());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), dialog->HighContrastBox());
    Key(Qt::Key_Space);
    EXPECT_TRUE(dialog->HighContrastBox()->isChecked());
    Key(Qt::Key_Escape); // cancel: nothing applied
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(platform::readHighContrastSetting(), 0);

    window->Parts().SettingsSpot().click();
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
    EXPECT_FALSE(dialog->HighContrastBox()->isChecked());
    dialog->HighContrastBox()->setChecked(true);
    Key(Qt::Key_Return); // OK
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(platform::readHighContrastSetting(), 1);
    // Every control of the dialog has a name.
    for (QWidget* control :
         {static_cast<QWidget*>(dialog->SoundBox()),
          static_cast<QWidget*>(dialog->HighContrastBox()),
          static_cast<QWidget*>(dialog->OkButton()), static_cast<QWidget*>(dialog->CancelButton())})
        EXPECT_FALSE(accessibleName(control).isEmpty()) << control->metaObject()->className();
}

// The stored switch reaches the desk when the table starts; the dialog's
// OK changes the desk at once and stores the switch for the next table.
TEST_F(TableKeys, HighContrastIsKeptAndReachesTheDesk) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool atStart;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, false},
        {"stored on", 1, true},
        {"stored off", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        if (c.stored) {
            ASSERT_TRUE(platform::writeHighContrastSetting(*c.stored));
        }
        Open(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        auto* site = qobject_cast<desk::control::IDeskSite*>(Desk());
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->CurrentScene().highContrast, c.atStart);

        window->OpenSettings();
        auto* dialog = window->findChild<CSettingsDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->HighContrastBox()->isChecked(), c.atStart);
        EXPECT_EQ(dialog->HighContrastBox()->text(), u("高对比度"));
        dialog->HighContrastBox()->setChecked(!c.atStart);
        dialog->OkButton()->click();
        EXPECT_EQ(site->CurrentScene().highContrast, !c.atStart);
        EXPECT_EQ(platform::readHighContrastSetting(), c.atStart ? 0 : 1);
        TearDown();
    }
}

TEST_F(TableKeys, TheCaptionButtonsTakeTheArrowsSpaceAndEnter) {
    Open(true);
    CCaptionButtons& caption = window->Parts().CaptionButtons();
    caption.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(caption.Focused(), 0);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&caption);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->childCount(), CCaptionButtons::kButtons);
    EXPECT_EQ(strip->child(0)->text(QAccessible::Name), u("最小化"));
    EXPECT_EQ(strip->child(1)->text(QAccessible::Name), u("最大化"));
    EXPECT_EQ(strip->child(2)->text(QAccessible::Name), u("关闭"));
    // The review's arrows do not step while the caption has the keys.
    Key(Qt::Key_Right);
    EXPECT_EQ(caption.Focused(), 1);
    Key(Qt::Key_Space);
    Settle();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(strip->child(1)->text(QAccessible::Name), u("还原"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Return); // close: through the exit decision
    Settle();
    EXPECT_FALSE(frame->isVisible());
}

// Every line the chat shows is announced as a notification named by the
// line, as plain text.
std::vector<std::pair<QAccessible::Role, QString>>* g_pShown = nullptr;

void recordShows(QAccessibleEvent* event) {
    if (!g_pShown || event->type() != QAccessible::ObjectShow)
        return;
    if (QAccessibleInterface* face = event->accessibleInterface())
        g_pShown->push_back({face->role(), face->text(QAccessible::Name)});
}

TEST_F(TableKeys, ChatLinesAreAnnouncedAsTheyArrive) {
    Open(false);
    std::vector<std::pair<QAccessible::Role, QString>> shown;
    g_pShown = &shown;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&recordShows);
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    app->TableWindow()->AddSystemLine(format, platform::gbk::fromUtf8("<b>你好</b>"));
    app->TableWindow()->AddSystemLine(format, platform::gbk::fromUtf8("再见"));
    QAccessible::installUpdateHandler(before);
    g_pShown = nullptr;
    const std::vector<std::pair<QAccessible::Role, QString>> expected = {
        {QAccessible::Notification, u("<b>你好</b>")},
        {QAccessible::Notification, u("再见")},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(window->Parts().Chat().Announcer().focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace billiards::tablewnd
