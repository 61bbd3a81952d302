// The show board as the game manager gets it: made by class id from the
// Mivora library in the table window, the avatars handed on, the magic
// windows beside it; and the message when the library is missing.
#include "billiards/magic/CMagicActionWindows.h"
#include "billiards/showboard/CMjShowBoardImp.h"
#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace billiards::showboard {
namespace {

// A table window with its table area, and the board made in it from the
// Mivora library beside the program.
class BoardInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        board = CMjShowBoardImp::Create(&window, &area, QDir::tempPath(),
                                        {QStringLiteral(MIVORA_PLUGIN_DIR)});
        ASSERT_NE(board, nullptr);
    }
    platform::CScopedMessageBoxHook boxes;
    QWidget window;
    QWidget area{&window};
    std::unique_ptr<CMjShowBoardImp> board;
};

TEST_F(BoardInWindow, MadeFromTheMivoraLibraryInTheTableWindow) {
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_NE(board->Control(), nullptr);
    EXPECT_EQ(board->Control()->parentWidget(), &window);
    EXPECT_EQ(board->Control()->objectName(), QStringLiteral("Mivora.Board"));
    ASSERT_NE(board->Board(), nullptr);
    EXPECT_NE(board->MagicActions(), nullptr);

    board->Resize(800, 0, 210, 210);
    EXPECT_EQ(board->Control()->geometry(), QRect(800, 0, 210, 210));

    // Leaving takes the control with it: it reads the table's records.
    QPointer<QWidget> control = board->Control();
    board.reset();
    EXPECT_TRUE(control.isNull());
}

TEST_F(BoardInWindow, TheMagicButtonTakesTheCornerTheBoardKeepsFree) {
    auto* button = window.findChild<QWidget*>(QStringLiteral("MagicActionButton"));
    ASSERT_NE(button, nullptr);
    window.resize(1280, 1024);
    window.show();
    board->Activate();
    struct Case {
        QRect place;
        QRect button; // empty: not shown
    };
    const Case cases[] = {
        {{638, 138, 152, 188}, {640, 304, 50, 20}}, // the panel at 800 × 600
        {{990, 148, 280, 188}, {992, 314, 50, 20}}, // at 1280 × 1024
        {{990, 148, 280, 0}, {}},                   // folded to its header
        {{990, 148, 280, 19}, {}},                  // dragged to its least
        {{990, 148, 280, 188}, {992, 314, 50, 20}}, // and open again
    };
    for (const Case& c : cases) {
        board->Resize(c.place.x(), c.place.y(), c.place.width(), c.place.height());
        EXPECT_EQ(button->isVisible(), !c.button.isEmpty()) << c.place.height();
        if (!c.button.isEmpty()) {
            EXPECT_EQ(button->geometry(), c.button);
            EXPECT_EQ(button->geometry(),
                      board::cornerButtonRect(c.place.size()).translated(c.place.topLeft()));
        }
    }
}

TEST(ShowBoard, AMissingLibraryIsReportedAndGivesNoBoard) {
    platform::CScopedMessageBoxHook boxes;
    QTemporaryDir empty;
    QWidget window;
    const auto board = CMjShowBoardImp::Create(&window, &window, QDir::tempPath(), {empty.path()});
    EXPECT_EQ(board, nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("CreateBoard 组件版本不符,请重新下载游戏"));
}

TEST(ShowBoard, ImageFolderIsTheGameFolderWhenItHasImages) {
    QTemporaryDir game;
    QDir(game.path()).mkpath(QStringLiteral("image"));
    QTemporaryDir bare;
    EXPECT_EQ(boardImageFolder(game.path(), QStringLiteral("/opt/b/bin")), game.path());
    EXPECT_EQ(boardImageFolder(bare.path(), QStringLiteral("/opt/b/bin")),
              QStringLiteral("/opt/b/res"));
    EXPECT_EQ(boardImageFolder(QString(), QStringLiteral("/opt/b/bin")),
              QStringLiteral("/opt/b/res"));
}

} // namespace
} // namespace billiards::showboard
