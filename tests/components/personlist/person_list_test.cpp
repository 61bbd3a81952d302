// The person-list control: found by class id through its plugin; rows built
// from records it never trusts; sorting by a header click; the own person
// marked; the events 1 – 4 with the person they are about.
#include "components/personlist/CKvPersonList.h"
#include "components/personlist/CTitleHeader.h"
#include "components/personlist/ColumnFit.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace components::personlist {
namespace {

std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

TablePerson person(uint32_t id, const char* user, const char* nick, int32_t score) {
    TablePerson p;
    p.id = id;
    platform::gbk::copyToField(p.username, gbk(user));
    platform::gbk::copyToField(p.nickname, gbk(nick));
    p.gamescore = score;
    p.status = 4;
    return p;
}

// What a tooltip shows: its rich text read as a person sees it.
QString shownTip(const QString& tip) {
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

struct Recorder : _IKvPersonListEvents {
    std::vector<std::pair<int, uint32_t>> events;
    void PersonEvent(int dispId, const TablePerson& p) override {
        events.emplace_back(dispId, p.id);
    }
};

class PersonListTest : public ::testing::Test {
protected:
    CKvPersonList list;
    void SetUp() override {
        for (int index : {0, 1, 4, 99}) { // 99: a column nothing fills
            ColumnItem c;
            platform::gbk::copyToField(c.text, gbk(index == 4 ? "游戏积分" : "x"));
            c.index = index;
            list.AddColumn(c);
        }
    }
};

TEST(PersonListPlugin, TheRegistryFindsTheControlByItsClassId) {
    platform::CComponentRegistry registry({QStringLiteral(PERSONLIST_PLUGIN_DIR)});
    const platform::ComponentInfo* info = registry.FindClass(kKvPersonListClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowName, QString::fromLatin1(kKvPersonListWindowName));
    EXPECT_TRUE(registry.IsTypeLibRegistered(kKvPersonListTypeLibId, 1, 0));
    QWidget parent;
    const auto created = registry.CreateControl(kKvPersonListClassId, &parent);
    ASSERT_TRUE(created);
    EXPECT_NE(personListOf(created.control), nullptr);
}

TEST_F(PersonListTest, RowsShowTheRecordsAndSortByTheClickedColumn) {
    list.AddPerson(person(1, "lee", "<b>小李</b>", 120));
    list.AddPerson(person(2, "wang", "小王", 9));
    list.AddPerson(person(3, "zhao", "小赵", 30));
    list.AddPerson(person(2, "wang", "小王", 1000)); // the same id replaces
    list.Refresh();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowText(0), QString::fromUtf8("lee\t<b>小李</b>\t120\t"));
    EXPECT_EQ(list.Tree()->headerItem()->text(2), QString::fromUtf8("游戏积分"));
    // A name cut by a narrow panel is whole on the pointer, as the text it is.
    EXPECT_EQ(shownTip(list.Tree()->topLevelItem(0)->toolTip(1)), QString::fromUtf8("<b>小李</b>"));

    // Scores sort as numbers: 30 before 120 before 1000.
    emit list.Tree()->header()->sectionClicked(2);
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QStringLiteral("zhao"));
    EXPECT_EQ(list.RowText(2).section(u'\t', 0, 0), QStringLiteral("wang"));
    emit list.Tree()->header()->sectionClicked(2); // again: the other way
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QStringLiteral("wang"));
    // A refresh keeps the order chosen.
    list.Refresh();
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QStringLiteral("wang"));
}

TEST_F(PersonListTest, RecordsAreNotTrusted) {
    TablePerson p = person(1, "", "", 0);
    std::memset(p.username, 'u', sizeof p.username); // no terminator
    p.headpicid = 500;                               // beyond the head icons
    p.status = 99;                                   // beyond the status icons
    QImage head(16, 16, QImage::Format_ARGB32);
    head.fill(Qt::red);
    list.SetImageLists({head, QImage()}, {QImage()});
    list.AddPerson(p);
    list.Refresh();
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QString(34, QLatin1Char('u')));
    // The first head icon stands in; no status icon.
    EXPECT_FALSE(list.Tree()->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list.Tree()->topLevelItem(0)->icon(1).isNull());
    for (int i = 0; i < CKvPersonList::kMaxPersons + 10; ++i)
        list.AddPerson(person(uint32_t(100 + i), "a", "b", 0));
    list.Refresh();
    EXPECT_EQ(list.RowCount(), CKvPersonList::kMaxPersons);
}

TEST_F(PersonListTest, TheOwnPersonIsMarkedAndEventsNameThePerson) {
    Recorder sink;
    list.Advise(&sink);
    list.AddPerson(person(1, "lee", "小李", 0));
    list.SetMe(person(2, "me", "我", 0));
    ASSERT_EQ(list.RowCount(), 2);
    QTreeWidgetItem* lee = list.Tree()->topLevelItem(0);
    QTreeWidgetItem* me = list.Tree()->topLevelItem(1);
    EXPECT_TRUE(me->font(0).bold());
    EXPECT_FALSE(lee->font(0).bold());
    EXPECT_EQ(shownTip(me->toolTip(0)), QString::fromUtf8("me（我）"));
    EXPECT_EQ(shownTip(lee->toolTip(0)), QStringLiteral("lee"));

    emit list.Tree()->itemClicked(lee, 0);
    emit list.Tree()->itemDoubleClicked(me, 0);
    list.resize(300, 200);
    list.show();
    emit list.Tree()->customContextMenuRequested(list.Tree()->visualItemRect(lee).center());
    list.Tree()->setCurrentItem(me);
    EXPECT_EQ(sink.events,
              (std::vector<std::pair<int, uint32_t>>{{2, 1}, {4, 2}, {3, 1}, {1, 1}, {3, 2}}));
}

// A screen reader reads a row by its first cell: the nickname (the user
// name without one), the seat or watching, and the own person marked; the
// text stays as written.
TEST_F(PersonListTest, RowsAreNamedByTheNicknameAndTheSeat) {
    struct Case {
        const char* name;
        const char* user;
        const char* nick;
        int16_t seat;
        bool me;
        const char* expected;
    };
    const Case cases[] = {
        {"first seat", "lee", "小李", 0, false, "小李，1号座位"},
        {"second seat, the player", "me", "我", 1, true, "我，2号座位，自己"},
        {"watcher", "w", "看客", -1, false, "看客，旁观"},
        {"no nickname", "user", "", 0, false, "user，1号座位"},
        {"markup stays text", "x", "<b>b</b>", 0, false, "<b>b</b>，1号座位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TablePerson p = person(7, c.user, c.nick, 0);
        p.seatno = c.seat;
        EXPECT_EQ(CKvPersonList::RowName(p, c.me).toStdString(), c.expected);
    }
    TablePerson seated = person(1, "lee", "小李", 0);
    seated.seatno = 0;
    list.AddPerson(seated);
    list.Refresh();
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Tree()->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              QString::fromUtf8("小李，1号座位"));
    EXPECT_EQ(list.Tree()->accessibleName(), QString::fromUtf8("人员列表"));
}

TEST(ColumnFit, NamesAndNumbersFirstThenTheTitles) {
    // Two names (whole at 80 and 60) and two narrow columns: cells, title
    // on two lines, title on one line.
    const std::vector<ColumnNeed> cols = {
        {80, 80, 80, true}, {60, 60, 60, true}, {20, 30, 50, false}, {10, 25, 40, false}};
    struct Case {
        int width;
        std::vector<int> widths;
        bool oneLine;
    };
    const Case cases[] = {
        {400, {177, 133, 50, 40}, true}, // room to spare: the names share it 4:3
        {235, {82, 63, 50, 40}, true},   // one-line titles just fit; the last name rounds
        {200, {82, 63, 30, 25}, false},  // not every title fits on one line: two lines
                                         // each, and the names take the rest
        {180, {80, 60, 24, 16}, false},  // short of the two-line titles: they share it
        {171, {80, 60, 21, 10}, false},  // a pixel the shares round away stays with a
                                         // title still short, not with the names
        {170, {80, 60, 20, 10}, false},  // names and cells whole, titles cut
        {120, {80, 60, 20, 10}, false},  // below that the view scrolls, names whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const FittedColumns fit = fitColumns(cols, c.width);
        EXPECT_EQ(fit.widths, c.widths);
        EXPECT_EQ(fit.oneLine, c.oneLine);
    }
    EXPECT_TRUE(fitColumns({}, 100).widths.empty());
    // A least above the title's widths wins, and the title takes one line.
    const FittedColumns wide = fitColumns({{50, 10, 10, false}}, 5);
    EXPECT_EQ(wide.widths, std::vector<int>{50});
    EXPECT_TRUE(wide.oneLine);
}

// The eight columns the table gives its person list.
void addTableColumns(CKvPersonList& list) {
    static const char* const titles[] = {"用户名",   "昵称",   "性别",   "会员",
                                         "游戏积分", "胜局数", "负局数", "平局数"};
    for (int index = 0; index < 8; ++index) {
        ColumnItem c;
        platform::gbk::copyToField(c.text, gbk(titles[index]));
        c.index = index;
        list.AddColumn(c);
    }
}

// The list as the table shows it: two players and the own person.
class TableColumns : public ::testing::Test {
protected:
    void SetUp() override {
        addTableColumns(list);
        // Head and status icons as the table loads them: 16 pixels square.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::darkGreen);
        list.SetImageLists({icon}, {icon, icon, icon, icon});
        TablePerson me = person(11, "player11", "球手11", 1234);
        me.winnum = 99;
        me.losenum = 7;
        list.AddPerson(person(12, "player12", "球手12", 0));
        list.SetMe(me); // drawn bold, its figures the widest
        list.show();
    }
    void Resize(int width) {
        list.resize(width, 240);
        QApplication::processEvents();
    }
    int Cells(int c) { return static_cast<QAbstractItemView&>(Tree()).sizeHintForColumn(c); }
    QTreeWidget& Tree() { return *list.Tree(); }
    const CTitleHeader& Titles() { return static_cast<const CTitleHeader&>(*Tree().header()); }
    int Title(int c, int lines) { return Titles().TitleWidth(Tree().headerItem()->text(c), lines); }

    CKvPersonList list;
};

// The person list's width in the table window's column on screens 800,
// 1024 and 1280 wide, and a wider one. Names and figures are always whole;
// from the 1280 screen on every title is whole too and nothing scrolls.
// Below it the two names alone take most of the panel: the view scrolls
// sideways rather than cut them.
TEST_F(TableColumns, NamesAndNumbersReadWholeAtEveryTableWidth) {
    struct Case {
        int width;
        int screen;
        bool allShown; // every column whole in the panel, no scrolling
    };
    for (const Case& k : {Case{152, 800, false}, Case{200, 1024, false}, Case{280, 1280, true},
                          Case{420, 0, true}}) {
        SCOPED_TRACE(k.screen);
        Resize(k.width);
        int sum = 0;
        for (int c = 0; c < Tree().columnCount(); ++c) {
            SCOPED_TRACE(c);
            const int shown = Titles().sectionSize(c);
            sum += shown;
            EXPECT_GE(shown, Cells(c)); // "player11", "球手11", every number
            // A title cut short is whole on the pointer.
            const bool cut = shown < Title(c, Titles().Lines());
            EXPECT_EQ(Tree().headerItem()->toolTip(c).isEmpty(), !cut);
            if (k.allShown) {
                EXPECT_FALSE(cut);
            }
        }
        // The names' title is whole too.
        EXPECT_GE(Titles().sectionSize(0), Title(0, 1));
        EXPECT_GE(Titles().sectionSize(1), Title(1, 1));
        // The columns fill the panel; only where they cannot fit it does
        // the view scroll.
        if (sum <= Tree().viewport()->width() + 1) {
            EXPECT_EQ(sum, Tree().viewport()->width());
        }
        EXPECT_EQ(Tree().horizontalScrollBar()->isVisible(), !k.allShown);
        if (k.width >= 420) {
            EXPECT_EQ(Titles().Lines(), 1);
        }
    }
    // Still sorted by a title click.
    emit Tree().header()->sectionClicked(4);
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QStringLiteral("player12"));
}

// The rows take the height the table asks for, however their cells measure.
TEST_F(TableColumns, RowsAreAsHighAsTheListAsks) {
    Resize(280);
    for (int height : {30, 44}) {
        list.SetRowHeight(height);
        QApplication::processEvents();
        for (int row = 0; row < Tree().topLevelItemCount(); ++row)
            EXPECT_EQ(Tree().visualItemRect(Tree().topLevelItem(row)).height(), height) << row;
    }
}

TEST_F(TableColumns, TwoLineTitlesLeaveTheirRoomToTheNames) {
    Resize(420);
    const int frame = list.width() - Tree().viewport()->width();
    // Wide enough for the names and every title on two lines, too narrow
    // for every title on one.
    int twoLines = 0, oneLine = 0;
    for (int c = 0; c < Tree().columnCount(); ++c) {
        const int least = c < 2 ? std::max(Cells(c), Title(c, 1))
                                : std::max(Cells(c), Titles().minimumSectionSize());
        twoLines += std::max(least, Title(c, 2));
        oneLine += std::max(least, Title(c, 1));
    }
    ASSERT_LT(twoLines + 10, oneLine);
    Resize(twoLines + 10 + frame);
    ASSERT_EQ(Titles().Lines(), 2);
    int narrow = 0;
    for (int c = 2; c < Tree().columnCount(); ++c) {
        SCOPED_TRACE(c);
        // A width between its two-line and its one-line title would only
        // be taken from the names.
        const int least = std::max({Cells(c), Title(c, 2), Titles().minimumSectionSize()});
        EXPECT_EQ(Titles().sectionSize(c), least);
        narrow += least;
    }
    EXPECT_EQ(Titles().sectionSize(0) + Titles().sectionSize(1),
              Tree().viewport()->width() - narrow);
}

} // namespace
} // namespace components::personlist
