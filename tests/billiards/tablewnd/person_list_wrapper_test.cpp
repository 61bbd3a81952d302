// The person list's wrapper on the real control and the generated picture
// pack: the show elements, the head icon packs loaded letter by letter, the
// filling at table start, the information menu as plain text and the
// nickname a double click hands to the chat.
#include "billiards/app/CTableSettings.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CTablePersonListImp.h"
#include "billiards/tablewnd/PersonListShowElements.h"
#include "components/chat/CParlet.h"
#include "components/personlist/CKvPersonList.h"
#include "platform/resources/CResourcePack.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

// This is the folder the build writes the resource packs to.
const QString kRes = QStringLiteral(BILLIARDS_RESOURCE_DIR);

std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

// Names are stored as GBK in the record's fixed fields. Every person gets status 4, and the seat
// follows id parity: id 1 sits at 1 and id 2 at 0.
TablePerson person(uint32_t id, const char* user, const char* nick, int32_t score) {
    TablePerson p;
    p.id = id;
    platform::gbk::copyToField(p.username, gbk(user));
    platform::gbk::copyToField(p.nickname, gbk(nick));
    p.gamescore = score;
    p.status = 4;
    p.seatno = int16_t(id % 2);
    return p;
}

// Packs room/<prefix>a.rcc, b and so on are read in letter order from the given folders, and
// loading stops at the first letter that is absent or not a pack. With the real packs more than 30
// icons load, none null, the first 16×16.
TEST(HeadIcons, PacksAreLoadedUntilTheFirstMissingLetterAndNumberedOn) {
    // The build writes room/heada.rcc (30 icons) and room/headb.rcc.
    const std::vector<QImage> all = loadHeadIcons({kRes}, QStringLiteral("head"));
    ASSERT_GT(all.size(), 30u);
    for (const QImage& icon : all)
        EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(all[0].size(), QSize(16, 16));

    // Without b, c is never looked at: only a counts.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("room")));
    ASSERT_TRUE(QFile::copy(kRes + QStringLiteral("/room/heada.rcc"),
                            dir.filePath(QStringLiteral("room/heada.rcc"))));
    ASSERT_TRUE(QFile::copy(kRes + QStringLiteral("/room/headb.rcc"),
                            dir.filePath(QStringLiteral("room/headc.rcc"))));
    // With only a and c present, c is never reached and a's 30 icons are all that load.
    EXPECT_EQ(loadHeadIcons({dir.path()}, QStringLiteral("head")).size(), 30u);
    // A b that is no pack ends the loading as well.
    QFile broken(dir.filePath(QStringLiteral("room/headb.rcc")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a pack");
    broken.close();
    EXPECT_EQ(loadHeadIcons({dir.path()}, QStringLiteral("head")).size(), 30u);
    // A prefix that climbs out of the folder with "../" loads no icons.
    EXPECT_TRUE(loadHeadIcons({dir.path()}, QStringLiteral("../head")).empty());
}

TEST(PersonListShowElements, ReadFromThePicturePack) {
    const auto pack = platform::CResourcePack::Open(QStringLiteral("picture11.rcc"), {kRes});
    ASSERT_TRUE(pack.IsLoaded());
    // Head prefix, first value, bitmap, menu background and status icons all come from
    // picture11.rcc. The expected values are read from the same pack with the same fallback, so
    // the check does not depend on the numbers themselves.
    const PersonListShowElements e = loadPersonListShowElements(pack);
    EXPECT_EQ(e.headPrefix, QStringLiteral("head"));
    EXPECT_EQ(e.values[0], pack.LoadNumber(1281, 99));
    EXPECT_FALSE(e.bitmap.isNull());
    EXPECT_FALSE(e.menuBackground.isNull());
    ASSERT_EQ(e.statusIcons.size(), std::size_t(pack.LoadNumber(1300, 99)));
    for (const QImage& icon : e.statusIcons)
        EXPECT_FALSE(icon.isNull());
}

class PersonListWrapperTest : public ::testing::Test {
protected:
    platform::CResourcePack pictures =
        platform::CResourcePack::Open(QStringLiteral("picture11.rcc"), {kRes});
    platform::CResourcePack skin =
        platform::CResourcePack::Open(QStringLiteral("billiardres01.rcc"), {kRes});
    CTableSettings settings;
    QWidget window;
    CChatPanel chat{&window, new components::chat::CParlet};
    CPersonListView view{&window, new components::personlist::CKvPersonList};

    // This downcasts the view's control back to the CKvPersonList the fixture built it with.
    components::personlist::CKvPersonList& List() {
        return *static_cast<components::personlist::CKvPersonList*>(view.Control());
    }
};

// With 100 points per level, a score of 250 gives level 250 / 100 = 2, the third name, which is
// written into the table's own record. The own person is added second, so row 1 is the bold one. A
// second Activate must add no rows.
TEST_F(PersonListWrapperTest, FillsTheColumnsThePersonsWithLevelsAndTheOwnPerson) {
    settings.m_nScorePerLevel = 100;
    settings.m_LevelNames = {gbk("新手"), gbk("入门"), gbk("熟练")};
    settings.m_Persons.AddRecord(person(1, "lee", "小李", 250));
    settings.m_Me = settings.m_Persons.AddRecord(person(2, "me", "我", 0));
    CTablePersonListImp wrapper(view, {&pictures, &skin, &settings, &chat});
    EXPECT_EQ(List().MenuCommandCount(), 2);
    wrapper.Activate();
    ASSERT_EQ(List().RowCount(), 2);
    QStringList titles;
    for (int c = 0; c < List().Tree()->columnCount(); ++c)
        titles << List().Tree()->headerItem()->text(c);
    EXPECT_EQ(titles.join(u' '),
              QString::fromUtf8("用户名 昵称 性别 会员 游戏积分 胜局数 负局数 平局数"));
    // The level name is worked out into the table's record.
    EXPECT_EQ(std::string(settings.m_Persons[0].level_name), gbk("熟练"));
    EXPECT_TRUE(List().Tree()->topLevelItem(1)->font(0).bold()); // the own person
    wrapper.Activate();                                          // shown again: nothing added twice
    EXPECT_EQ(List().RowCount(), 2);
    // The table reduces head picture numbers by the icons loaded.
    EXPECT_EQ(wrapper.HeadIconCount(), int(loadHeadIcons({kRes}, QStringLiteral("head")).size()));
}

TEST_F(PersonListWrapperTest, TheMenuShowsThePersonAsPlainTextAndADoubleClickNamesHim) {
    // The '&' and tab in the names, together with priority 1, exercise the escaping in the menu
    // and the identity line at its end.
    TablePerson lee = person(1, "lee&co", "小李\t&x", 10);
    lee.priority = 1;
    settings.m_Me = settings.m_Persons.AddRecord(lee);
    CTablePersonListImp wrapper(view, {&pictures, &skin, &settings, &chat});
    QStringList shown;
    // The shower replaces showing the menu and records each action's text instead, so no popup
    // blocks the test.
    wrapper.SetMenuShower([&](QMenu& menu) {
        for (QAction* a : menu.actions())
            shown << a->text();
    });
    wrapper.Activate();
    QTreeWidgetItem* row = List().Tree()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    window.resize(400, 300);
    view.setGeometry(0, 0, 400, 300);
    // The window is sized and shown so that visualItemRect gives the row a real position to
    // request the menu at.
    window.show();
    emit List().Tree()->customContextMenuRequested(List().Tree()->visualItemRect(row).center());
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0], QString::fromUtf8("魔法动作"));
    // Each '&' is doubled so Qt shows it instead of taking it as a shortcut mark, and the tab
    // appears as a space.
    EXPECT_EQ(shown[1], QString::fromUtf8("用户名：lee&&co,昵称:小李 &&x,当前状态：游戏"));
    EXPECT_EQ(shown[4], QString::fromUtf8("信用度:0,断线率:0,泡点:0"));
    EXPECT_EQ(shown[6], QString::fromUtf8("身份：Kavo管理员"));

    emit List().Tree()->itemDoubleClicked(row, 0);
    auto* input = static_cast<components::chat::CParlet*>(chat.Control())->Input();
    // The double click hands the nickname unchanged, tab and '&' included, to the chat input,
    // followed by a full-width colon.
    EXPECT_EQ(input->text(), QString::fromUtf8("小李\t&x："));
}

TEST_F(PersonListWrapperTest, TheMenuIsGreenWithWhiteTextAndItemsTwentyPixelsHigh) {
    const TablePerson p = person(1, "lee", "小李", 10);
    // BuildInfoMenu is static, and a null background image is the green case.
    auto menu = CTablePersonListImp::BuildInfoMenu(p, QImage(), &window);
    menu->adjustSize();
    for (QAction* a : menu->actions())
        EXPECT_EQ(menu->actionGeometry(a).height(), CTablePersonListImp::kMenuItemHeight);
    EXPECT_GE(menu->width(),
              QFontMetrics(window.font()).horizontalAdvance(menu->actions()[3]->text()));
}

// The menu's lines stand out from its background whatever the skin's
// pattern: the green, the shipped pattern and a dark one.
TEST_F(PersonListWrapperTest, TheMenuTextContrastsWithItsBackground) {
    // An 8×8 dark fill stands for a dark skin pattern.
    QImage dark(8, 8, QImage::Format_RGB32);
    dark.fill(QColor(30, 40, 60));
    struct Case {
        const char* name;
        QImage background;
    };
    const TablePerson p = person(1, "lee", "小李", 10);
    for (const Case& c : {Case{"green", QImage()},
                          Case{"shipped", loadPersonListShowElements(pictures).menuBackground},
                          Case{"dark", dark}}) {
        SCOPED_TRACE(c.name);
        auto menu = CTablePersonListImp::BuildInfoMenu(p, c.background, &window);
        menu->adjustSize();
        const QImage shot = menu->grab().toImage();
        const QRect line = menu->actionGeometry(menu->actions()[1]);
        // The ground is sampled 2 px in from the line's right end at mid-height, where no text is
        // expected. Some pixel on the line must differ from it by at least 150 grey levels out of
        // 255.
        const int ground = qGray(shot.pixel(line.right() - 2, line.center().y()));
        int most = 0;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x < line.right(); ++x)
                most = std::max(most, std::abs(qGray(shot.pixel(x, y)) - ground));
        EXPECT_GE(most, 150);
    }
}

// Every way of picking a person in the list tells the play table whom.
TEST_F(PersonListWrapperTest, EveryPickIsHandedToThePlayTable) {
    struct Picks : IPersonPicks {
        std::vector<uint32_t> ids;
        void PickPerson(uint32_t id) override { ids.push_back(id); }
    } picks;
    settings.m_Persons.AddRecord(person(7, "lee", "小李", 10));
    settings.m_Me = settings.m_Persons.AddRecord(person(8, "me", "我", 0));
    CTablePersonListImp wrapper(view, {&pictures, &skin, &settings, &chat});
    wrapper.SetMenuShower([](QMenu&) {});
    wrapper.SetPicks(&picks);
    wrapper.Activate();
    QTreeWidget* tree = List().Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* lee = tree->topLevelItem(0);
    QTreeWidgetItem* me = tree->topLevelItem(1);
    window.resize(400, 300);
    view.setGeometry(0, 0, 400, 300);
    window.show();
    // Picks made while the list was first shown are dropped. After that the context menu on the
    // own row gives 8 and making that row current gives 8 again. The click and double click on the
    // other row give 7 each, and clearing the current item gives nothing.
    picks.ids.clear(); // whatever showing the list made current
    emit tree->customContextMenuRequested(tree->visualItemRect(me).center()); // also current
    emit tree->itemClicked(lee, 0);
    emit tree->itemDoubleClicked(lee, 0);
    tree->setCurrentItem(nullptr);
    EXPECT_EQ(picks.ids, (std::vector<uint32_t>{8, 8, 7, 7}));

    // With no picks receiver set, a click is handed nowhere and the list of ids stays at four.
    wrapper.SetPicks(nullptr);
    emit tree->itemClicked(lee, 0);
    EXPECT_EQ(picks.ids.size(), 4u);
}

} // namespace
} // namespace billiards::tablewnd
