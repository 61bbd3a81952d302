// The table's small dialogs: the self-closing question, the kept notice box
// whose OK closes the main window, and the own exit choice.

#include "billiards/tablewnd/CExitDialog.h"
#include "billiards/tablewnd/CNoticeBox.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace billiards::tablewnd {
namespace {

using Answer = CTimedDialog::Answer;

struct TimedDialogTest : ::testing::Test {
    platform::CManualTimerDriver clock;
    CTimedDialog dialog;
    std::vector<Answer> answers;

    void Open(int limitMs) {
        dialog.SetTimeLimit(limitMs);
        dialog.OnAnswer([this](Answer a) { answers.push_back(a); });
        dialog.ShowModeless(nullptr);
    }
};

TEST_F(TimedDialogTest, RunningOutOfTimeIsARefusalGivenOnce) {
    Open(4000);
    clock.advance(3999);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(dialog.SecondsShown(), 3);
    clock.advance(1);
    ASSERT_EQ(answers, std::vector<Answer>{Answer::TimedOut});
    EXPECT_FALSE(dialog.isVisible());
    // Nothing runs on: no second answer, no counting.
    clock.advance(10000);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(clock.activeCount(), 0);
}

TEST_F(TimedDialogTest, ButtonsAndEscapeAnswer) {
    struct Case {
        const char* name;
        std::function<void(CTimedDialog&)> act;
        Answer expected;
    };
    const Case cases[] = {
        {"agree", [](CTimedDialog& d) { d.AgreeButton()->click(); }, Answer::Agreed},
        {"disagree", [](CTimedDialog& d) { d.RefuseButton()->click(); }, Answer::Refused},
        {"escape", [](CTimedDialog& d) { static_cast<QDialog&>(d).reject(); }, Answer::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Open(4000);
        c.act(dialog);
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
        EXPECT_EQ(clock.activeCount(), 0);
        // A click after the answer changes nothing.
        dialog.AgreeButton()->click();
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(TimedDialogTest, TextIsShownAsWrittenNeverAsMarkup) {
    const std::string gbk = platform::gbk::fromUtf8("<b>小李</b>(lee)要退出,你同意吗?");
    dialog.SetTextGbk(gbk);
    EXPECT_EQ(dialog.Text(), QString::fromUtf8("<b>小李</b>(lee)要退出,你同意吗?"));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(TimedDialogTest, DismissEndsWithoutAnAnswer) {
    Open(4000);
    dialog.Dismiss();
    clock.advance(5000);
    EXPECT_TRUE(answers.empty());
}

TEST(NoticeBoxTest, OkClosesTheMainWindowOnlyInThatMode) {
    int closes = 0;
    CNoticeBox box(nullptr, [&] { ++closes; });
    box.ShowText(QStringLiteral("first"), false);
    box.OkButton()->click();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(box.isVisible());

    box.ShowGbk(platform::gbk::fromUtf8("不能连接服务器，游戏结束"), true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.Text(), QString::fromUtf8("不能连接服务器，游戏结束"));
    box.OkButton()->click();
    EXPECT_EQ(closes, 1);
}

TEST(NoticeBoxTest, ANewerTextReplacesTheOneShown) {
    CNoticeBox box(nullptr, {});
    box.ShowText(QStringLiteral("<i>one</i>"), true);
    box.ShowText(QStringLiteral("two"), true);
    EXPECT_EQ(box.Text(), QStringLiteral("two"));
}

TEST(ExitDialogTest, AskingIsOfferedOnlyWhileAllowed) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        CExitDialog dialog(nullptr, allowed);
        EXPECT_EQ(dialog.AskButton()->isEnabled(), allowed);
        EXPECT_TRUE(dialog.ForceButton()->isEnabled());
    }
}

TEST(ExitDialogTest, EachButtonEndsWithItsChoice) {
    struct Case {
        QPushButton* (CExitDialog::*button)() const;
        CExitDialog::Choice expected;
    };
    const Case cases[] = {
        {&CExitDialog::ForceButton, CExitDialog::Choice::Force},
        {&CExitDialog::AskButton, CExitDialog::Choice::Ask},
        {&CExitDialog::CancelButton, CExitDialog::Choice::Cancel},
    };
    for (const Case& c : cases) {
        CExitDialog dialog(nullptr, true);
        QTimer::singleShot(0, &dialog, [&] { (dialog.*c.button)()->click(); });
        dialog.exec();
        EXPECT_EQ(dialog.Result(), c.expected);
    }
}

} // namespace
} // namespace billiards::tablewnd
