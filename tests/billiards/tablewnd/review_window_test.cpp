// A recorded game reviewed in the whole table window, on the real desk and
// review board, as a new user steps through it: the keys work as soon as the
// window shows, the bar's buttons and the board's rows move the review, the
// desk shows the step's balls, the board marks the step's row and the bar
// greys what would do nothing.
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CGameManager.h"
#include "billiards/table/CReviewPlayer.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CReviewControls.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "billiards/tablewnd/DeskBalls.h"
#include "components/reviewboard/IGameShowBoard.h"
#include "desk/control/IDeskSite.h"
#include "desk/model/StandardRack.h"
#include "tests/billiards/table/ReviewFixture.h"
#include "tests/billiards/tablewnd/QuietApp.h"
#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

namespace gr = gamerecord;
using ECommand = CReviewBar::ECommand;
using review_testing::Cursor;
using test_support::waitUntil;

using testing::quietEnvironment;

// The sample game's steps on positions a desk keeps as they are: each a
// rack of its own seed (touching balls in a triangle, shuffled), with the
// sample's pocketed balls, so that every step's balls differ.
gr::GameRecord gameOnRealPositions() {
    gr::GameRecord record = review_testing::sampleGame();
    uint32_t seed = 1;
    const auto real = [&seed](desk::SphereRecords& balls) {
        desk::SphereRecords rack = desk::standardRack(seed++);
        for (std::size_t i = 0; i < balls.size(); ++i)
            rack[i].m_nStatus = balls[i].m_nStatus;
        balls = rack;
    };
    for (gr::Hand& hand : record.hands) {
        real(hand.rack);
        for (gr::Event& event : hand.events) {
            if (auto* shot = std::get_if<gr::Shot>(&event)) {
                real(shot->verdict.balls);
                shot->strike.speed = 600000; // a gentle shot, soon shown
            } else if (auto* rebuilt = std::get_if<gr::Rebuild>(&event)) {
                real(rebuilt->balls);
            }
        }
    }
    return record;
}

class ReviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the desk needs a display (the tests run under Xvfb)";
        qputenv("XDG_CONFIG_HOME", m_Dir.path().toLocal8Bit());
        m_Record = gameOnRealPositions();
        const std::string file = m_Dir.filePath(QStringLiteral("game.bgrec")).toStdString();
        std::string error;
        ASSERT_TRUE(gr::WriteFile(file, m_Record, &error)) << error;
        m_App.InitTable(&m_StartGame);
        m_App.Settings().m_bReviewMode = 1;
        m_App.Settings().m_nSeatNum = 2;
        m_App.Settings().m_sReviewFileName = file;
        m_pWindow = std::make_unique<CTableWindow>(m_App, nullptr,
                                                   QStringList{QStringLiteral(BEXLO_PLUGIN_DIR)});
        ASSERT_TRUE(m_pWindow->Start());
        ASSERT_NE(m_pWindow->Parts().Review(), nullptr);
        m_pBoard = dynamic_cast<CHandTableShowBoardImp*>(m_pWindow->Parts().Manager()->ShowBoard());
        ASSERT_NE(m_pBoard, nullptr);
        m_pWindow->resize(1280, 1000);
        m_pWindow->show();
    }
    void TearDown() override { m_pWindow.reset(); }

    CReviewPlayer& Player() const { return *m_pWindow->Parts().Manager()->PlayTable()->Review(); }
    CReviewBar& Bar() const { return m_pWindow->Parts().Review()->Bar(); }
    Cursor Where() const { return {Player().Hand(), Player().Step()}; }
    QWidget* DeskWidget() const { return m_pWindow->Parts().DeskHost().DeskWidget(); }

    void Key(Qt::Key key) { QTest::keyClick(m_pWindow.get(), key); }
    void Click(ECommand command) {
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().ButtonRect(command).center());
    }
    // A click on the board's row `row` (0 the title).
    void ClickRow(int row) {
        constexpr int kTop = 6, kGap = 2;
        const int y = kTop + row * (CHandTableShowBoardImp::kRowHeight + kGap) +
                      CHandTableShowBoardImp::kRowHeight / 2;
        QTest::mouseClick(m_pBoard->Control(), Qt::LeftButton, {}, QPoint(40, y));
    }
    // The step whose row the board marks: 0 for the title (the rack), k for
    // the k-th step; −1 when none is marked.
    int MarkedStep() const {
        const auto* board = m_pBoard->Board();
        for (int row = 0; row <= m_pBoard->RowsInSight(); ++row)
            if (board->RowText(row).startsWith(QStringLiteral("→")))
                return row == 0 ? 0 : m_pBoard->FirstShown() + row;
        return -1;
    }
    // The recorded balls the desk should show at `cursor`: the rack, or
    // the last verdict or rebuilt table at or before it.
    desk::SphereRecords RecordedAt(Cursor cursor) const {
        const gr::Hand& hand = m_Record.hands[cursor.first];
        desk::SphereRecords balls = hand.rack;
        for (std::size_t i = 0; i < cursor.second; ++i) {
            if (const auto* shot = std::get_if<gr::Shot>(&hand.events[i]))
                balls = shot->verdict.balls;
            else if (const auto* rebuilt = std::get_if<gr::Rebuild>(&hand.events[i]))
                balls = rebuilt->balls;
        }
        return balls;
    }
    // How many balls the desk shows elsewhere than the record at the cursor.
    int OffRecord() const {
        return differing(settledBalls(DeskWidget()), RecordedAt(Where()), false);
    }
    bool ShotShown() {
        return waitUntil([&] { return !Player().Animating() && settledBalls(DeskWidget()); },
                         30000);
    }
    std::vector<ECommand> Greyed() const {
        std::vector<ECommand> out;
        for (int i = 0; i < CReviewBar::kCommands; ++i)
            if (!Bar().IsEnabled(ECommand(i)))
                out.push_back(ECommand(i));
        return out;
    }

    QTemporaryDir m_Dir;
    gr::GameRecord m_Record;
    CPlaytableApp m_App{quietEnvironment()};
    CStartGame m_StartGame{m_App};
    std::unique_ptr<CTableWindow> m_pWindow;
    CHandTableShowBoardImp* m_pBoard = nullptr;
};

TEST_F(ReviewWindowTest, KeysButtonsAndRowsStepThroughTheGameOnTheDesk) {
    // Nothing clicked yet: the window has taken the keyboard itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 0);
    EXPECT_EQ(Greyed(), (std::vector<ECommand>{ECommand::Home, ECommand::Previous}));

    Key(Qt::Key_End);
    EXPECT_EQ(Where(), (Cursor{1, 2}));
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 2);
    EXPECT_EQ(Greyed(),
              (std::vector<ECommand>{ECommand::PlayPause, ECommand::Next, ECommand::End}));
    Key(Qt::Key_Space); // nothing left to play
    EXPECT_FALSE(Player().Playing());

    Key(Qt::Key_Home);
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 0);

    // The break, animated at four times the pace, then its verdict.
    Click(ECommand::Pace);
    Click(ECommand::Pace);
    EXPECT_EQ(Player().Pace(), 4);
    Key(Qt::Key_Right);
    EXPECT_TRUE(Player().Animating());
    EXPECT_TRUE(Bar().IsEnabled(ECommand::Previous)) << "back to where it was struck";
    ASSERT_TRUE(ShotShown());
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 1);

    // The placement's row: the cue ball put down over the foul's verdict.
    ClickRow(3);
    EXPECT_EQ(Where(), (Cursor{0, 3}));
    EXPECT_EQ(MarkedStep(), 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(Where(), (Cursor{0, 2}));
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 2);
    Click(ECommand::Previous);
    Click(ECommand::Previous);
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    EXPECT_EQ(MarkedStep(), 0);

    // The hand's last step: its balls stay under the game's scores.
    Click(ECommand::End);
    for (int back = 0; back < 3; ++back) // to the next hand's rack, then over it
        Key(Qt::Key_Left);
    EXPECT_EQ(Where(), (Cursor{0, 7}));
    auto* site = qobject_cast<desk::control::IDeskSite*>(DeskWidget());
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->CurrentScene().scoreList.shown);
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), 7);

    // Space plays on into the next hand and pauses.
    Key(Qt::Key_Space);
    EXPECT_TRUE(Player().Playing());
    EXPECT_EQ(Bar().Label(ECommand::PlayPause), QStringLiteral("暂停"));
    ASSERT_TRUE(waitUntil([&] { return Where() == Cursor{1, 0}; }, 10000));
    Key(Qt::Key_Space);
    EXPECT_FALSE(Player().Playing());
    ASSERT_TRUE(ShotShown());
    EXPECT_EQ(OffRecord(), 0);
    EXPECT_EQ(MarkedStep(), int(Player().Step()));
}

// Tabbed to, the bar takes the arrows and Space for its own buttons (the
// review's keys wait until the focus leaves it), and a screen reader finds
// each button by its label.
TEST_F(ReviewWindowTest, TheBarFromTheKeyboardAndToAScreenReader) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    DeskWidget()->setFocus(Qt::OtherFocusReason);
    for (int tab = 0; tab < 3 && !Bar().hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(Bar().hasFocus());
    // Back and to the start do nothing yet: the keyboard lands on play.
    EXPECT_EQ(Bar().Focused(), int(ECommand::PlayPause));
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&Bar());
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->childCount(), CReviewBar::kCommands);
    for (int i = 0; i < CReviewBar::kCommands; ++i)
        EXPECT_EQ(strip->child(i)->text(QAccessible::Name), Bar().Label(ECommand(i))) << i;
    EXPECT_TRUE(strip->child(int(ECommand::Home))->state().disabled);

    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    key(Qt::Key_Right);
    EXPECT_EQ(Bar().Focused(), int(ECommand::Next));
    EXPECT_EQ(Where(), (Cursor{0, 0})) << "the arrow moved in the bar, not the review";
    key(Qt::Key_Space);
    ASSERT_TRUE(ShotShown());
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(Bar().Focused(), int(ECommand::Previous));
    key(Qt::Key_Return);
    EXPECT_EQ(Where(), (Cursor{0, 0}));
}

} // namespace
} // namespace billiards::tablewnd
