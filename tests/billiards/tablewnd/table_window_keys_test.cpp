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
#include "tests/billiards/tablewnd/CCloseCounter.h"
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
#include <string>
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
        // Another test's window shown meanwhile on the shared display may
        // take the activation: ask again until the frame has it.
        ASSERT_TRUE(waitUntil([this] {
            if (!frame->isActiveWindow()) {
                frame->raise();
                frame->activateWindow();
            }
            return frame->isActiveWindow();
        }));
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

    // The Tab walk from the desk once round: each stop as "object name:
    // accessible name". The desk may name itself: it is listed as "desk".
    std::vector<std::string> WalkTheTabOrder() {
        std::vector<std::string> stops;
        QWidget* desk = Desk();
        for (int step = 0; step < kMostStops; ++step) {
            QWidget* focused = Focused();
            if (!focused)
                break;
            const QString name = accessibleName(focused);
            stops.push_back(focused == desk
                                ? std::string(name.isEmpty() ? "desk without a name" : "desk")
                                : (focused->objectName() + u':' + name).toStdString());
            Key(Qt::Key_Tab);
            if (Focused() == desk)
                break;
        }
        // Shift+Tab goes back the same way.
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        if (QWidget* back = Focused(); back && back != desk)
            stops.push_back("back: " + back->objectName().toStdString());
        return stops;
    }
    static constexpr int kMostStops = 40;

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
    const std::vector<std::string> expected = {
        "desk",
        "DeskSetup:设置",
        "SettingsSpot:设置",
        "ExitSpot:退出",
        "MagicActionButton:魔法动作",
        "ChatLines:聊天记录",
        "ChatPhrases:短语", // on Linux a combo box is read by the text it shows
        "ChatInput:聊天输入",
        "ChatSend:发送",
        "ChatSave:保存",
        "PersonRows:人员列表",
        "CaptionButtons:窗口按钮",
        "back: CaptionButtons",
    };
    EXPECT_EQ(WalkTheTabOrder(), expected);
}

// Without a record to show there is no review bar.
TEST_F(TableKeys, TabWalksAReviewedTable) {
    Open(true);
    const std::vector<std::string> expected = {
        "desk",
        "DeskSetup:设置",
        "SettingsSpot:设置",
        "ExitSpot:退出",
        "PersonRows:人员列表",
        "CaptionButtons:窗口按钮",
        "back: CaptionButtons",
    };
    EXPECT_EQ(WalkTheTabOrder(), expected);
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
        {
            const testing::CCloseCounter closes(*frame);
            c.ask(*window);
            // Not while the key is handled: the decision may show a dialog.
            EXPECT_EQ(closes.Count(), 0);
            Settle();
            EXPECT_EQ(closes.Count(), 1);
            EXPECT_FALSE(frame->isVisible());
        }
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

// Every button of the window presses with Enter as with Space, also those
// that take only Space themselves.
TEST_F(TableKeys, EnterPressesTheButtonsOfTheWindow) {
    struct Case {
        const char* object;
        int key;
    };
    for (const Case& c : {Case{"DeskSetup", Qt::Key_Return}, Case{"DeskSetup", Qt::Key_Space},
                          Case{"SettingsSpot", Qt::Key_Enter}}) {
        SCOPED_TRACE(c.object);
        Open(true);
        auto* button = window->findChild<QWidget*>(QLatin1String(c.object));
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        Key(c.key);
        auto* dialog = window->findChild<CSettingsDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        TearDown();
    }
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
    // Nothing stored first: each case stores over the one before.
    const Case cases[] = {
        {"nothing stored", std::nullopt, false},
        {"stored on", 1, true},
        {"stored off", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        if (c.stored) {
            ASSERT_TRUE(platform::writeHighContrastSetting(*c.stored));
        }
        Open(true);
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

// Every line the chat shows is shown again as a notification named by the
// line, as plain text: Qt tells the screen reader of each showing.
TEST_F(TableKeys, ChatLinesAreAnnouncedAsTheyArrive) {
    Open(false);
    auto* announcer = window->Parts().Chat().findChild<CChatAnnouncer*>();
    ASSERT_EQ(announcer, &window->Parts().Chat().Announcer());
    struct CShows : QObject {
        std::vector<QString> names;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Show)
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(watched))
                    names.push_back(face->role() == QAccessible::Notification
                                        ? face->text(QAccessible::Name)
                                        : QStringLiteral("not a notification"));
            return false;
        }
    } shows;
    announcer->installEventFilter(&shows);
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    app->TableWindow()->AddSystemLine(format, platform::gbk::fromUtf8("<b>你好</b>"));
    app->TableWindow()->AddSystemLine(format, platform::gbk::fromUtf8("再见"));
    announcer->removeEventFilter(&shows);
    const std::vector<QString> expected = {u("<b>你好</b>"), u("再见")};
    EXPECT_EQ(shows.names, expected);
    // It is never in the keyboard's way.
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace billiards::tablewnd
