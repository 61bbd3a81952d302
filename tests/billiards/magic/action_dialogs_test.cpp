// Picking and sending a magic action: the paged grid, the receivers, and
// what the buttons ask of the table.
#include "billiards/magic/CActionGrid.h"
#include "billiards/magic/CActionSelectDlg.h"
#include "billiards/magic/CActionWordDlg.h"
#include "billiards/magic/CImage_Preview.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace billiards::magic {
namespace {

// With a 246 × 174 grid the cases give 6 columns and 4 rows, so 24 actions fit on a page. Then 25
// actions need 2 pages and 24 need only 1. A 39 × 39 grid still gets one column and one row, so
// each of its 5 actions takes a page of its own.
TEST(ActionGrid, ColumnsRowsAndPages) {
    struct Case {
        QSize grid;
        int actions, columns, rows, pages;
    };
    // Zero actions still counts as one page, not zero.
    const Case cases[] = {
        {{246, 174}, 30, 6, 4, 2}, {{246, 174}, 24, 6, 4, 1}, {{246, 174}, 25, 6, 4, 2},
        {{246, 174}, 0, 6, 4, 1},  {{39, 39}, 5, 1, 1, 5},
    };
    for (const Case& c : cases) {
        const CActionGrid g(c.grid, c.actions);
        EXPECT_EQ(g.Columns(), c.columns) << c.actions;
        EXPECT_EQ(g.Rows(), c.rows) << c.actions;
        EXPECT_EQ(g.PageCount(), c.pages) << c.actions;
    }
}

// The points fit 40-pixel cells numbered row by row. For example, (45, 125) is column 1 of row 3,
// so it is cell 3 × 6 + 1 = 19. What is left over, x from 240 and y from 160, is a strip that hits
// no cell.
TEST(ActionGrid, CellsRowByRowAndTheStripsHitNothing) {
    const CActionGrid g({246, 174}, 30);
    const std::pair<QPoint, std::optional<int>> cases[] = {
        {{0, 0}, 0},
        {{239, 0}, 5},
        {{0, 40}, 6},
        {{45, 125}, 19},
        {{239, 159}, 23},
        {{240, 10}, std::nullopt}, // right strip
        {{245, 173}, std::nullopt},
        {{10, 160}, std::nullopt}, // below the last row
        {{-1, 5}, std::nullopt},
    };
    for (const auto& [point, cell] : cases)
        EXPECT_EQ(g.CellAt(point), cell) << point.x() << "," << point.y();
    // ActionAt takes a page and a cell: page 1, cell 0 is 1 × 24 + 0 = action index 24.
    EXPECT_EQ(g.ActionAt(1, 0), 24);
}

// The table as the dialogs reach it.
struct FakeTable : IMagicActionTable {
    // Thirty actions are filled in by the fixture's SetUp, and the fake owns them.
    std::vector<std::unique_ptr<avatar::CActionItem>> actions;
    std::vector<TablePerson> persons;
    const TablePerson* picked = nullptr;
    std::vector<std::string> log;

    const std::vector<std::unique_ptr<avatar::CActionItem>>& ActionList() const override {
        return actions;
    }
    // The pointers point into persons, so that vector must not be reassigned while the dialog
    // holds them.
    std::vector<const TablePerson*> Persons() const override {
        std::vector<const TablePerson*> out;
        for (const TablePerson& p : persons)
            out.push_back(&p);
        return out;
    }
    // Points into persons, or is null when no one has been picked.
    const TablePerson* LastPickedPerson() const override { return picked; }
    // Each call is logged as one line of UTF-8, so expectations can be written as plain strings.
    // The line holds the target, the value, the action id and the message in brackets.
    void SendMagicAction(int32_t target, int16_t value, const avatar::CActionItem& a,
                         const std::string& text) override {
        log.push_back("send " + std::to_string(target) + " " + std::to_string(value) + " " +
                      std::to_string(a.m_nID) + " [" + platform::gbk::toUtf8(text) + "]");
    }
    // Logged like a send but with no value, so a preview and a send can be told apart in the log.
    void PreviewMagicAction(int32_t target, const avatar::CActionItem& a,
                            const std::string& text) override {
        log.push_back("preview " + std::to_string(target) + " " + std::to_string(a.m_nID) + " [" +
                      platform::gbk::toUtf8(text) + "]");
    }
};

// The names are converted to GBK before they are copied into the fixed-size fields, as the table
// stores them.
TablePerson person(uint32_t id, const char* user, const char* nick, int16_t status) {
    TablePerson p;
    p.id = id;
    platform::gbk::copyToField(p.username, platform::gbk::fromUtf8(user));
    platform::gbk::copyToField(p.nickname, platform::gbk::fromUtf8(nick));
    p.status = status;
    return p;
}

// Only a press is sent, with no release. The tests expect the grid and the dialog to act on the
// press alone.
void click(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The fixture has 30 actions with ids 100 to 129, named action0 to action29. Two persons sit at
// the table and one watches.
class ActionDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 30; ++i) {
            auto a = std::make_unique<avatar::CActionItem>();
            a->m_nID = 100 + i;
            a->m_sName = "action" + std::to_string(i);
            a->m_sPrice = std::to_string(i * 10);
            table.actions.push_back(std::move(a));
        }
        // The table is filled before SetTable and Open, so anything they read from it is already
        // there.
        table.persons = {person(1, "amy", "小美", protocol::PersonState::AtSeat),
                         person(2, "bob", "Bob", protocol::PersonState::AtSeat),
                         person(3, "cat", "Cat", protocol::PersonState::Watcher)};
        dialog.SetTable(&table);
        dialog.Open(&area);
    }
    CActionWordDlg& Word() { return *dialog.WordDialog(); }

    // Members are built in declaration order, so the table and the area exist before the dialog
    // that uses them. They are also destroyed after it.
    FakeTable table;
    QWidget area;
    CActionSelectDlg dialog{QString(), &area};
};

// Button 1 moves forward and button 0 moves back. A second forward on the last page leaves it at
// page 1, and a second back on the first page leaves it at page 0.
TEST_F(ActionDialogs, PagesForwardAndBackStoppingAtTheEnds) {
    CImage_Preview& grid = *dialog.Grid();
    EXPECT_EQ(grid.size(), QSize(246, 174));
    EXPECT_EQ(grid.Grid().PageCount(), 2);
    const std::pair<int, int> steps[] = {{1, 1}, {1, 1}, {0, 0}, {0, 0}}; // button, page after
    for (const auto& [button, page] : steps) {
        dialog.PageButton(button);
        EXPECT_EQ(grid.CurrentPage(), page);
    }
    // On page 1, cell 0 is action 24. Cell 6 would be action 30, which is past the 30 actions, so
    // it has no tooltip.
    dialog.PageButton(1);
    EXPECT_EQ(grid.ToolTipAt({5, 5}), QStringLiteral("action24"));
    EXPECT_EQ(grid.ToolTipAt({5, 45}), QString()); // no action 30
}

// (243, 10) lies in the right strip and (10, 165) lies below the last row. Neither opens the word
// dialog on either page.
TEST_F(ActionDialogs, ClicksOutsideTheCellsOrPastTheActionsOpenNothing) {
    CImage_Preview& grid = *dialog.Grid();
    for (int page = 0; page < 2; ++page) {
        click(&grid, {243, 10});
        click(&grid, {10, 165});
        EXPECT_FALSE(Word().isVisible()) << page;
        dialog.PageButton(1);
    }
    click(&grid, {5, 45}); // page 2, cell 6: past the 30th action
    EXPECT_FALSE(Word().isVisible());
    // Cell 0 of page 1 opens action 24.
    click(&grid, {5, 5});
    EXPECT_TRUE(Word().isVisible());
    EXPECT_EQ(Word().Action(), table.actions[24].get());
}

// The receivers list starts with an entry for everyone, with id -1, and then lists each person.
// Each entry shows the nickname with the username in brackets, and the watcher gets an extra
// suffix. The person last picked has id 2, which sits at index 2, after the everyone entry.
TEST_F(ActionDialogs, ReceiversWithWatchersMarkedAndTheLastPickedChosen) {
    table.picked = &table.persons[1];
    dialog.ActionClicked(3);
    QComboBox& receivers = *Word().Receivers();
    ASSERT_EQ(receivers.count(), 4);
    const char* names[] = {"全部", "小美(amy)", "Bob(bob)", "Cat(cat)(旁观)"};
    const int ids[] = {-1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(receivers.itemText(i), QString::fromUtf8(names[i]));
        EXPECT_EQ(receivers.itemData(i).toInt(), ids[i]);
    }
    EXPECT_EQ(receivers.currentIndex(), 2);
    // A second action while open: the name changes, the receiver stays.
    dialog.ActionClicked(7);
    EXPECT_EQ(Word().Action(), table.actions[7].get());
    EXPECT_EQ(receivers.currentIndex(), 2);
    // The dialog sits on the selection dialog, 5 pixels in from its right.
    EXPECT_EQ(Word().frameGeometry().right(), dialog.frameGeometry().right() - 5);
    // frameGeometry's bottom is inclusive, so bottom + 1 equal to top means the word dialog
    // touches the selection dialog with no gap.
    EXPECT_EQ(Word().frameGeometry().bottom() + 1, dialog.frameGeometry().top());
}

// A message of only spaces previews as an empty text to target -1, the everyone entry. With
// receiver index 1 chosen, the text is trimmed and goes to id 1. Each send here carries the value
// 0, and afterwards the word dialog is hidden.
TEST_F(ActionDialogs, PreviewAndSendTakeTheTrimmedMessage) {
    dialog.ActionClicked(0);
    Word().Message()->setPlainText(QStringLiteral("   "));
    Word().Preview();
    Word().Receivers()->setCurrentIndex(1);
    Word().Message()->setPlainText(QString::fromUtf8("  你好 \n"));
    Word().Preview();
    EXPECT_TRUE(Word().isVisible());
    Word().Send();
    EXPECT_FALSE(Word().isVisible());
    EXPECT_EQ(table.log, (std::vector<std::string>{"preview -1 100 []", "preview 1 100 [你好]",
                                                   "send 1 0 100 [你好]"}));
    // Sending leaves the selection dialog to the table, which hides it only
    // when the action goes out.
    EXPECT_TRUE(dialog.isVisible());
}

// The close zone is a point 20 pixels in from the right edge and 20 down from the top.
TEST_F(ActionDialogs, TheCloseZoneHidesBothDialogs) {
    dialog.ActionClicked(0);
    click(&dialog, {dialog.width() - 20, 20});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Word().isVisible());
}

// Only a key press is sent.
void key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// From the keyboard: the arrows move in the page, Page Down turns it, Enter
// picks; the grid's actions are named for a screen reader.
TEST_F(ActionDialogs, TheGridPicksFromTheKeyboard) {
    // The accessible children are the cells of the current page: 24 on page 0, and 6 on page 1 for
    // actions 24 to 29.
    CImage_Preview& grid = *dialog.Grid();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 24);
    EXPECT_EQ(face->child(2)->text(QAccessible::Name), QStringLiteral("action2"));
    // Two presses of Right move the focus from cell 0 to cell 2, and Return opens action 2.
    key(&grid, Qt::Key_Right);
    key(&grid, Qt::Key_Right);
    key(&grid, Qt::Key_Return);
    ASSERT_TRUE(Word().isVisible());
    EXPECT_EQ(Word().Action(), table.actions[2].get());
    key(&grid, Qt::Key_PageDown); // the second page, from its first action
    EXPECT_EQ(grid.CurrentPage(), 1);
    EXPECT_EQ(face->childCount(), 6);
    key(&grid, Qt::Key_Space);
    EXPECT_EQ(Word().Action(), table.actions[24].get());
    // On the last page, Page Down keeps the focus on action 24, so one press of Right reaches 25.
    key(&grid, Qt::Key_PageDown); // no third page: the focus stays
    key(&grid, Qt::Key_Right);
    key(&grid, Qt::Key_Return);
    EXPECT_EQ(Word().Action(), table.actions[25].get());
    key(&grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.CurrentPage(), 0);
}

// Return sent to the word dialog itself sends action 100 to receiver id 1 with an empty message.
// Escape there hides only the word dialog and logs nothing.
TEST_F(ActionDialogs, EnterSendsAndEscapeLeaves) {
    dialog.ActionClicked(0);
    Word().Receivers()->setCurrentIndex(1);
    // In the message Enter is a new line, not the send.
    Word().Message()->setFocus();
    key(Word().Message(), Qt::Key_Return);
    EXPECT_TRUE(table.log.empty());
    EXPECT_TRUE(Word().isVisible());
    key(&Word(), Qt::Key_Return);
    EXPECT_EQ(table.log, (std::vector<std::string>{"send 1 0 100 []"}));
    EXPECT_FALSE(Word().isVisible());

    dialog.ActionClicked(1);
    key(&Word(), Qt::Key_Escape);
    EXPECT_FALSE(Word().isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(table.log.size(), 1u);
    EXPECT_EQ(Word().Receivers()->accessibleName(), QString::fromUtf8("接收者"));
    EXPECT_EQ(Word().Message()->accessibleName(), QString::fromUtf8("留言"));

    dialog.ActionClicked(2);
    // Escape on the selection dialog hides it and the word dialog too.
    key(&dialog, Qt::Key_Escape); // as the close zone: both go
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Word().isVisible());
}

} // namespace
} // namespace billiards::magic
