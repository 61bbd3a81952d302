// The table's small dialogs: the self-closing question (its size and button
// places, its clock and answers, modal and modeless), the kept notice box
// whose OK closes the main window, the own exit choice, and what every one
// of them does with its pictures missing.

#include "billiards/tablewnd/CExitDialog.h"
#include "billiards/tablewnd/CNoticeBox.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace billiards::tablewnd {
namespace {

using Answer = CTimedDialog::Answer;

// The generated skin's pictures.
CDialogLook skinLook() {
    // The look points at TEST_SKIN_DIR, a folder fixed when the tests are built, and keeps every
    // other CDialogLook field at its default.
    CDialogLook look;
    look.m_sImageFolder = QStringLiteral(TEST_SKIN_DIR);
    return look;
}

// The tests expect no folder at this path, so every picture read from it is null; the
// missing-pictures test relies on that to check sizes and answers without images.
CDialogLook missingLook() {
    CDialogLook look;
    look.m_sImageFolder = QStringLiteral("/nonexistent/skin");
    return look;
}

// A left press (and optionally a drag and release) at `at` in `widget`, as
// the window system would deliver it.
void press(QWidget& widget, QPoint at) {
    // The event carries the local point and its global position, so the handler sees a matching
    // pair. sendEvent delivers at once, so whatever the dialog does with the press is done when
    // this returns.
    QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The global start point is taken before the press. The move and release positions are offsets
// from it, so a dialog that moves during the drag does not change where the cursor is reported.
// The move reports the left button as still held, and the release reports no button held.
void drag(QWidget& widget, QPoint from, QPoint by) {
    const QPoint fromGlobal = widget.mapToGlobal(from);
    press(widget, from);
    QMouseEvent move(QEvent::MouseMove, from + by, fromGlobal + by, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + by, fromGlobal + by, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// Runs `act` on the dialog once its modal loop runs.
void whenShown(std::function<void()> act) {
    // A zero-time single shot runs on the next pass of the event loop. Queued just before Exec or
    // exec, that pass is the dialog's own modal loop, so `act` runs while the dialog is up. It
    // must end the dialog, or the call never returns.
    QTimer::singleShot(0, std::move(act));
}

// Members are built in declaration order, so the clock exists before the dialog and outlives it.
// Every Advance below is what drives the dialog's time limit.
struct TimedDialogTest : ::testing::Test {
    platform::CManualTimerDriver clock;
    CTimedDialog dialog;
    std::vector<Answer> answers;

    // Open is called more than once on the same dialog in some tests, and each of those tests
    // expects one entry per answer. Each OnAnswer call is therefore expected to replace the
    // earlier callback rather than add another.
    void Open(int limitMs) {
        dialog.SetTimeLimit(limitMs);
        dialog.OnAnswer([this](Answer a) { answers.push_back(a); });
        dialog.ShowModeless(nullptr);
    }
};

// With a 4000 ms limit, nothing happens at 3999 ms. The last millisecond gives exactly one
// TimedOut, hides the dialog and leaves it not accepted.
TEST_F(TimedDialogTest, RunningOutOfTimeIsARefusalGivenOnce) {
    Open(4000);
    clock.Advance(3999);
    EXPECT_TRUE(answers.empty());
    // SecondsShown counts whole seconds elapsed, so 3999 ms reads 3.
    EXPECT_EQ(dialog.SecondsShown(), 3);
    clock.Advance(1);
    ASSERT_EQ(answers, std::vector<Answer>{Answer::TimedOut});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsAccepted());
    // Nothing runs on: no second answer, no counting.
    clock.Advance(10000);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(dialog.SecondsShown(), 3);
    // After the time-out, 10000 more ms add no answer and no second. An ActiveCount of 0 shows the
    // dialog left no timer running.
    EXPECT_EQ(clock.ActiveCount(), 0);
}

// 2500 ms reads 2. After Dismiss and a new showing the count is back to 0, and one more second
// reads 1, so each showing starts its own count.
TEST_F(TimedDialogTest, TheCountStartsAgainWithEachShowing) {
    Open(8000);
    clock.Advance(2500);
    EXPECT_EQ(dialog.SecondsShown(), 2);
    dialog.Dismiss();
    Open(8000);
    EXPECT_EQ(dialog.SecondsShown(), 0);
    clock.Advance(1000);
    EXPECT_EQ(dialog.SecondsShown(), 1);
}

TEST_F(TimedDialogTest, ButtonsAndEscapeAnswer) {
    struct Case {
        const char* name;
        std::function<void(CTimedDialog&)> act;
        Answer expected;
        bool accepted, refused;
    };
    // Each case gives the act, the one expected answer and the expected IsAccepted/IsRefused pair.
    // The escape case calls QDialog::reject, the slot the Escape key reaches in a QDialog.
    const Case cases[] = {
        {"agree", [](CTimedDialog& d) { d.AgreeButton()->click(); }, Answer::Agreed, true, false},
        {"disagree", [](CTimedDialog& d) { d.RefuseButton()->click(); }, Answer::Refused, false,
         true},
        {"escape", [](CTimedDialog& d) { static_cast<QDialog&>(d).reject(); }, Answer::Refused,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives across the loop, so the previous case's answer is cleared before the
        // dialog is opened again.
        answers.clear();
        Open(4000);
        c.act(dialog);
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
        EXPECT_EQ(dialog.IsAccepted(), c.accepted);
        EXPECT_EQ(dialog.IsRefused(), c.refused);
        // Any answer, not only the time-out, must stop the dialog's clock.
        EXPECT_EQ(clock.ActiveCount(), 0);
        // A click after the answer changes nothing.
        dialog.AgreeButton()->click();
        // This click comes after the answer on the now hidden dialog. It is expected to add
        // nothing.
        EXPECT_EQ(answers.size(), 1u);
    }
}

// A QDialog's default button is the one Enter presses, so Enter refuses. The dialog is also
// expected to show without taking activation and to stay above other windows.
TEST_F(TimedDialogTest, DisagreeingIsTheDefaultAndHasTheFocus) {
    Open(4000);
    EXPECT_TRUE(dialog.RefuseButton()->isDefault());
    EXPECT_FALSE(dialog.AgreeButton()->isDefault());
    EXPECT_EQ(dialog.focusWidget(), dialog.RefuseButton());
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The text is set as GBK bytes and must decode to the same characters, tags included. The width
// check proves the tags are measured as plain characters: advance of the whole string plus 50.
TEST_F(TimedDialogTest, TextIsShownAsWrittenNeverAsMarkup) {
    const QString text = QString::fromUtf8("<b>小李</b>(lee)要退出,你同意吗?");
    dialog.SetTextGbk(platform::gbk::fromUtf8("<b>小李</b>(lee)要退出,你同意吗?"));
    EXPECT_EQ(dialog.Text(), text);
    Open(4000);
    // The dialog is as wide as the text with its tags, not as the bold name.
    EXPECT_EQ(dialog.width(), QFontMetrics(dialog.font()).horizontalAdvance(text) + 50);
}

// Dismiss hides the dialog without answering and stops its clock. Running 5000 ms past a 4000 ms
// limit therefore brings no TimedOut.
TEST_F(TimedDialogTest, DismissEndsWithoutAnAnswer) {
    Open(4000);
    dialog.Dismiss();
    clock.Advance(5000);
    EXPECT_TRUE(answers.empty());
}

// The size follows the text; the buttons sit at the edges of a narrow
// dialog and 100 pixels apart in the middle of a wide one, lower when it is
// modal and wide.
TEST(TimedDialogPlaces, SizesAndButtonPlaces) {
    platform::CManualTimerDriver clock;
    const QString narrow = QString::fromUtf8("好吗?");
    const QString wide = QString::fromUtf8("你想当逃兵吗？这一局还没有打完呢");
    struct Case {
        const char* name;
        // The reference binds to the locals `narrow` and `wide`, which outlive the cases array.
        const QString& text;
        bool modal, messageOnly;
        bool narrow;
        int height;
        std::optional<int> buttonTop;
    };
    // Width is text advance plus 50, and it is narrow when that is at most 150. Narrow buttons sit
    // 10 px in from each edge: agree at 10, refuse at width − 60. In a wide dialog the two 50 px
    // buttons span 150 px, centred: for width 250, agree sits at 50 and refuse at 150. Wide modal
    // buttons sit at y 60, the others at 50. Message-only is 60 high and hides both buttons.
    const Case cases[] = {
        {"narrow modeless", narrow, false, false, true, 85, 50},
        {"narrow modal", narrow, true, false, true, 85, 50},
        {"wide modeless", wide, false, false, false, 85, 50},
        {"wide modal", wide, true, false, false, 85, 60},
        {"message only", wide, false, true, false, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTimedDialog dialog;
        dialog.SetText(c.text);
        dialog.SetMessageOnly(c.messageOnly);
        QRect size, agree, refuse;
        bool buttonsShown = false;
        // The geometry is read while the dialog is shown. In the modal case that means inside
        // Exec, before the Refuse click ends it.
        const auto look = [&] {
            size = dialog.rect();
            agree = dialog.AgreeButton()->geometry();
            refuse = dialog.RefuseButton()->geometry();
            // isVisibleTo asks whether the button would show relative to the dialog, whatever the
            // dialog's own visibility is at that moment.
            buttonsShown = dialog.AgreeButton()->isVisibleTo(&dialog);
        };
        if (c.modal) {
            whenShown([&] {
                look();
                dialog.RefuseButton()->click();
            });
            EXPECT_EQ(dialog.Exec(), Answer::Refused);
        } else {
            dialog.ShowModeless(nullptr);
            look();
        }
        const int width = QFontMetrics(dialog.font()).horizontalAdvance(c.text) + 50;
        // This keeps each text on the intended side of the 150 px threshold with the font actually
        // in use. Without it, a different font could silently test the other layout.
        ASSERT_EQ(width <= 150, c.narrow) << width;
        EXPECT_EQ(size.size(), QSize(width, c.height));
        EXPECT_EQ(buttonsShown, c.buttonTop.has_value());
        if (!c.buttonTop)
            continue;
        // This reproduces the placement rule from the case table's comment, for the agree and
        // refuse left edges.
        const int agreeLeft = c.narrow ? 10 : (width - 150) / 2;
        const int refuseLeft = c.narrow ? width - 60 : agreeLeft + 100;
        EXPECT_EQ(agree, QRect(agreeLeft, *c.buttonTop, 50, 20));
        EXPECT_EQ(refuse, QRect(refuseLeft, *c.buttonTop, 50, 20));
    }
}

// Exec returns the answer itself. The time-out case reaches the 8000 ms limit in two steps from
// inside the modal loop.
TEST(TimedDialogModal, ReturnsTheAnswerOrTheTimeOut) {
    platform::CManualTimerDriver clock;
    struct Case {
        const char* name;
        std::function<void(CTimedDialog&)> act;
        Answer expected;
    };
    const Case cases[] = {
        {"agree", [](CTimedDialog& d) { d.AgreeButton()->click(); }, Answer::Agreed},
        {"disagree", [](CTimedDialog& d) { d.RefuseButton()->click(); }, Answer::Refused},
        {"time out",
         [&](CTimedDialog&) {
             clock.Advance(7999);
             clock.Advance(1);
         },
         Answer::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTimedDialog dialog;
        dialog.SetText(QString::fromUtf8("你想招惹众怒吗？"));
        dialog.SetTimeLimit(8000);
        // The value -1 marks that the act never ran.
        int seconds = -1;
        whenShown([&] {
            c.act(dialog);
            seconds = dialog.SecondsShown();
        });
        EXPECT_EQ(dialog.Exec(), c.expected);
        // SecondsShown is read after the act. It is 7 after a time-out, the count at 7999 ms
        // frozen by the answer, and 0 when a button is clicked at once.
        EXPECT_EQ(seconds, c.expected == Answer::TimedOut ? 7 : 0);
        EXPECT_EQ(clock.ActiveCount(), 0);
    }
}

// The second constructor argument is what OK calls in closing mode. A showing with `false` hides
// on OK without calling it and then returns the box to closing mode. A GBK text shown with `true`
// makes OK call it once.
TEST(NoticeBoxTest, OkClosesTheMainWindowOnlyInThatMode) {
    int closes = 0;
    CNoticeBox box(nullptr, [&] { ++closes; });
    box.ShowText(QStringLiteral("first"), false);
    box.OkButton()->click();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.ClosesOnOk()); // back to its usual mode

    box.ShowGbk(platform::gbk::fromUtf8("不能连接服务器，游戏结束"), true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.Text(), QString::fromUtf8("不能连接服务器，游戏结束"));
    box.OkButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(box.isVisible());
}

// A second ShowText while the box is up replaces the text, and the first text's tags do not carry
// over.
TEST(NoticeBoxTest, ANewerTextReplacesTheOneShown) {
    CNoticeBox box(nullptr, {});
    box.ShowText(QStringLiteral("<i>one</i>"), true);
    box.ShowText(QStringLiteral("two"), true);
    EXPECT_EQ(box.Text(), QStringLiteral("two"));
}

// The box is centred across the screen and sits one box height below centre. On a 1080 px high
// screen the top is (1080 − 85) / 2 + 85 = 582. OK is centred 53 px down and is the default
// button.
TEST(NoticeBoxTest, SitsCentredAcrossTheScreenBelowItsMiddle) {
    CNoticeBox box(nullptr, {});
    const QString text = QString::fromUtf8("由于网络故障,游戏结束");
    box.ShowText(text, true);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int width = QFontMetrics(box.font()).horizontalAdvance(text) + 50;
    EXPECT_EQ(box.geometry(), QRect(screen.left() + (screen.width() - width) / 2,
                                    screen.top() + (screen.height() - 85) / 2 + 85, width, 85));
    EXPECT_EQ(box.OkButton()->geometry(), QRect((width - 50) / 2, 53, 50, 20));
    EXPECT_TRUE(box.OkButton()->isDefault());
}

// QAbstractButton::click does nothing on a disabled button, so without asking allowed, Result
// keeps Cancel. Force is enabled either way. The dialog does not need to be shown for a click to
// set Result.
TEST(ExitDialogTest, AskingIsOfferedOnlyWhileAllowed) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        CExitDialog dialog(nullptr, allowed, skinLook());
        EXPECT_EQ(dialog.AskButton()->isEnabled(), allowed);
        EXPECT_TRUE(dialog.ForceButton()->isEnabled());
        // A disabled button never answers, whatever reaches it.
        dialog.AskButton()->click();
        EXPECT_EQ(dialog.Result(),
                  allowed ? CExitDialog::Choice::Ask : CExitDialog::Choice::Cancel);
    }
}

// `ended` is read right after the act, so each act must itself close the modal loop. The press at
// (width − 25, 25) falls inside the close square, whose rectangle runs from width − 40 to width −
// 10 across and from 10 to 40 down.
TEST(ExitDialogTest, EachButtonAndTheCloseSquareEndWithTheirChoice) {
    struct Case {
        const char* name;
        std::function<void(CExitDialog&)> act;
        CExitDialog::Choice expected;
    };
    const Case cases[] = {
        {"force", [](CExitDialog& d) { d.ForceButton()->click(); }, CExitDialog::Choice::Force},
        {"ask", [](CExitDialog& d) { d.AskButton()->click(); }, CExitDialog::Choice::Ask},
        {"cancel", [](CExitDialog& d) { d.CancelButton()->click(); }, CExitDialog::Choice::Cancel},
        {"close square", [](CExitDialog& d) { press(d, QPoint(d.width() - 25, 25)); },
         CExitDialog::Choice::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExitDialog dialog(nullptr, true, skinLook());
        bool ended = false;
        whenShown([&] {
            c.act(dialog);
            ended = !dialog.isVisible();
        });
        dialog.exec();
        EXPECT_TRUE(ended);
        EXPECT_EQ(dialog.Result(), c.expected);
    }
}

// The dialog takes the size of dlg_bk.png. Every button lies inside it and clear of the 30 px
// close square, which sits 10 px in from the top and right edges.
TEST(ExitDialogTest, IsAsLargeAsItsBackgroundWithTheButtonsInside) {
    CExitDialog dialog(nullptr, true, skinLook());
    const QImage background(
        QDir(QStringLiteral(TEST_SKIN_DIR)).filePath(QStringLiteral("dlg_bk.png")));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(dialog.size(), background.size());
    const QRect close = CSkinDialog::CloseSquare(dialog.width());
    for (const QPushButton* button :
         {dialog.ForceButton(), dialog.AskButton(), dialog.CancelButton()}) {
        EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
        EXPECT_FALSE(button->geometry().intersects(close)) << button->text().toStdString();
    }
    EXPECT_EQ(close, QRect(dialog.width() - 40, 10, 30, 30));
}

// A press anywhere but on a button or the close square moves the dialog.
TEST(SkinDialogTest, APressAndDragMovesTheDialog) {
    // A press at (8, 8) hits neither a button nor the close square. Dragging by (30, 12) moves the
    // dialog from (200, 200) to (230, 212), exactly the drag offset.
    CExitDialog dialog(nullptr, true, skinLook());
    dialog.show();
    dialog.move(200, 200);
    drag(dialog, QPoint(8, 8), QPoint(30, 12));
    EXPECT_EQ(dialog.pos(), QPoint(230, 212));
    EXPECT_TRUE(dialog.isVisible());
}

// Without its pictures every dialog keeps its size rules and its buttons
// still answer; they are only blank.
TEST(SkinDialogTest, MissingPicturesLeaveTheDialogsWorking) {
    platform::CManualTimerDriver clock;
    {
        // With no pictures, the background and button images are null and the size falls back to
        // kDefaultSize. Force still answers through exec, and grab still paints an image.
        CExitDialog dialog(nullptr, true, missingLook());
        EXPECT_TRUE(dialog.Background().isNull());
        EXPECT_TRUE(dialog.ForceButton()->Normal().isNull());
        EXPECT_EQ(dialog.size(), CExitDialog::kDefaultSize);
        whenShown([&] { dialog.ForceButton()->click(); });
        dialog.exec();
        EXPECT_EQ(dialog.Result(), CExitDialog::Choice::Force);
        EXPECT_FALSE(dialog.grab().isNull());
    }
    {
        // The look is set before the text, then the modal question is answered through Agree while
        // its button pictures stay null.
        CTimedDialog dialog;
        dialog.SetLook(missingLook());
        dialog.SetText(QStringLiteral("?"));
        whenShown([&] { dialog.AgreeButton()->click(); });
        EXPECT_EQ(dialog.Exec(), Answer::Agreed);
        EXPECT_TRUE(dialog.AgreeButton()->Normal().isNull());
    }
    {
        // In closing mode, OK still calls the close callback with no pictures.
        int closes = 0;
        CNoticeBox box(nullptr, [&] { ++closes; });
        box.SetLook(missingLook());
        box.ShowText(QStringLiteral("x"), true);
        box.OkButton()->click();
        EXPECT_EQ(closes, 1);
    }
    {
        // The third argument receives the applied sound value. Opening with true and then
        // unchecking the box makes OK apply 0.
        std::vector<int> applied;
        CSettingsDialog dialog(nullptr, missingLook(), [&](int v) { applied.push_back(v); });
        EXPECT_EQ(dialog.size(), CSettingsDialog::kDefaultSize);
        dialog.Open(true);
        dialog.SoundBox()->setChecked(false);
        dialog.OkButton()->click();
        EXPECT_EQ(applied, std::vector<int>{0});
    }
}

// Open(true) shows the dialog modeless with the sound box checked. Each case unchecks it first. OK
// applies 0 once. Cancel and the close square apply nothing, and SoundValue stays at the 1 it
// opened with. Every way out hides the dialog.
TEST(SettingsDialogTest, OkAppliesTheSwitchAndCancelOrTheCloseSquareChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(CSettingsDialog&)> act;
        std::vector<int> applied;
    };
    const Case cases[] = {
        {"ok", [](CSettingsDialog& d) { d.OkButton()->click(); }, {0}},
        {"cancel", [](CSettingsDialog& d) { d.CancelButton()->click(); }, {}},
        {"close square", [](CSettingsDialog& d) { press(d, QPoint(d.width() - 25, 25)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> applied;
        CSettingsDialog dialog(nullptr, skinLook(), [&](int v) { applied.push_back(v); });
        dialog.Open(true);
        EXPECT_TRUE(dialog.SoundBox()->isChecked());
        EXPECT_FALSE(dialog.isModal());
        dialog.SoundBox()->setChecked(false);
        c.act(dialog);
        EXPECT_EQ(applied, c.applied);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.SoundValue(), c.applied.empty() ? 1 : 0);
    }
}

TEST(SettingsDialogTest, TheSoundBoxWearsTheSkinsColours) {
    CDialogLook look = skinLook();
    // In this layout the lowest byte is red: 0x00D6EEF6 gives red F6, green EE and blue D6.
    // Likewise 0x000A283C gives (3C, 28, 0A).
    look.m_nCheckBack = 0x00D6EEF6; // Windows order: blue, green, red
    look.m_nCheckText = 0x000A283C;
    CSettingsDialog dialog(nullptr, look, {});
    // The skin's colours reach the check box through its palette's Window and WindowText roles.
    const QPalette colours = dialog.SoundBox()->palette();
    EXPECT_EQ(colours.color(QPalette::Window), QColor(0xF6, 0xEE, 0xD6));
    EXPECT_EQ(colours.color(QPalette::WindowText), QColor(0x3C, 0x28, 0x0A));
    EXPECT_EQ(dialog.SoundBox()->text(), QString::fromUtf8("音效"));
}

// Each dialog as the player sees it, with the generated skin: the buttons
// show their pictures where they sit. With DIALOG_SHOTS_DIR set the
// pictures are also written there, to be looked at.
TEST(SkinDialogTest, EveryDialogShowsItsPictures) {
    platform::CManualTimerDriver clock;
    const QString shots = qEnvironmentVariable("DIALOG_SHOTS_DIR");
    CDialogLook look = skinLook();
    look.m_nText = 0x0A1E28;
    const auto check = [&](QWidget& dialog, const char* name,
                           std::vector<const CPictureButton*> buttons) {
        SCOPED_TRACE(name);
        // grab paints the widget into a pixmap, and the image is converted to one fixed format for
        // pixel reads. The size assertion also keeps one shot pixel per widget pixel, which the
        // position arithmetic below needs.
        const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), dialog.size());
        if (!shots.isEmpty())
            shot.save(QDir(shots).filePath(QLatin1String(name) + QStringLiteral(".png")));
        for (const CPictureButton* button : buttons) {
            ASSERT_FALSE(button->Normal().isNull()) << button->text().toStdString();
            if (!button->isEnabled())
                continue; // drawn faded
            // The middle of the button is its picture's middle.
            const QImage& normal = button->Normal();
            // For a 50×20 picture the middle is (25, 10). The shot pixel at the button's top-left
            // plus that point must equal the picture's own, so the picture is drawn at the
            // button's origin.
            const QPoint middle(normal.width() / 2, normal.height() / 2);
            const QColor drawn = shot.pixelColor(button->geometry().topLeft() + middle);
            EXPECT_EQ(drawn.rgb(), normal.pixelColor(middle).rgb()) << button->text().toStdString();
        }
    };
    {
        // Asking is not allowed here, so the Ask button is disabled and skipped by the pixel
        // check.
        CExitDialog dialog(nullptr, false, look);
        dialog.show();
        check(dialog, "exit", {dialog.ForceButton(), dialog.AskButton(), dialog.CancelButton()});
    }
    for (const bool messageOnly : {false, true}) {
        CTimedDialog dialog;
        dialog.SetLook(look);
        dialog.SetText(messageOnly ? QString::fromUtf8("连接服务器，请稍候..")
                                   : QString::fromUtf8("<b>小李</b>(lee)要退出,你同意吗?"));
        dialog.SetMessageOnly(messageOnly);
        dialog.ShowModeless(nullptr);
        // The shot is taken two seconds into the showing.
        clock.Advance(2000);
        if (messageOnly) {
            check(dialog, "timed-message", {});
        } else {
            check(dialog, "timed", {dialog.AgreeButton(), dialog.RefuseButton()});
        }
    }
    {
        CTimedDialog dialog;
        dialog.SetLook(look);
        dialog.SetText(QString::fromUtf8("你想招惹众怒吗？"));
        // The modal question's shot must be taken inside its loop, before Refuse ends it.
        whenShown([&] {
            check(dialog, "timed-modal", {dialog.AgreeButton(), dialog.RefuseButton()});
            dialog.RefuseButton()->click();
        });
        dialog.Exec();
    }
    {
        // The box gets an empty close callback and is never clicked; only its drawing is checked.
        CNoticeBox box(nullptr, {});
        box.SetLook(look);
        box.ShowText(QString::fromUtf8("鲍勃(bob)强行退出游戏"), true);
        check(box, "notice", {box.OkButton()});
    }
    {
        CSettingsDialog dialog(nullptr, look, {});
        // Open is what shows the settings dialog before the shot.
        dialog.Open(true);
        check(dialog, "settings", {dialog.OkButton(), dialog.CancelButton()});
    }
}

} // namespace
} // namespace billiards::tablewnd
