// The review board: found by class id through its plugin; rows of strings
// and cards as the table logic fills and empties them, within its limits.
#include "components/reviewboard/CGameShowBoard.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace components::reviewboard {
namespace {

// Turns UTF-8 test literals into the GBK bytes the board's setters take, so a RowText match shows
// the board decoded them back.
std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

TEST(ShowBoardPlugin, TheRegistryFindsTheBoardByItsClassId) {
    // Only the plugin directory fixed at build time is searched, so this passes only if the plugin
    // built there offers the class id.
    platform::CComponentRegistry registry({QStringLiteral(SHOWBOARD_PLUGIN_DIR)});
    const platform::ComponentInfo* info = registry.FindClass(kGameShowBoardClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowName, QString::fromLatin1(kGameShowBoardWindowName));
    QWidget parent;
    // showBoardOf must recognise the created widget as the board, not just as some QWidget.
    const auto created = registry.CreateControl(kGameShowBoardClassId, &parent);
    ASSERT_TRUE(created);
    EXPECT_NE(showBoardOf(created.control), nullptr);
}

TEST(ShowBoard, RowsOfStringsAndCardsAreFilledAndEmptied) {
    CGameShowBoard board;
    // Row 0's title is set again further down, and the second text replaces the first.
    board.SetString(0, kTitleItem, gbk("第 3 局   第 2 轮"));
    const int16_t cards[] = {0, 25, 52, 200};
    // These four codes are expected to read as ♠A, ♥K, 小王 and ?, so 200 still takes a place in the
    // row.
    board.AddCardsToOneRow(150, 300, cards);
    // Markup in a name is kept as literal text.
    board.SetString(300, 0, gbk("<b>小李</b>"));
    EXPECT_EQ(board.RowText(0), QString::fromUtf8("第 3 局   第 2 轮"));
    EXPECT_EQ(board.RowText(150), QString::fromUtf8("♠A ♥K 小王 ?"));
    EXPECT_EQ(board.RowText(300), QString::fromUtf8("<b>小李</b>"));
    board.SetString(0, kTitleItem, gbk("第 4 局"));
    EXPECT_EQ(board.RowText(0), QString::fromUtf8("第 4 局"));

    const int16_t gone[] = {25};
    // Only card 25 leaves row 150, and the rest keep their order.
    board.DeleteCards(gone);
    EXPECT_EQ(board.RowText(150), QString::fromUtf8("♠A 小王 ?"));
    // Afterwards rows 150 and 300 both read empty, including row 300's text.
    board.DeleteAllCardsFromRow(150, 300);
    EXPECT_EQ(board.RowText(150), QString());
    EXPECT_EQ(board.RowText(300), QString());

    // It draws without fault, filled as it is.
    board.resize(220, 200);
    QImage shot(board.size(), QImage::Format_RGB32);
    board.render(&shot);
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(28, 46, 38)); // the frame
}

TEST(ShowBoard, LimitsAndUnterminatedTexts) {
    CGameShowBoard board;
    char text[8];
    std::memset(text, 'x', sizeof text);
    // The buffer has no terminator, so the length comes from the string_view: all 8 bytes arrive
    // and nothing beyond them.
    board.AddString(1, std::string_view(text, sizeof text));
    EXPECT_EQ(board.RowText(1), QString(8, QLatin1Char('x')));
    // Row 1 plus kMaxRows + 10 more rows passes the limit, so the later row 5000 is never made and
    // reads empty.
    for (int row = 0; row < CGameShowBoard::kMaxRows + 10; ++row)
        board.AddOneRow(1000 + row);
    board.AddString(5000, "late");
    EXPECT_EQ(board.RowText(5000), QString());
    std::vector<int16_t> many(CGameShowBoard::kMaxCardsPerRow + 20, 1);
    // Card code 1 reads as ♠2, and only kMaxCardsPerRow copies are kept.
    board.AddCardsToOneRow(1, 1, many);
    EXPECT_EQ(board.RowText(1).count(QStringLiteral("♠2")), CGameShowBoard::kMaxCardsPerRow);
}

// A click picks the row drawn under it, in the order the rows are drawn;
// the gaps and the space below the last row pick nothing.
TEST(ShowBoard, AClickNamesTheRowUnderThePointer) {
    CGameShowBoard board;
    board.SetRowHeight(20);
    board.SetString(0, kTitleItem, gbk("第 1 局"));
    board.SetString(5, 0, gbk("1 安妮"));
    board.SetString(9, 0, gbk("2 鲍勃"));
    board.resize(200, 200);
    std::vector<int> clicked;
    QObject::connect(&board, &CGameShowBoard::rowClicked, &board,
                     [&](int row) { clicked.push_back(row); });
    // step is one row plus the gap below it; at height 20 a row covers its top through top + 19.
    constexpr int top = CGameShowBoard::kFirstRowTop, step = 20 + CGameShowBoard::kRowGap;
    for (int y :
         {top + 1, top + step + 10, top + 2 * step + 19, top + step - 1, top + 3 * step + 5}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, y), QPointF(30, y), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&board, &press);
    }
    // Clicks report the rows' own numbers, not their drawn positions.
    EXPECT_EQ(clicked, (std::vector<int>{0, 5, 9}));
}

} // namespace
} // namespace components::reviewboard
