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
    const platform::ComponentInfo* info = registry.findClass(kKvPersonListClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowName, QString::fromLatin1(kKvPersonListWindowName));
    EXPECT_TRUE(registry.isTypeLibRegistered(kKvPersonListTypeLibId, 1, 0));
    QWidget parent;
    const auto created = registry.createControl(kKvPersonListClassId, &parent);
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

TEST(ColumnFit, NamesTakeWhatTheNarrowColumnsLeave) {
    const std::vector<ColumnNeed> cols = {
        {80, 40, true}, {60, 40, true}, {50, 30, false}, {40, 20, false}};
    struct Case {
        int width;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {400, {171, 139, 50, 40}}, // room to spare: the names share it 4:3
        {250, {85, 75, 50, 40}},   // the last name takes the rounding
        {170, {40, 40, 50, 40}},   // the narrow ones just full
        {140, {40, 40, 35, 25}},   // they shrink towards their cells alike
        {120, {40, 40, 30, 20}},   // all at their least
        {60, {40, 40, 30, 20}},    // below that the view scrolls
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitColumns(cols, c.width), c.widths) << c.width;
    EXPECT_TRUE(fitColumns({}, 100).empty());
    EXPECT_EQ(fitColumns({{10, 50, false}}, 5), std::vector<int>{50}); // least above full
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

TEST(PersonListColumns, TheEightColumnsFitThePanelWithoutScrolling) {
    CKvPersonList list;
    addTableColumns(list);
    TablePerson p = person(1, "player1", "小李", 1234);
    p.winnum = 120;
    p.losenum = 7;
    list.AddPerson(p);
    list.SetMe(person(2, "me", "我", 0));
    list.show();
    QTreeWidget& tree = *list.Tree();
    const auto& titles = static_cast<const CTitleHeader&>(*tree.header());
    for (int width : {164, 220, 276, 300, 350, 420}) {
        SCOPED_TRACE(width);
        list.resize(width, 240);
        QApplication::processEvents();
        int sum = 0;
        for (int c = 0; c < tree.columnCount(); ++c) {
            const int shown = titles.sectionSize(c);
            sum += shown;
            // Every number stays whole, and from the table's narrowest
            // column on every title, on two lines where one is too short.
            if (c >= 2) {
                EXPECT_GE(shown, static_cast<QAbstractItemView&>(tree).sizeHintForColumn(c)) << c;
            }
            if (width >= 276) {
                EXPECT_GE(shown, titles.TitleWidth(tree.headerItem()->text(c), titles.Lines()))
                    << c;
            }
        }
        if (width >= 276) {
            EXPECT_EQ(sum, tree.viewport()->width());
            EXPECT_FALSE(tree.horizontalScrollBar()->isVisible());
        }
    }
    // Still sorted by a title click.
    emit tree.header()->sectionClicked(4);
    EXPECT_EQ(list.RowText(0).section(u'\t', 0, 0), QStringLiteral("me"));
}

TEST(PersonListColumns, TwoLineTitlesLeaveTheirRoomToTheNames) {
    CKvPersonList list;
    addTableColumns(list);
    list.AddPerson(person(1, "player1", "球手1", 0));
    list.AddPerson(person(2, "player2", "球手2", 0));
    list.SetMe(person(1, "player1", "球手1", 0));
    list.show();
    QTreeWidget& tree = *list.Tree();
    const auto& titles = static_cast<const CTitleHeader&>(*tree.header());
    // The person list's panel in the right column of a 1280-pixel screen:
    // too narrow for every title on one line.
    list.resize(280, 240);
    QApplication::processEvents();
    ASSERT_EQ(titles.Lines(), 2);
    int narrow = 0;
    for (int c = 2; c < tree.columnCount(); ++c) {
        SCOPED_TRACE(c);
        const int least = std::max({static_cast<QAbstractItemView&>(tree).sizeHintForColumn(c),
                                    titles.TitleWidth(tree.headerItem()->text(c), 2),
                                    titles.minimumSectionSize()});
        // A width between its two-line and its one-line title would only
        // be taken from the names.
        EXPECT_EQ(titles.sectionSize(c), least);
        narrow += least;
    }
    EXPECT_EQ(titles.sectionSize(0) + titles.sectionSize(1), tree.viewport()->width() - narrow);
}

} // namespace
} // namespace components::personlist
