// The table's avatars and magic actions: the catalogues read from the hall
// folder of the game file, the avatars handed to the show board at
// connection set-up, and an arriving action played and announced.
#include "billiards/table/IShowBoard.h"
#include "billiards/table/ITableExtras.h"
#include "game/protocol/PersonMessages.h"
#include "tests/billiards/table/TableFixture.h"

#include "tests/support/billiards/CTempHall.h"

#include <cstring>

namespace table_testing {
namespace {

struct RecordingBoard : IShowBoard {
    struct Call {
        int loc;
        std::string nick; // the record's nickname at the time of the call, UTF-8
        int32_t itemPerson;
        std::string path;
    };
    std::vector<Call> calls;
    void Activate() override {}
    void Resize(int, int, int, int) override {}
    void SetShown(bool) override {}
    void SetAvactItem(int16_t loc, const TablePerson* p,
                      const board::CAvact_Adv_Item* item) override {
        calls.push_back({loc, p ? platform::gbk::toUtf8(platform::gbk::fieldText(p->nickname)) : "",
                         item->m_nPersonId,
                         std::string(item->m_szPath, strnlen(item->m_szPath, 252))});
    }
};

struct RecordingMagic : IMagicActions {
    std::vector<std::pair<int, int32_t>> played; // loc, action id
    std::vector<std::string> texts;
    int hidden = 0;
    void PlayAt(int loc, const avatar::CActionItem& a, const std::string& text) override {
        played.emplace_back(loc, a.m_nID);
        texts.push_back(text);
    }
    void HideActionWindow() override { ++hidden; }
    void OpenActionWindow() override {}
    void SetTable(IMagicActionTable* t) override { table = t; }
    IMagicActionTable* table = nullptr;
};

class TableAvatars : public TableFixture {
protected:
    void SetUp() override {
        Write("config/avatarconfig.ini", "[PUBLIC]\ndefaultavatarmale=m.gif\n"
                                         "defaultavatarfemale=f.gif\n");
        Write("config/actionconfig.ini", "[PUBLIC]\ntypecount=2\n[TYPE0]\nitemcount=0\n"
                                         "[TYPE1]\nitemcount=1\nitem0ID=5\n"
                                         "item0name=rose\n");
        settings.m_sDllFileName = Hall() + "/game/billiardres01.rcc";
    }
    std::string Hall() const { return m_Hall.Path(); }
    void Write(const char* relative, const char* text) {
        ASSERT_TRUE(m_Hall.Write(relative, text));
    }
    void OpenWithParts(int16_t mySeat = 0) {
        if (!settings.m_Me)
            Seat(mySeat);
        table = std::make_unique<CBilliardImp>(settings, ui, desks);
        ASSERT_TRUE(table->Create());
        table->Magic().SetShowBoard(&board);
        table->Magic().SetMagicActions(&magic);
        table->SetSocket(socket, nullptr);
        table->Connect();
        table->Connection()->OnConnect(1);
    }
    protocol::CMagic_Action Action(uint32_t sender, int32_t target, int32_t kind, uint32_t id,
                                   const char* text) {
        protocol::CMagic_Action m;
        m.m_nSenderId = sender;
        m.m_nTargetId = target;
        m.m_nKind = kind;
        m.m_nItemId = id;
        m.SetText(gbk(text));
        return m;
    }

    test_support::CTempHall m_Hall;
    RecordingBoard board;
    RecordingMagic magic;
};

TEST_F(TableAvatars, ConnectionSetUpShowsBothPlayersDefaultAvatarsByLoc) {
    OpenWithParts(1);
    socket.Push(server.KeyMessage());
    ASSERT_EQ(board.calls.size(), 2u);
    // The list's order: the own player (seat 1, loc 0), then the other (loc 1).
    EXPECT_EQ(board.calls[0].loc, 0);
    EXPECT_EQ(board.calls[0].itemPerson, int32_t(kMe));
    EXPECT_EQ(board.calls[0].nick, "我");
    EXPECT_EQ(board.calls[1].loc, 1);
    EXPECT_EQ(board.calls[1].nick, "鲍勃");
    // Sex 0 in both records: the female default; the watcher gets none.
    EXPECT_EQ(board.calls[0].path, Hall() + "/kvshow/f.gif");
    EXPECT_EQ(table->Magic().Avatars().Items().size(), 2u);

    // A reconnect hands the same items over again, no new ones.
    socket.Push(server.KeyMessage());
    EXPECT_EQ(board.calls.size(), 4u);
    EXPECT_EQ(table->Magic().Avatars().Items().size(), 2u);
}

protocol::CAvatar_List_Server avatarList(std::vector<std::pair<uint32_t, const char*>> files) {
    protocol::CAvatar_List_Server list;
    list.m_nType = protocol::msg::Avatar_List_0;
    for (const auto& [id, file] : files) {
        protocol::CAvatarRecord r;
        r.m_nPersonId = id;
        std::strncpy(r.m_sFileName, file, sizeof r.m_sFileName - 1);
        list.m_Avatars.push_back(r);
    }
    return list;
}

// The server sends the avatar list after the connection set-up, and again
// whenever a player sits down: the chosen pictures replace the defaults on
// the board at once.
TEST_F(TableAvatars, TheAvatarListShowsTheChosenPicturesOverTheDefaults) {
    Write("kvshow/m7.gif", "x");
    Write("kvshow/f8.gif", "x");
    Write("kvshow/m9.gif", "x");
    Seat(0, false);
    OpenWithParts(0);
    socket.Push(server.KeyMessage());
    ASSERT_EQ(board.calls.size(), 1u);
    EXPECT_EQ(board.calls[0].path, Hall() + "/kvshow/f.gif");

    // The own player alone; the watcher gets nothing.
    board.calls.clear();
    Receive(avatarList({{kMe, "m7.gif"}, {kWatcher, "m9.gif"}}));
    ASSERT_EQ(board.calls.size(), 1u);
    EXPECT_EQ(board.calls[0].loc, 0);
    EXPECT_EQ(board.calls[0].path, Hall() + "/kvshow/m7.gif");

    // The other player sits down: he is listed, then his picture.
    board.calls.clear();
    protocol::CPerson_List_Server persons;
    persons.m_nType = protocol::msg::Person_List_0;
    for (uint32_t id : {kMe, kOther}) {
        protocol::CPersonRecord r;
        r.m_Person = id == kMe ? makePerson(kMe, "me", "我", 0, PS::AtSeat)
                               : makePerson(kOther, "bob", "鲍勃", 1, PS::AtSeat);
        persons.m_Persons.push_back(r);
    }
    Receive(persons);
    Receive(avatarList({{kMe, "m9.gif"}, {kOther, "f8.gif"}}));
    ASSERT_EQ(board.calls.size(), 2u);
    EXPECT_EQ(board.calls[0].path, Hall() + "/kvshow/m7.gif"); // his first list's picture stays
    EXPECT_EQ(board.calls[1].loc, 1);
    EXPECT_EQ(board.calls[1].nick, "鲍勃");
    EXPECT_EQ(board.calls[1].path, Hall() + "/kvshow/f8.gif");

    // A list that changes nothing is not distributed; a reconnect shows the
    // same pictures.
    board.calls.clear();
    Receive(avatarList({{kOther, "m9.gif"}}));
    EXPECT_TRUE(board.calls.empty());
    socket.Push(server.KeyMessage());
    ASSERT_EQ(board.calls.size(), 2u);
    EXPECT_EQ(board.calls[1].path, Hall() + "/kvshow/f8.gif");
    EXPECT_EQ(table->Magic().Avatars().Items().size(), 2u);
}

// The action dialog offers the person last picked in the person list, while
// he is at the table.
TEST_F(TableAvatars, TheLastPickedPersonWhileHeIsAtTheTable) {
    OpenWithParts(0);
    socket.Push(server.KeyMessage());
    const IMagicActionTable& dialogs = table->Magic();
    EXPECT_EQ(dialogs.LastPickedPerson(), nullptr);
    const std::pair<uint32_t, uint32_t> picks[] = {
        {kOther, kOther}, {kWatcher, kWatcher}, {4242, 0}, {kMe, kMe}};
    for (const auto& [picked, expected] : picks) {
        table->Magic().PickPerson(picked);
        const TablePerson* p = dialogs.LastPickedPerson();
        EXPECT_EQ(p ? p->id : 0u, expected) << picked;
    }
    table->Magic().PickPerson(kWatcher);
    protocol::CPerson_Leave_Server leave;
    leave.m_nPersonId = kWatcher;
    Receive(leave);
    EXPECT_EQ(dialogs.LastPickedPerson(), nullptr);
}

TEST_F(TableAvatars, ArrivingActionPlaysAndIsAnnounced) {
    OpenWithParts(0);
    socket.Push(server.KeyMessage());
    ui.Clear();
    struct Case {
        uint32_t sender;
        int32_t target;
        int32_t kind;
        const char* text;
        std::vector<std::string> shown;
        int loc; // −1: not played
    };
    const Case cases[] = {
        {kOther, -1, 1, "", {"notice:鲍勃(bob) 给 大家发送了一个魔法动作 (rose) ！"}, 1},
        {kMe,
         int32_t(kOther),
         1,
         "hi",
         {"notice:我(me) 给 鲍勃(bob)发送了一个魔法动作 (rose) ！ 附言：hi"},
         1},
        {kWatcher, -1, 1, "", {"notice:看客(wat) 给 大家发送了一个魔法动作 (rose) ！"}, 0},
        {kOther, -1, 0, "", {}, -1}, // (0, 5) is not in the catalogue
        {4242, -1, 1, "", {}, 0},    // an unknown sender: played, not announced
    };
    for (const Case& c : cases) {
        ui.Clear();
        magic.played.clear();
        Receive(Action(c.sender, c.target, c.kind, 5, c.text));
        EXPECT_EQ(ui.shown, c.shown) << c.sender;
        if (c.loc < 0) {
            EXPECT_TRUE(magic.played.empty());
        } else {
            ASSERT_EQ(magic.played.size(), 1u) << c.sender;
            EXPECT_EQ(magic.played[0], std::make_pair(c.loc, 5)) << c.sender;
        }
    }
    EXPECT_EQ(magic.texts[1], gbk("hi"));
}

TEST_F(TableAvatars, TheAnnouncementHandsTheChatItsSpanAndPicture) {
    Write("config/actionconfig.ini", "[PUBLIC]\ntypecount=2\n[TYPE0]\nitemcount=0\n"
                                     "[TYPE1]\nitemcount=1\nitem0ID=5\nitem0name=rose\n"
                                     "item0preview=rose.png\n");
    OpenWithParts(0);
    socket.Push(server.KeyMessage());
    ui.Clear();
    Receive(Action(kOther, -1, 1, 5, ""));
    ASSERT_EQ(ui.magicNotices.size(), 1u);
    const auto& n = ui.magicNotices[0];
    EXPECT_EQ(n.text, "鲍勃(bob) 给 大家发送了一个魔法动作 (rose) ！");
    // Counted in characters: the head "鲍勃(bob) 给 大家发送了一个魔法动作" is 21.
    EXPECT_EQ(n.spanStart, 21);
    EXPECT_EQ(n.spanEnd, 21 + 4 + 5); // " (rose) ！"
    EXPECT_EQ(n.previewPath, Hall() + "/KvMagicAction/rose.png");
    EXPECT_EQ(ui.shown, std::vector<std::string>{"notice:" + n.text});
}

TEST_F(TableAvatars, PreviewPlaysOverTheOwnSeatWhileTheReceiverIsThere) {
    OpenWithParts(0);
    const avatar::CActionItem& rose = *table->Magic().Actions().Items().at(0);
    table->Magic().PreviewMagicAction(-1, rose, gbk("hi"));
    table->Magic().PreviewMagicAction(int32_t(kOther), rose, "");
    table->Magic().PreviewMagicAction(4242, rose, "");
    EXPECT_EQ(magic.played, (std::vector<std::pair<int, int32_t>>{{0, 5}, {0, 5}}));
    EXPECT_EQ(magic.texts, (std::vector<std::string>{"hi", ""}));
}

} // namespace
} // namespace table_testing
