/*
 * Tests for the message box wrapper in two modes. While a CScopedMessageBoxHook is alive, each
 * MessageBox call is recorded and answered, from queued answers first and then with the first
 * button of its set, and no window is created. Nested hooks stack, so the newest takes the calls
 * until it is destroyed. Without a hook a real QMessageBox runs modally, and a zero-delay timer
 * reads its icon and title and closes it, which checks how icons map and what closing without a
 * button returns.
 */
#include "platform/msgbox/MessageBox.h"

#include "platform/text/Gbk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::CScopedMessageBoxHook;
using platform::MessageBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

// With no caption, icon or buttons given, the call is recorded with an empty caption,
// MsgIcon::None and MsgButtons::Ok, and it answers Ok.
TEST(MessageBoxHook, RecordsEveryCallInsteadOfShowingIt) {
    CScopedMessageBoxHook hook;
    QWidget parent;
    EXPECT_EQ(MessageBox(&parent, QStringLiteral("组件版本不符,请重新下载游戏")), MsgResult::Ok);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("Failed to create device"),
                         QStringLiteral("D3D9 Application"), MsgIcon::Error),
              MsgResult::Ok);
    ASSERT_EQ(hook.Count(), 2u);
    EXPECT_EQ(hook.Calls()[0].parent, &parent);
    EXPECT_EQ(hook.Calls()[0].text, QStringLiteral("组件版本不符,请重新下载游戏"));
    EXPECT_TRUE(hook.Calls()[0].caption.isEmpty());
    EXPECT_EQ(hook.Calls()[0].icon, MsgIcon::None);
    EXPECT_EQ(hook.Last().caption, QStringLiteral("D3D9 Application"));
    EXPECT_EQ(hook.Last().icon, MsgIcon::Error);
    EXPECT_EQ(hook.Last().buttons, MsgButtons::Ok);
    // The hook creates no widget, so the only top-level widget is the test's own `parent`.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1); // only `parent`
}

TEST(MessageBoxHook, AnswersFromTheScriptThenWithTheDefaultButton) {
    CScopedMessageBoxHook hook;
    // Queued answers are used oldest first, one for each call, whatever buttons that call asks
    // for.
    hook.Answer(MsgResult::No);
    hook.Answer(MsgResult::Cancel);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("a"), {}, MsgIcon::Question, MsgButtons::YesNo),
              MsgResult::No);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("b"), {}, MsgIcon::None, MsgButtons::OkCancel),
              MsgResult::Cancel);
    struct Case {
        MsgButtons buttons;
        MsgResult expected;
    };
    // Once the queue is empty, each button set is answered with its first button, e.g. YesNoCancel
    // gives Yes and AbortRetryIgnore gives Abort.
    const Case defaults[] = {{MsgButtons::Ok, MsgResult::Ok},
                             {MsgButtons::OkCancel, MsgResult::Ok},
                             {MsgButtons::YesNo, MsgResult::Yes},
                             {MsgButtons::YesNoCancel, MsgResult::Yes},
                             {MsgButtons::RetryCancel, MsgResult::Retry},
                             {MsgButtons::AbortRetryIgnore, MsgResult::Abort}};
    for (const Case& c : defaults)
        EXPECT_EQ(MessageBox(nullptr, QStringLiteral("c"), {}, MsgIcon::None, c.buttons),
                  c.expected);
    // Every call is recorded, scripted or not: 2 answered from the queue plus 6 from the defaults
    // makes 8.
    EXPECT_EQ(hook.Count(), 8u);
}

// The inner hook takes the calls while it lives, and the outer one records none of them; once the
// inner is destroyed, calls go to the outer again.
TEST(MessageBoxHook, NestedHooksAnswerNewestFirstAndRestoreOnExit) {
    CScopedMessageBoxHook outer;
    {
        CScopedMessageBoxHook inner;
        inner.Answer(MsgResult::No);
        EXPECT_EQ(
            MessageBox(nullptr, QStringLiteral("inner"), {}, MsgIcon::None, MsgButtons::YesNo),
            MsgResult::No);
        EXPECT_EQ(inner.Count(), 1u);
    }
    MessageBox(nullptr, QStringLiteral("outer"));
    ASSERT_EQ(outer.Count(), 1u);
    EXPECT_EQ(outer.Last().text, QStringLiteral("outer"));
}

TEST(MessageBoxHook, CallbackSeesTheCallWhileTheBoxWouldBeOpen) {
    CScopedMessageBoxHook hook;
    int seen = 0;
    hook.OnCall([&](const platform::MessageBoxCall& call) {
        ++seen;
        EXPECT_EQ(call.text, QStringLiteral("x"));
        // The callback runs after the call has been added to the record, so Count() already
        // includes it.
        EXPECT_EQ(hook.Count(), 1u);
    });
    MessageBox(nullptr, QStringLiteral("x"));
    EXPECT_EQ(seen, 1);
}

TEST(MessageBoxHook, GbkTextsAreConvertedForTheBox) {
    CScopedMessageBoxHook hook;
    // fromUtf8 gives GBK bytes; MessageBoxGbk must decode them back so the recorded QStrings equal
    // the UTF-8 originals.
    const std::string text = platform::gbk::fromUtf8("GetSeatNoFromLoc: 无效loc:5");
    const std::string caption = platform::gbk::fromUtf8("台球");
    platform::MessageBoxGbk(nullptr, text, caption, MsgIcon::Warning);
    EXPECT_EQ(hook.Last().text, QStringLiteral("GetSeatNoFromLoc: 无效loc:5"));
    EXPECT_EQ(hook.Last().caption, QStringLiteral("台球"));
    EXPECT_EQ(hook.Last().icon, MsgIcon::Warning);
}

// Without a hook the box is a real QMessageBox; a zero-delay timer plays the
// user and presses a button once the box runs its loop.
MsgResult pressWhenShown(QMessageBox::StandardButton button, QMessageBox::Icon* icon,
                         QString* caption, const std::function<MsgResult()>& show) {
    // The zero-delay timer only fires once the modal box's own event loop is running, so at that
    // moment the active modal widget is the box.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only this lambda; the box would then stay open.
        ASSERT_NE(box, nullptr);
        *icon = box->icon();
        *caption = box->windowTitle();
        // NoButton stands for closing the box without pressing anything, which reject() does.
        if (button == QMessageBox::NoButton)
            box->reject();
        else
            box->button(button)->click();
    });
    // show() blocks in the modal loop until the timer has closed the box, then returns its result.
    return show();
}

TEST(MessageBoxWidget, ReturnsTheButtonThePlayerPressed) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    EXPECT_EQ(pressWhenShown(QMessageBox::No, &icon, &caption,
                             [] {
                                 return MessageBox(nullptr, QStringLiteral("q"),
                                                   QStringLiteral("cap"), MsgIcon::Question,
                                                   MsgButtons::YesNoCancel);
                             }),
              MsgResult::No);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(caption, QStringLiteral("cap"));
    EXPECT_EQ(pressWhenShown(QMessageBox::Retry, &icon, &caption,
                             [] {
                                 return MessageBox(nullptr, QStringLiteral("r"), {}, MsgIcon::Error,
                                                   MsgButtons::RetryCancel);
                             }),
              MsgResult::Retry);
    // MsgIcon::Error is shown as QMessageBox::Critical.
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(MessageBoxWidget, ClosingWithoutAButtonCancelsOrConfirms) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    // Rejecting an OkCancel box answers Cancel, while rejecting a box that has only Ok answers Ok.
    EXPECT_EQ(pressWhenShown(QMessageBox::NoButton, &icon, &caption,
                             [] {
                                 return MessageBox(nullptr, QStringLiteral("c"), {}, MsgIcon::None,
                                                   MsgButtons::OkCancel);
                             }),
              MsgResult::Cancel);
    EXPECT_EQ(pressWhenShown(
                  QMessageBox::NoButton, &icon, &caption,
                  [] { return MessageBox(nullptr, QStringLiteral("o"), {}, MsgIcon::Warning); }),
              MsgResult::Ok);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace
