// The hall window as a whole: the page follows the phase (and a password
// typed stays in no widget once signed in), every control a player can
// reach carries a name for a screen reader, nothing is cut off at 800 × 600
// or at 1280 × 1024, and without the skin's packs it still works in plain
// drawing.
#include "game/lobbyproto/Limits.h"
#include "tests/tools/hallwindow/ui/HallWindowFixture.h"
#include "tools/hallwindow/ui/CElidedLabel.h"
#include "tools/hallwindow/ui/CInvitationBar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace hallwindow::test {
namespace {

using HallWindowPages = HallWindowTest;

bool shown(QWidget* page) {
    return page->isVisible();
}

TEST_F(HallWindowPages, ThePageFollowsThePhase) {
    actions.remembered.user = QStringLiteral("amy");
    Open();
    EXPECT_TRUE(shown(&SignIn()));
    EXPECT_FALSE(shown(&Lobby()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("台球大厅"));
    SignIn().PasswordEdit()->setText(QStringLiteral("typed-secret"));

    EnterSampleRoom();
    EXPECT_TRUE(shown(&Lobby()));
    EXPECT_FALSE(shown(&SignIn()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("台球大厅 - 新手区"));
    // Signed in, the password typed is gone from the page.
    EXPECT_TRUE(SignIn().PasswordEdit()->text().isEmpty());
    // Welcomed before any room is entered, the player starts on the rooms.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Lobby().RoomList()));

    lp::SeatInfo seat;
    seat.room = 1;
    seat.table = 3;
    state.Seated(seat);
    EXPECT_TRUE(shown(&Lobby()));

    // Signed out: the sign-in page as the hall remembers the account now.
    actions.remembered.password = QStringLiteral("remembered");
    state.SignedOut(QStringLiteral("连接断开"));
    Settle();
    EXPECT_TRUE(shown(&SignIn()));
    EXPECT_EQ(SignIn().PasswordEdit()->text(), QStringLiteral("remembered"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("台球大厅"));
}

// Every visible widget that Tab or a click can focus, on the page shown.
std::vector<QWidget*> focusable(QWidget& window) {
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus)
            out.push_back(w);
    return out;
}

void expectNamed(QWidget& window) {
    for (QWidget* w : focusable(window))
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
}

TEST_F(HallWindowPages, EveryControlHasAName) {
    Open();
    SignIn().SignUpSwitch()->setChecked(true);
    Settle();
    {
        SCOPED_TRACE("sign-in page");
        ASSERT_GT(focusable(*window).size(), 8u);
        expectNamed(*window);
    }
    EnterSampleRoom();
    Invite(3, QStringLiteral("老王"), 2);
    SCOPED_TRACE("lobby page");
    ASSERT_TRUE(Lobby().Invitations()->isVisible());
    expectNamed(*window);
}

// `w`, and everything under it that is shown, lies inside its parent and
// inside the window; its text fits. Widgets that scroll are left to their
// scroll area.
void expectWhole(QWidget& window, QWidget& w) {
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        const std::string name = child->metaObject()->className() + std::string(" ") +
                                 child->accessibleName().toStdString();
        EXPECT_TRUE(w.rect().contains(child->geometry())) << name << " leaves its parent";
        const QRect inWindow(child->mapTo(&window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << name << " leaves the window";
        if (auto* elided = qobject_cast<CElidedLabel*>(child)) {
            // Gives way by design, down to its first characters.
            EXPECT_LE(elided->minimumSizeHint().width(), elided->width()) << name;
        } else if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
        } else if (label) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << name << " is cut";
        }
        if (auto* button = qobject_cast<QAbstractButton*>(child);
            button && !button->text().isEmpty()) {
            EXPECT_LE(button->minimumSizeHint().width(), button->width()) << name << " is cut";
        }
        if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            EXPECT_GE(edit->height(), edit->minimumSizeHint().height()) << name;
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(child)) {
            // Its frame and scroll bars only; the content scrolls.
            EXPECT_GT(area->viewport()->width(), 40) << name;
            EXPECT_GT(area->viewport()->height(), 30) << name;
            continue;
        }
        expectWhole(window, *child);
    }
}

TEST_F(HallWindowPages, NothingIsCutOffAtEitherScreenSize) {
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        state.SignedOut(QStringLiteral("用户名或密码不对，请重新输入"));
        state.SetPhase(Phase::SigningIn);
        Open(size);
        ASSERT_EQ(window->size(), size);
        SignIn().SignUpSwitch()->setChecked(true);
        Settle();
        {
            SCOPED_TRACE("sign-in page");
            EXPECT_EQ(window->size(), size);
            expectWhole(*window, *window);
        }
        EnterSampleRoom();
        // The longest the lobby lets through: a 16-character nickname, the
        // widest figures, a notice of 200 characters.
        const QString longest = QStringLiteral("一二三四五六七八九十一二三四五六");
        lp::Person me = state.Me();
        me.nick = longest;
        me.level = lobbyproto::kLevelMax;
        me.score = INT32_MIN;
        me.wins = UINT32_MAX;
        me.losses = UINT32_MAX;
        state.ApplyMe(me);
        Invite(3, longest, lobbyproto::kTableMax);
        lp::SeatInfo seat;
        seat.room = 1;
        seat.table = lobbyproto::kTableMax;
        seat.watch = true;
        state.Seated(seat);
        state.SetNotice(
            QStringLiteral("高手区已满，请稍后再试").repeated(20).left(lobbyproto::kChatMax));
        Settle();
        SCOPED_TRACE("lobby page");
        // Nothing made the window grow past the screen.
        EXPECT_EQ(window->size(), size);
        EXPECT_LE(window->minimumSizeHint().width(), size.width());
        EXPECT_LE(window->minimumSizeHint().height(), size.height());
        expectWhole(*window, *window);
        // Two tables side by side even on the small screen, none cut.
        EXPECT_GE(Grid().Columns(), 2);
        EXPECT_LE(Grid().width(), Grid().parentWidget()->width());
        window.reset();
    }
}

TEST_F(HallWindowPages, WorksInPlainDrawingWithoutTheSkin) {
    const QTemporaryDir empty;
    Open(QSize(800, 600), empty.path());
    EXPECT_FALSE(window->Look().IsSkinned());
    EXPECT_EQ(window->Look().HeadCount(), 0);
    EnterSampleRoom();
    EXPECT_FALSE(window->grab().isNull());
    QTest::mouseClick(&Spot(3, CTableSpot::kFirstSeat), Qt::LeftButton);
    EXPECT_EQ(actions.sits, (std::vector<CSeatCall>{{3, 0, {}}}));
}

TEST(HallLook, ReadsTheSkinAndTheHeadPictures) {
    const CHallLook look = CHallLook::Load(resourceDir());
    ASSERT_TRUE(look.IsSkinned());
    EXPECT_GE(look.HeadCount(), 30);
    EXPECT_EQ(look.HeadPicture(0).size(), QSize(CHallLook::kHeadSize, CHallLook::kHeadSize));
    EXPECT_TRUE(look.HeadPicture(-1).isNull());
    EXPECT_TRUE(look.HeadPicture(look.HeadCount()).isNull());
    EXPECT_FALSE(look.Picture(QLatin1String(CHallLook::kDialogBackground)).isNull());
    EXPECT_FALSE(look.Picture(QLatin1String(CHallLook::kSendPicture)).isNull());
    EXPECT_FALSE(look.Skin().m_dialogButtonBack.isNull());
    EXPECT_NE(look.WindowFill(), look.PanelFill());
}

} // namespace
} // namespace hallwindow::test
