// The tables of the room as tiles: what each shows and says to a screen
// reader, how it follows the lobby, what a click or Enter on a seat or a
// table's middle asks of the hall (a private table's password first), how
// the arrow keys and Tab move through the grid, and that nothing is asked
// while a table is open.
#include "tests/tools/hallwindow/ui/HallWindowFixture.h"
#include "tools/hallwindow/ui/CHallDialog.h"
#include "tools/hallwindow/ui/CPersonTable.h"
#include "tools/hallwindow/ui/CSkinButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace hallwindow::test {
namespace {

// A tile has three spots. Seat calls number the seats 0 for kFirst and 1 for kSecond, as the
// expected calls below show.
constexpr int kFirst = CTableSpot::kFirstSeat;
constexpr int kMiddle = CTableSpot::kMiddle;
constexpr int kSecond = CTableSpot::kSecondSeat;

// The tests read the sample room as four tables. Table 1 has 小明 (level 4) in the second seat and
// two watchers, table 2 has 老王 (level 7) in the first seat, table 3 is empty and table 4 is
// private.
class TableGridTest : public HallWindowTest {
public:
    void SetUp() override {
        Open();
        EnterSampleRoom();
    }
};

// Tiles come in table order, 1 to 4. An empty seat is read as 空, a taken one by nick and level,
// and the middle by its watcher count, or as private.
TEST_F(TableGridTest, ShowsTheRoomsTablesWithTheirSeats) {
    ASSERT_EQ(Grid().Tiles().size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Grid().Tiles()[std::size_t(k)]->Info().table, k + 1);
    EXPECT_EQ(Spot(1, kFirst).accessibleName(), QStringLiteral("1 号桌 1 号座位 空"));
    EXPECT_EQ(Spot(1, kSecond).accessibleName(), QStringLiteral("1 号桌 2 号座位 小明 等级 4"));
    EXPECT_EQ(Spot(1, kMiddle).accessibleName(), QStringLiteral("1 号桌 旁观 2 人旁观"));
    EXPECT_EQ(Spot(2, kFirst).accessibleName(), QStringLiteral("2 号桌 1 号座位 老王 等级 7"));
    EXPECT_EQ(Spot(3, kMiddle).accessibleName(), QStringLiteral("3 号桌"));
    EXPECT_EQ(Spot(4, kMiddle).accessibleName(), QStringLiteral("4 号桌 私人桌"));
    // Every tile lies inside the grid, none over another.
    for (CTableTile* a : Grid().Tiles()) {
        EXPECT_TRUE(Grid().rect().contains(a->geometry()));
        // Pairs are compared both ways round; a tile is only skipped against itself.
        for (CTableTile* b : Grid().Tiles())
            EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()));
    }
}

TEST_F(TableGridTest, FollowsTheLobbysTableChanges) {
    // After this update, table 3 shows 小红 at level 2 in the first seat and one watcher.
    state.ApplyTable(table(3, 1, 0, 1));
    EXPECT_EQ(Spot(3, kFirst).accessibleName(), QStringLiteral("3 号桌 1 号座位 小红 等级 2"));
    EXPECT_EQ(Spot(3, kMiddle).accessibleName(), QStringLiteral("3 号桌 旁观 1 人旁观"));

    // A person the room has not named yet still shows as someone there.
    state.ApplyTable(table(3, 1, 99));
    EXPECT_EQ(Spot(3, kSecond).accessibleName(), QStringLiteral("3 号桌 2 号座位 有人"));

    // A table the room did not have joins the grid in its place.
    const int before = Grid().heightForWidth(Grid().width());
    for (int n = 5; n <= 12; ++n)
        state.ApplyTable(table(n));
    Settle();
    // The new tables join after the old ones, so the last tile is table 12.
    ASSERT_EQ(Grid().Tiles().size(), 12u);
    EXPECT_EQ(Grid().Tiles().back()->Info().table, 12);
    EXPECT_GT(Grid().heightForWidth(Grid().width()), before);
    EXPECT_TRUE(Grid().Tile(12)->isVisible());

    // Persons changing their figures change the seats.
    lp::Presence presence;
    presence.person = person(2, QStringLiteral("小明"), 5);
    presence.here = true;
    state.ApplyPresence(presence);
    // The level shown follows the person's presence, from 4 to 5, without any table update.
    EXPECT_EQ(Spot(1, kSecond).accessibleName(), QStringLiteral("1 号桌 2 号座位 小明 等级 5"));
}

TEST_F(TableGridTest, AClickAsksWhatTheSpotOffers) {
    // Table 5 has its first seat taken and refuses watchers.
    lp::TableInfo closed = table(5, 3, 0);
    closed.watch = false;
    state.ApplyTable(closed);
    Settle();
    struct Case {
        const char* what;
        int table, slot;
        std::vector<CSeatCall> sits, watches;
    };
    // A free seat sits there. A taken seat watches from that seat. The middle watches from the
    // first taken seat, which for table 1 is seat 1. A free table's middle, and any spot where
    // watchers are refused, asks nothing.
    const Case cases[] = {
        {"a free seat of a half-taken table", 1, kFirst, {{1, 0, {}}}, {}},
        {"the second seat of a free table", 3, kSecond, {{3, 1, {}}}, {}},
        {"a taken seat: watch from it", 1, kSecond, {}, {{1, 1, {}}}},
        {"the middle of a playing table", 2, kMiddle, {}, {{2, 0, {}}}},
        {"the middle watches from the first seat taken", 1, kMiddle, {}, {{1, 1, {}}}},
        {"the middle of a free table", 3, kMiddle, {}, {}},
        {"a taken seat where watchers are refused", 5, kFirst, {}, {}},
        {"the middle where watchers are refused", 5, kMiddle, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, so each compares only the calls its own click made.
        actions.sits.clear();
        actions.watches.clear();
        CTableSpot& spot = Spot(c.table, c.slot);
        ASSERT_TRUE(spot.isVisible());
        QTest::mouseClick(&spot, Qt::LeftButton);
        EXPECT_EQ(actions.sits, c.sits);
        EXPECT_EQ(actions.watches, c.watches);
    }
}

TEST_F(TableGridTest, EnterOnTheFocusedSpotSitsOrWatches) {
    Spot(3, kSecond).setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &Spot(3, kSecond));
    QTest::keyClick(&Spot(3, kSecond), Qt::Key_Return);
    EXPECT_EQ(actions.sits, (std::vector<CSeatCall>{{3, 1, {}}}));
    Spot(2, kMiddle).setFocus();
    // Keypad Enter arrives with KeypadModifier and must act like Return, here as a watch from
    // table 2's first seat.
    QTest::keyClick(&Spot(2, kMiddle), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(actions.watches, (std::vector<CSeatCall>{{2, 0, {}}}));
    // Space presses a spot as it presses any button.
    Spot(1, kFirst).setFocus();
    QTest::keyClick(&Spot(1, kFirst), Qt::Key_Space);
    // The second sit is Space on table 1's free first seat.
    EXPECT_EQ(actions.sits.size(), 2u);
}

TEST_F(TableGridTest, APrivateTableAsksItsPasswordFirst) {
    struct Case {
        const char* what;
        QString typed;
        bool ok;
        std::vector<CSeatCall> sits;
    };
    // Return sends the typed password, and sends no password at all (nullopt, not an empty string)
    // when none was typed. Escape sends no sit.
    const Case cases[] = {
        {"a password", QStringLiteral("pw 1"), true, {{4, 0, QStringLiteral("pw 1")}}},
        {"none typed: none sent", QString(), true, {{4, 0, std::nullopt}}},
        {"cancelled", QStringLiteral("pw"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actions.sits.clear();
        QTest::mouseClick(&Spot(4, kFirst), Qt::LeftButton);
        // The click alone must not sit: the table's password comes first.
        EXPECT_TRUE(actions.sits.empty());
        CHallDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->PasswordEdit(), nullptr);
        EXPECT_NE(dialog->PasswordEdit()->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(dialog->PasswordEdit(), c.typed);
        if (c.ok)
            QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
        else
            QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Escape);
        EXPECT_EQ(actions.sits, c.sits);
        EXPECT_FALSE(dialog->isVisible());
        Settle();
    }
    // After the three cases, no password dialog is left open.
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(TableGridTest, ArrowsMoveThroughSeatsAndTables) {
    // With two or three columns, the four tables fill more than one row, so Down from table 1
    // reaches table 1 + columns, for example table 4 with three columns.
    ASSERT_GE(Grid().Columns(), 2);
    ASSERT_LT(Grid().Columns(), 4) << "the test wants a second row";
    const int columns = Grid().Columns();
    Spot(1, kFirst).setFocus();
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    };
    const auto at = [&](int n, int slot) { return QApplication::focusWidget() == &Spot(n, slot); };
    // Right walks first seat, middle, second seat, then the next tile's first seat. Left walks
    // back the same way.
    press(Qt::Key_Right);
    EXPECT_TRUE(at(1, kMiddle));
    press(Qt::Key_Right);
    EXPECT_TRUE(at(1, kSecond));
    press(Qt::Key_Right);
    EXPECT_TRUE(at(2, kFirst));
    press(Qt::Key_Left);
    EXPECT_TRUE(at(1, kSecond));
    press(Qt::Key_Down);
    // Up and Down keep the slot and move a whole row of tables.
    EXPECT_TRUE(at(1 + columns, kSecond));
    press(Qt::Key_Up);
    EXPECT_TRUE(at(1, kSecond));
    press(Qt::Key_Up); // the top row: the focus stays
    EXPECT_TRUE(at(1, kSecond));
    Spot(4, kSecond).setFocus();
    press(Qt::Key_Right); // the last spot: it stays
    EXPECT_TRUE(at(4, kSecond));
    // Table 4 is in the bottom row for two or three columns alike, so Down has nowhere to go.
    press(Qt::Key_Down);
    EXPECT_TRUE(at(4, kSecond));
}

TEST_F(TableGridTest, TabEntersTheGridOnceWhereTheFocusLastWas) {
    // Only one spot at a time is on the Tab chain: table 1's first seat at the start, and after
    // that the spot that last had focus.
    const auto spotsOnTheChain = [&] {
        std::vector<QWidget*> spots;
        for (QWidget* w : TabChain())
            if (qobject_cast<CTableSpot*>(w))
                spots.push_back(w);
        return spots;
    };
    EXPECT_EQ(spotsOnTheChain(), std::vector<QWidget*>{&Spot(1, kFirst)});
    Spot(2, kMiddle).setFocus();
    EXPECT_EQ(spotsOnTheChain(), std::vector<QWidget*>{&Spot(2, kMiddle)});

    // In order: the room list, the tables, then the persons; after a room
    // change too, whose tiles are new widgets.
    const auto follows = [&](QWidget* a, QWidget* b) {
        const std::vector<QWidget*> chain = TabChain();
        const auto ia = std::find(chain.begin(), chain.end(), a);
        // True only when b comes right after a; false if a is missing or is last.
        return ia != chain.end() && ia + 1 != chain.end() && *(ia + 1) == b;
    };
    EXPECT_TRUE(follows(Lobby().RoomList(), &Spot(2, kMiddle)));
    EXPECT_TRUE(follows(&Spot(2, kMiddle), Lobby().PersonTable()));
    lp::RoomState other;
    other.room = 2;
    other.name = QStringLiteral("高手区");
    other.tables = {table(1), table(2), table(3)};
    state.EnteredRoom(other);
    Settle();
    ASSERT_EQ(Grid().Tiles().size(), 3u);
    // After a room change, CurrentSpot() stands for whichever new spot holds the Tab stop, since
    // the old spot widgets are gone.
    EXPECT_TRUE(follows(Lobby().RoomList(), Grid().CurrentSpot()));
    EXPECT_TRUE(follows(Grid().CurrentSpot(), Lobby().PersonTable()));
}

TEST_F(TableGridTest, ARoomChangeKeepsTheFocusInTheGrid) {
    // The new room has only two tables, so focus moves to the last one, table 2, in the same slot.
    // Left then reaches that tile's middle, which proves focus is on a live spot of the new grid.
    Spot(4, kSecond).setFocus();
    lp::RoomState other;
    other.room = 2;
    other.name = QStringLiteral("高手区");
    other.tables = {table(1), table(2)};
    state.EnteredRoom(other);
    Settle();
    ASSERT_EQ(Grid().Tiles().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), &Spot(2, kSecond));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), &Spot(2, kMiddle));
}

TEST_F(TableGridTest, ARoomThatChangesUnderAClickLeavesNothingBehind) {
    // The hall answers the sit with another room at once: the tile clicked
    // is replaced while its click is still going on.
    actions.answer = [&] {
        lp::RoomState other;
        other.room = 2;
        other.name = QStringLiteral("高手区");
        other.tables = {table(1), table(2)};
        state.EnteredRoom(other);
    };
    // A QPointer goes null once the spot it tracks is destroyed, so it can show that the replaced
    // spot is gone after Settle().
    const QPointer<CTableSpot> clicked = &Spot(3, kFirst);
    clicked->setFocus();
    QTest::keyClick(clicked, Qt::Key_Return);
    EXPECT_EQ(actions.sits, (std::vector<CSeatCall>{{3, 0, {}}}));
    ASSERT_EQ(Grid().Tiles().size(), 2u);
    Settle();
    EXPECT_TRUE(clicked.isNull());
    // Counts the grid's children, not just its list of tiles, so a leftover old tile would show up
    // here.
    EXPECT_EQ(Grid().findChildren<CTableTile*>().size(), 2u);
    // Cleared so the next click sits on the new room's table 2 without changing rooms again.
    actions.answer = nullptr;
    QTest::mouseClick(&Spot(2, kSecond), Qt::LeftButton);
    EXPECT_EQ(actions.sits.back(), (CSeatCall{2, 1, {}}));
}

TEST_F(TableGridTest, NothingIsAskedWhileATableIsOpen) {
    struct Case {
        bool watch;
        const char16_t* said;
    };
    // The first case is seated at table 3, the second watches table 1. Table 3 is checked both
    // times, so it is blocked even while watching another table.
    for (const Case& c : {Case{false, u"你正在 3 号桌"}, Case{true, u"你正在旁观 1 号桌"}}) {
        lp::SeatInfo seat;
        seat.room = 1;
        seat.table = c.watch ? 1 : 3;
        seat.watch = c.watch;
        state.Seated(seat);
        Settle();
        EXPECT_EQ(Lobby().AtTableLabel()->text(), QString::fromUtf16(c.said));
        EXPECT_TRUE(Lobby().AtTableLabel()->isVisible());
        // Each spot gets both a click and Return, and neither may record a sit or a watch.
        for (int slot : {kFirst, kMiddle, kSecond}) {
            EXPECT_FALSE(Spot(3, slot).isEnabled());
            QTest::mouseClick(&Spot(3, slot), Qt::LeftButton);
            QTest::keyClick(&Spot(3, slot), Qt::Key_Return);
        }
        EXPECT_FALSE(Lobby().BotButton()->isEnabled());
        QTest::mouseClick(Lobby().BotButton(), Qt::LeftButton);
        EXPECT_TRUE(actions.sits.empty());
        EXPECT_TRUE(actions.watches.empty());
        EXPECT_TRUE(actions.bots.empty());
        // No table spot remains on the Tab chain while a table is open.
        const std::vector<QWidget*> chain = TabChain();
        EXPECT_TRUE(std::none_of(chain.begin(), chain.end(), [](QWidget* w) {
            return qobject_cast<CTableSpot*>(w) != nullptr;
        }));

        // Once the table closes, the spots come back and a click sits again. The sits are cleared
        // so the next case starts empty.
        state.TableClosed();
        Settle();
        EXPECT_FALSE(Lobby().AtTableLabel()->isVisible());
        EXPECT_TRUE(Spot(3, kFirst).isEnabled());
        QTest::mouseClick(&Spot(3, kFirst), Qt::LeftButton);
        EXPECT_EQ(actions.sits, (std::vector<CSeatCall>{{3, 0, {}}}));
        actions.sits.clear();
    }
}

} // namespace
} // namespace hallwindow::test
