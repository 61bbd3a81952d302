// The game manager: the order in which it makes the parts of a table, a
// table that goes on without the parts it cannot have, the sound setting,
// the hand-review variant and the order of destruction.
#include "TableFixture.h"

#include "billiards/table/CGameManager.h"

using namespace table_testing;
using Calls = std::vector<std::string>;

namespace {

// Makes the parts and writes down every step, its own and the parts'.
class RecordingComponents : public IGameComponents {
public:
    // Shared by the factory and every part it makes, so one list shows the order of creation,
    // calls and destruction across all of them.
    Calls log;
    bool showBoard = true, personList = true, chat = true;
    int sound = 1;
    test_support::CRecordingDeskProvider desks;

    // Logs Close and its own destruction into the shared list before the fake's behaviour runs.
    struct Socket : protocol::testing::FakeSocket {
        Calls* log = nullptr;
        void Close() override {
            log->push_back("socket Close");
            FakeSocket::Close();
        }
        ~Socket() override { log->push_back("socket gone"); }
    };
    // One class serves as both the show board and the person list. Its name in the log tells which
    // one a call came from.
    struct Part : IShowBoard, IPersonListPanel {
        Calls* log;
        std::string name;
        Part(Calls* l, std::string n) : log(l), name(std::move(n)) {}
        void Activate() override { log->push_back(name + " Activate"); }
        void Resize(int, int, int, int) override { log->push_back(name + " Resize"); }
        void SetShown(bool) override {}
        // Twenty icons, which the table's person list reports back at 985.
        int HeadIconCount() const override { return 20; }
        void SetAvactItem(int16_t loc, const TablePerson*, const board::CAvact_Adv_Item*) override {
            log->push_back(name + " SetAvactItem " + std::to_string(loc));
        }
        ~Part() override { log->push_back(name + " gone"); }
    };
    struct Chat : IChatPanel {
        Calls* log;
        explicit Chat(Calls* l) : log(l) {}
        bool HandleMessage(uint16_t, std::span<const uint8_t>) override { return false; }
        void Start(CBilliardImp&) override { log->push_back("chat Start"); }
        void Activate() override { log->push_back("chat Activate"); }
        void Resize(int, int, int, int) override {}
        void ApplyAppearance() override {}
        void SendLine(int, int, const std::string&) override { log->push_back("chat SendLine"); }
        ~Chat() override { log->push_back("chat gone"); }
    };
    // A non-owning pointer to the socket handed to the manager, kept so its calls can be checked
    // after creation.
    Socket* socket = nullptr;

    // Each Create method logs first, so a part that is refused still appears in the order.
    std::unique_ptr<platform::IQevSock> CreateSocket(int seats) override {
        log.push_back("CreateSocket " + std::to_string(seats));
        auto s = std::make_unique<Socket>();
        s->log = &log;
        socket = s.get();
        return s;
    }
    std::unique_ptr<IShowBoard> CreateShowBoard(bool review) override {
        log.push_back(std::string("CreateShowBoard") + (review ? " review" : ""));
        // With the flag off the part is refused and the manager goes on without it.
        if (!showBoard)
            return nullptr;
        return std::make_unique<Part>(&log, "board");
    }
    std::unique_ptr<IPersonListPanel> CreatePersonList() override {
        log.push_back("CreatePersonList");
        if (!personList)
            return nullptr;
        return std::make_unique<Part>(&log, "persons");
    }
    std::unique_ptr<IChatPanel> CreateChat() override {
        log.push_back("CreateChat");
        if (!chat)
            return nullptr;
        return std::make_unique<Chat>(&log);
    }
    IDeskProvider& DeskProvider() override { return desks; }
    int ReadSoundSetting() override {
        log.push_back("ReadSoundSetting");
        return sound;
    }
};

class GameManagerTest : public TableFixture {
protected:
    RecordingComponents parts;
};

TEST_F(GameManagerTest, CreatesThePartsInOrderAndConnects) {
    Seat();
    auto manager = std::make_unique<CGameManager>(settings, ui, parts);
    ASSERT_TRUE(manager->Create());
    // The socket is closed right after the chat starts, then the sound setting is read, and only
    // then are the parts activated.
    EXPECT_EQ(parts.log, (Calls{"CreateSocket 2", "CreateShowBoard", "CreatePersonList",
                                "CreateChat", "chat Start", "socket Close", "ReadSoundSetting",
                                "board Activate", "chat Activate", "persons Activate"}));
    // The socket sees that Close and then a Connect to the address and port from the settings.
    EXPECT_EQ(parts.socket->calls, (Calls{"Close", "Connect 127.0.0.1 4100"}));
    EXPECT_EQ(parts.desks.desk.calls.back(), "SetSound 1");
    EXPECT_TRUE(manager->PlayTable()->IsSoundOn());
    // The person count of head icons comes from the person-list part, 20 here.
    EXPECT_EQ(manager->PlayTable()->TablePersons().HeadIconCount(), 20); // the person list's

    parts.log.clear();
    // On destruction the socket is the last part to go, and it is closed just before it is
    // destroyed.
    manager.reset();
    // The socket component goes last, closed.
    ASSERT_GE(parts.log.size(), 2u);
    EXPECT_EQ(parts.log[parts.log.size() - 2], "socket Close");
    EXPECT_EQ(parts.log.back(), "socket gone");
}

TEST_F(GameManagerTest, TheApplicationsTableSizeReachesTheDesk) {
    Seat();
    CGameManager manager(settings, ui, parts);
    ASSERT_TRUE(manager.Create(TableDefaults{800, 600, 0x123}));
    const Calls& calls = parts.desks.desk.calls;
    // The defaults reach InitTable as they are: 800 by 600, and 0x123 logged as 291.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "InitTable 0 800 600 291"), calls.end());
}

TEST_F(GameManagerTest, MissingPartsDoNotStopAGame) {
    Seat();
    // No board, person list or chat is created. The calls below must do nothing, and the socket
    // still connects.
    parts.showBoard = parts.personList = parts.chat = false;
    CGameManager manager(settings, ui, parts);
    ASSERT_TRUE(manager.Create());
    manager.ResizeChat(0, 0, 1, 1);
    manager.ResizeShowBoard(0, 0, 1, 1);
    manager.ApplyChatAppearance();
    manager.PlayTable()->ChatLine(0, 0, "hi");
    EXPECT_EQ(parts.socket->calls.back(), "Connect 127.0.0.1 4100");
}

TEST_F(GameManagerTest, SoundSetting) {
    const std::pair<int, const char*> cases[] = {{1, "SetSound 1"}, {0, "SetSound 0"}};
    for (const auto& [value, call] : cases) {
        settings = {};
        Seat();
        parts.sound = value;
        parts.desks.desk.calls.clear();
        CGameManager manager(settings, ui, parts);
        ASSERT_TRUE(manager.Create());
        // The setting read at Create is kept and passed to the desk as SetSound.
        EXPECT_EQ(manager.SoundSetting(), value);
        EXPECT_EQ(parts.desks.desk.calls.back(), call);
        // Named sounds follow the setting.
        ui.sounds.clear();
        manager.PlayTable()->TablePersons().PersonOffline(kOther);
        // With sound on, a person going offline plays one named sound; with sound off, none.
        EXPECT_EQ(ui.sounds.size(), value ? 1u : 0u);
    }
}

TEST_F(GameManagerTest, ReviewNeverTouchesTheSocket) {
    Seat();
    settings.m_bReviewMode = 1;
    CGameManager manager(settings, ui, parts);
    ASSERT_TRUE(manager.Create());
    // In review mode a socket is still created but never called. The board is made in review mode,
    // and no chat is created.
    EXPECT_EQ(parts.log, (Calls{"CreateSocket 2", "CreateShowBoard review", "CreatePersonList",
                                "ReadSoundSetting", "board Activate", "persons Activate"}));
    EXPECT_TRUE(parts.socket->calls.empty());
    EXPECT_EQ(manager.ChatPanel(), nullptr);
    EXPECT_EQ(manager.PlayTable()->Connection(), nullptr);
    EXPECT_EQ(clock.ActiveCount(), 0);
    EXPECT_TRUE(ui.shown.empty()); // no connecting dialog
    // The desk is set up and stays empty: no hand is dealt.
    for (const auto& call : parts.desks.desk.calls)
        EXPECT_EQ(call.find("StartOneHand"), std::string::npos) << call;
    // In review mode DecideExit(false) allows leaving the table.
    EXPECT_TRUE(manager.PlayTable()->Exit().DecideExit(false));
}

TEST_F(GameManagerTest, AFailedPlayTableFailsTheSetUp) {
    Seat();
    parts.desks.typeLibrary = false;
    CGameManager manager(settings, ui, parts);
    // Without the type library the set-up fails before the socket is used, with the same modal
    // message the table shows.
    EXPECT_FALSE(manager.Create());
    EXPECT_EQ(ui.shown.back(), "modal:组件版本不符,请重新下载游戏");
    EXPECT_TRUE(parts.socket->calls.empty());
}

} // namespace
