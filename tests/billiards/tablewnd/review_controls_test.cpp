// The review bar in the table window: each button moves the review player, the bar shows where the
// review stands, and the pause between steps while playing is the player's.
#include "billiards/tablewnd/CReviewControls.h"

#include "tests/billiards/table/ReviewFixture.h"

#include "tests/support/WaitUntil.h"

#include <QMouseEvent>
#include <QWidget>

namespace review_testing {
namespace {

using billiards::tablewnd::CReviewBar;
using billiards::tablewnd::CReviewControls;
using ECommand = CReviewBar::ECommand;

class ReviewControlsTest : public ReviewFixture {
public:
    QWidget window;
    std::unique_ptr<CReviewControls> controls;

    void SetUp() override {
        Open();
        // Never mapped on the display: the process tests beside it click and
        // type into whatever window lies at their spot, and a press of theirs
        // on this bar would pause the review under test.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(900, 700);
        controls = std::make_unique<CReviewControls>(window, *player, nullptr, nullptr);
        controls->Place(QRect(0, 0, 900, 700));
        window.show();
    }
    void TearDown() override { controls.reset(); }

    void Click(ECommand command) {
        CReviewBar& bar = controls->Bar();
        const QPoint at = bar.ButtonRect(command).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &press);
    }
};

TEST_F(ReviewControlsTest, TheBarSitsUnderThePlayAreaAndSaysWhereTheReviewIs) {
    const CReviewBar& bar = controls->Bar();
    EXPECT_EQ(bar.geometry().bottom(), 699);
    EXPECT_EQ(bar.x() + bar.width() / 2, 450); // centred
    EXPECT_EQ(bar.Where(), QStringLiteral("第 1 局  0/7"));
    EXPECT_EQ(bar.Label(ECommand::PlayPause), QStringLiteral("播放"));
    EXPECT_EQ(bar.Label(ECommand::Pace), QStringLiteral("1倍速"));
    EXPECT_EQ(bar.CommandAt(QPoint(0, 5)), -1);
}

TEST_F(ReviewControlsTest, ButtonsMoveTheReview) {
    Click(ECommand::End);
    EXPECT_EQ(Where(), (Cursor{1, 2}));
    EXPECT_EQ(controls->Bar().Where(), QStringLiteral("第 2 局  2/2"));
    Click(ECommand::Previous);
    EXPECT_EQ(Where(), (Cursor{1, 1}));
    Click(ECommand::Home);
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    Click(ECommand::Next);
    EXPECT_TRUE(player->Animating());
    ShotShown();
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    for (int expected : {2, 4, 1}) {
        Click(ECommand::Pace);
        EXPECT_EQ(player->Pace(), expected);
    }
    Click(ECommand::PlayPause);
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(controls->Bar().Label(ECommand::PlayPause), QStringLiteral("暂停"));
    Click(ECommand::PlayPause);
    EXPECT_FALSE(player->Playing());
}

// While playing, the controls' own timer runs the pause between steps.
TEST_F(ReviewControlsTest, PlayingStepsOnAfterThePause) {
    player->JumpTo(0, 2); // a placement comes next: no shot to wait for
    player->SetPace(4);
    Click(ECommand::PlayPause);
    EXPECT_EQ(Where(), (Cursor{0, 3}));
    EXPECT_TRUE(test_support::waitUntil([&] { return player->Animating(); }, 10000));
}

} // namespace
} // namespace review_testing
