// The two catalogues read from a hall folder, and the avatar items made for
// the persons at the table.
#include "billiards/avatar/CAction_Manager.h"
#include "billiards/avatar/CAvact_Manager.h"
#include "billiards/avatar/HallFolder.h"
#include "game/protocol/TableCodes.h"

#include "tests/support/billiards/CTempHall.h"

#include <cstring>
#include <gtest/gtest.h>

namespace billiards::avatar {
namespace {

using protocol::PersonState::AtSeat;
using protocol::PersonState::Watcher;

// Gives each test its own temporary hall folder: Hall() is the root that paths are built from, and
// Write() puts a file at a path relative to it.
class HallFixture : public ::testing::Test {
protected:
    std::string Hall() const { return m_Hall.Path(); }
    void Write(const char* relative, const char* text) {
        ASSERT_TRUE(m_Hall.Write(relative, text));
    }
    test_support::CTempHall m_Hall;
};

// hallFolderOf cuts at the last slash twice, once for the file name and once for its folder:
// "/opt/hall/billiards/game.rcc" loses "game.rcc" and then "billiards", giving "/opt/hall". With
// no slash left to cut, the result is empty.
TEST(HallFolder, TwoCutsOfTheGameFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/hall/billiards/game.rcc", "/opt/hall"},
        {"/hall/game/", "/hall"}, // a trailing slash is the first cut
        {"/game.rcc", ""},
        {"game.rcc", ""},
        {"", ""},
    };
    for (const auto& [file, hallDir] : cases)
        EXPECT_EQ(hallFolderOf(file), hallDir) << file;
    // Each config or media location is a fixed relative name joined under the hall folder.
    EXPECT_EQ(actionConfigPath("/h"), "/h/config/actionconfig.ini");
    EXPECT_EQ(avatarConfigPath("/h"), "/h/config/avatarconfig.ini");
    EXPECT_EQ(actionFolder("/h"), "/h/KvMagicAction");
    EXPECT_EQ(avatarFolder("/h"), "/h/kvshow");
}

TEST_F(HallFixture, ActionsInFileOrderWithTheirKindsAndShowSizes) {
    // Section and key names are matched without regard to case: "[public]" here and "[PUBLIC]"
    // below are both read, and "ITEM0id" gives ID 7. TYPE1 declares itemcount=0, so its item0ID=99
    // is never read. That leaves 3 + 0 + 1 = 4 items, listed in file order.
    Write("config/actionconfig.ini",
          "[public]\ntypecount=3\n"
          "[TYPE0]\nitemcount=3\n"
          "item0ID=7\nitem0name=kiss\nitem0price=10\nitem0preview=k.png\nitem0swf=k.gif\n"
          "item0showsize=200,150\n"
          "item1ID=8\nitem1showsize=400\n"
          "item2ID=9\nitem2showsize=1234567890,5\n"
          "[TYPE1]\nitemcount=0\nitem0ID=99\n"
          "[TYPE2]\nitemcount=1\nITEM0id=7\nitem0name=second\n");
    CAction_Manager actions;
    actions.Init(Hall());
    ASSERT_EQ(actions.Items().size(), 4u);
    struct Case {
        int kind, id, width, height;
        const char* name;
    };
    // A show size needs a comma, or the 300 by 300 default is used. The value is cut to 11
    // characters, so "1234567890,5" keeps an empty height, read as 0. The kind is the index of the
    // TYPE section.
    const Case cases[] = {
        {0, 7, 200, 150, "kiss"},
        {0, 8, 300, 300, ""},      // no comma: absent
        {0, 9, 1234567890, 0, ""}, // cut to 11 characters: "1234567890,"
        {2, 7, 300, 300, "second"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CActionItem& item = *actions.Items()[i];
        EXPECT_EQ(item.m_nKind, c.kind) << i;
        EXPECT_EQ(item.m_nID, c.id) << i;
        EXPECT_EQ(item.m_nShowWidth, c.width) << i;
        EXPECT_EQ(item.m_nShowHeight, c.height) << i;
        EXPECT_EQ(item.m_sName, c.name) << i;
    }
    // The price stays text; the preview and movie names are joined under the action folder.
    const CActionItem& kiss = *actions.Items()[0];
    EXPECT_EQ(kiss.m_sPrice, "10");
    EXPECT_EQ(kiss.m_sPreviewPath, Hall() + "/KvMagicAction/k.png");
    EXPECT_EQ(kiss.m_sMoviePath, Hall() + "/KvMagicAction/k.gif");

    // Lookup by (kind, ID): the same ID in another section is another action.
    EXPECT_EQ(actions.Find(0, 7), &kiss);
    EXPECT_EQ(actions.Find(2, 7), actions.Items()[3].get());
    EXPECT_EQ(actions.Find(1, 99), nullptr);
    EXPECT_EQ(actions.Find(1, 7), nullptr);
}

// An empty hall gives no actions, a zero core rect and no origin size.
TEST_F(HallFixture, MissingOrWildFilesGiveSmallCatalogues) {
    CAction_Manager actions;
    actions.Init(Hall());
    EXPECT_TRUE(actions.Items().empty());
    CAvact_Manager avatars;
    avatars.Init(Hall());
    EXPECT_EQ(avatars.CoreRect(), platform::IniRect{});
    EXPECT_FALSE(avatars.OriginSize());

    // The counts are clamped: a negative itemcount gives no items, and a huge one gives
    // kMaxItemsPerType items even though the section has no item keys. The huge typecount adds
    // nothing beyond that.
    Write("config/actionconfig.ini", "[PUBLIC]\ntypecount=999999999\n[TYPE0]\nitemcount=-5\n"
                                     "[TYPE1]\nitemcount=999999999\n");
    actions.Init(Hall());
    EXPECT_EQ(actions.Items().size(), std::size_t(CAction_Manager::kMaxItemsPerType));
}

TablePerson person(uint32_t id, int16_t status, int16_t sex, int16_t seat = 0) {
    TablePerson p;
    p.id = id;
    p.status = status;
    p.sex = sex;
    p.seatno = seat;
    return p;
}

// The copy is one byte shorter than the field, so the last byte keeps its value from the
// default-constructed record.
protocol::CAvatarRecord record(uint32_t id, const char* file) {
    protocol::CAvatarRecord r;
    r.m_nPersonId = id;
    std::strncpy(r.m_sFileName, file, sizeof r.m_sFileName - 1);
    return r;
}

// Reads up to the first zero byte, or the whole field if there is none, so an unterminated path
// stays inside the item.
std::string path(const CAvact_Adv_Item& item) {
    return std::string(item.m_szPath, strnlen(item.m_szPath, sizeof item.m_szPath));
}

class AvatarItems : public HallFixture {
protected:
    void SetUp() override {
        // Only m3.gif exists in the avatar folder, so a list naming any other file falls back to
        // the default for the person's sex.
        Write("config/avatarconfig.ini", "[PUBLIC]\nAvactOrigionSize=90,160\n"
                                         "AvactCoreRect=1,2,91,162\n"
                                         "defaultavatarmale=male.gif\n"
                                         "defaultavatarfemale=female.gif\n");
        Write("kvshow/m3.gif", "x");
        avatars.Init(Hall());
    }
    std::string Avatar(const char* file) const { return Hall() + "/kvshow/" + file; }
    // The lookup that AddFromAvatarList uses. Ids not in persons, such as 77, give null.
    const TablePerson* ById(uint32_t id) const {
        for (const TablePerson* p : persons)
            if (p->id == id)
                return p;
        return nullptr;
    }

    CAvact_Manager avatars;
    TablePerson man = person(1, AtSeat, 1, 0);
    TablePerson woman = person(2, AtSeat, 0, 1);
    TablePerson watcher = person(3, Watcher, 1);
    // With status 2, "other" is neither a watcher nor at a seat. That is enough for a connection
    // default, but not for a named picture.
    TablePerson other = person(4, 2, 7); // any state but watching; sex 7 counts as a man
    std::vector<const TablePerson*> persons{&man, &woman, &watcher, &other};
};

TEST_F(AvatarItems, TheItemsBytesAndGeometry) {
    // The 300-character path shows how the item's fixed path field cuts a long path.
    const CAvact_Adv_Item item = makePictureItem(42, std::string(300, 'a'), avatars.CoreRect());
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    EXPECT_EQ(sizeof item, 552u);
    int32_t v = 0;
    // Offset 4 holds the person id, offset 8 holds -1 and offsets 524 and 528 hold 60. The core
    // rect 1,2,91,162 fills 536 to 548, after the 1 at 532.
    const std::pair<std::size_t, int32_t> ints[] = {{4, 42},   {8, -1},   {524, 60},
                                                    {528, 60}, {532, 1},  {536, 1},
                                                    {540, 2},  {544, 91}, {548, 162}};
    for (const auto& [offset, value] : ints) {
        std::memcpy(&v, bytes + offset, 4);
        EXPECT_EQ(v, value) << offset;
    }
    // At most 250 characters of the path, the rest of its field zero; the
    // link empty.
    EXPECT_EQ(bytes[12 + 249], 'a');
    // Offsets 262 to 518 are all zero: the rest of the path field after its 250 characters, then
    // the link field.
    for (std::size_t i = 12 + 250; i < 267 + 252; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(avatars.OriginSize(), (platform::IniPair{90, 160}));
}

TEST_F(AvatarItems, ConnectionSetUpGivesDefaultsToAllButWatchers) {
    // Defaults are chosen by sex: sex 0 gets the female picture, and the other values seen here (1
    // and 7) get the male one.
    avatars.AddForConnection(persons);
    struct Case {
        const TablePerson* p;
        const char* file; // null: no item
    };
    for (const Case& c : {Case{&man, "male.gif"}, Case{&woman, "female.gif"},
                          Case{&watcher, nullptr}, Case{&other, "male.gif"}}) {
        const CAvact_Adv_Item* item = avatars.Find(c.p->id);
        ASSERT_EQ(item != nullptr, c.file != nullptr) << c.p->id;
        if (item) {
            EXPECT_EQ(path(*item), Avatar(c.file));
        }
    }
    // Again: still one item per person.
    avatars.AddForConnection(persons);
    EXPECT_EQ(avatars.Items().size(), 3u);
}

TEST_F(AvatarItems, AvatarListNamesPicturesOfPlayersOnly) {
    const std::function<const TablePerson*(uint32_t)> lookup = [this](uint32_t id) {
        return ById(id);
    };
    // Only persons at their seats get items: 1 gets m3.gif, 2 gets the female default because
    // f9.gif is absent, and 3, 4 and 77 get nothing.
    avatars.AddFromAvatarList({record(1, "m3.gif"), record(2, "f9.gif"), record(3, "m3.gif"),
                               record(4, "m3.gif"), record(77, "m3.gif")},
                              lookup);
    EXPECT_EQ(path(*avatars.Find(1)), Avatar("m3.gif"));
    EXPECT_EQ(path(*avatars.Find(2)), Avatar("female.gif")); // no such file: default
    EXPECT_EQ(avatars.Find(3), nullptr);                     // watching
    EXPECT_EQ(avatars.Find(4), nullptr);                     // not at his seat
    EXPECT_EQ(avatars.Items().size(), 2u);

    // A second list naming the same person changes nothing; a name that
    // leaves the avatar folder is not followed.
    avatars.AddFromAvatarList({record(1, "f9.gif")}, lookup);
    EXPECT_EQ(path(*avatars.Find(1)), Avatar("m3.gif"));
    // Changing woman's id changes the fixture member that persons points at, so ById now finds her
    // as 5. The m5.gif written at the hall root exists, yet "../m5.gif" still gives the default.
    woman.id = 5;
    Write("m5.gif", "x");
    avatars.AddFromAvatarList({record(5, "../m5.gif")}, lookup);
    EXPECT_EQ(path(*avatars.Find(5)), Avatar("female.gif"));
}

TEST_F(AvatarItems, AListReplacesASetUpDefaultInPlaceOnce) {
    const std::function<const TablePerson*(uint32_t)> lookup = [this](uint32_t id) {
        return ById(id);
    };
    avatars.AddForConnection(persons);
    // This pointer is held across the list to show that the item is rewritten in place, not
    // replaced.
    const CAvact_Adv_Item* shown = avatars.Find(1); // what the board holds
    ASSERT_NE(shown, nullptr);
    // AddFromAvatarList returns true here because it changed an item, and false below because it
    // changed nothing.
    EXPECT_TRUE(avatars.AddFromAvatarList({record(1, "m3.gif")}, lookup));
    EXPECT_EQ(avatars.Find(1), shown);
    EXPECT_EQ(path(*shown), Avatar("m3.gif"));
    EXPECT_EQ(avatars.Items().size(), 3u);

    // A later list, a watcher and a stranger change nothing; nor does the
    // set-up of a reconnect.
    EXPECT_FALSE(avatars.AddFromAvatarList(
        {record(1, "f9.gif"), record(3, "m3.gif"), record(77, "m3.gif")}, lookup));
    // A reconnect's set-up does not put the default back over a picture the list gave.
    avatars.AddForConnection(persons);
    EXPECT_EQ(path(*shown), Avatar("m3.gif"));
    EXPECT_EQ(avatars.Items().size(), 3u);
}

TEST_F(AvatarItems, DistributionShowsEveryPersonWithAnItem) {
    avatars.AddForConnection({&man});
    std::vector<uint32_t> shown;
    // The callback runs only for persons that have an item, and the item it gets carries that
    // person's id; only man was added.
    avatars.Distribute(persons, [&](const TablePerson& p, const CAvact_Adv_Item& item) {
        EXPECT_EQ(item.m_nPersonId, static_cast<int32_t>(p.id));
        shown.push_back(p.id);
    });
    EXPECT_EQ(shown, std::vector<uint32_t>{1});
}

} // namespace
} // namespace billiards::avatar
