// The table's chat: the player's lines as chat messages (speaker labels,
// cuts, the message type before and after the first hand, the ban), quick
// phrases, the received lines shown with their format, and the phrase file.
#include "TableFixture.h"
#include "billiards/table/CChatWrapper.h"
#include "billiards/table/ChatRules.h"
#include "components/chat/CPhraseTable.h"

#include <cstdio>
#include <filesystem>

using namespace table_testing;
using namespace protocol;
using components::chat::CPhraseTable;

namespace {

// The hosted control: records the lines and reports the player's doings.
struct FakeChatView : IChatView {
    // Stored by SetListener, so the tests can act as the player through OnTyped and OnPhrase.
    IChatListener* listener = nullptr;
    // Every line handed to the view, with its format and its GBK text, in arrival order.
    std::vector<std::pair<CHAT_TEXT_FORMAT, std::string>> lines;
    // The phrase keys last passed by SetPhraseKeys, in the order given.
    std::vector<std::string> keys;
    void SetListener(IChatListener* l) override { listener = l; }
    void AddLine(const CHAT_TEXT_FORMAT& f, std::string_view gbk) override {
        lines.emplace_back(f, std::string(gbk));
    }
    void ShowView() override {}
    void MoveView(int, int, int, int) override {}
    void ApplySkin() override {}
    void SetPhraseKeys(const std::vector<std::string>& k) override { keys = k; }
};

class ChatTest : public TableFixture {
protected:
    FakeChatView view;
    std::unique_ptr<CChatWrapper> chat;

    // Seated (unless a test seated the persons itself), created with the
    // chat, connected and keyed, logs cleared.
    void OpenWithChat() {
        if (!settings.m_Me)
            Seat();
        table = std::make_unique<CBilliardImp>(settings, ui, desks);
        ASSERT_TRUE(table->Create());
        chat = std::make_unique<CChatWrapper>(view);
        table->SetSocket(socket, chat.get());
        chat->Start(*table);
        table->Connect();
        table->Connection()->OnConnect(1);
        socket.Push(server.KeyMessage());
        ClearLogs();
    }

    // Sends the GBK text through the view's listener, as if typed, with the default format and the
    // given colour.
    void Type(const std::string& gbkText, int32_t colour = 0) {
        // Starts from the default format so that only the colour differs from what the chat would
        // otherwise use.
        CHAT_TEXT_FORMAT f = defaultChatTextFormat();
        f.m_nColor = colour;
        ASSERT_NE(view.listener, nullptr);
        view.listener->OnTyped(f, gbkText);
    }

    // The chat lines the client sent, decoded.
    std::vector<CChat_Line> SentLines() const {
        std::vector<CChat_Line> out;
        for (const auto& f : socket.sent) {
            CChat_Line line;
            if (chat::IsChatLine(f.header.type) && line.Parse(f.body)) {
                // The chat type is copied from the frame header, so the tests can tell plain,
                // keyed and server lines apart.
                line.m_nType = f.header.type;
                out.push_back(line);
            }
        }
        return out;
    }
};

TEST(ChatRules, SpeakerLabels) {
    TablePerson me = makePerson(7, "lee", "小李", 1, PS::AtSeat);
    const TablePerson player = makePerson(8, "wang", "小王", 1, PS::AtSeat);
    struct Case {
        int16_t watchno;
        const TablePerson* watched;
        const char* label;
    } cases[] = {
        {-1, &player, "小李(lee)说"}, // a player never names another
        {0, &player, "小李(lee[旁观<小王>])说"},
        {2, nullptr, "小李(lee[旁观])说"},
    };
    for (const Case& c : cases) {
        me.watchno = c.watchno;
        EXPECT_EQ(chat::SpeakerLabel(me, c.watched), gbk(c.label)) << c.label;
    }
}

TEST(ChatRules, ALineIsCutToWhatOneMessageCarries) {
    const std::string label = gbk("小李(lee)说");
    // The typed text alone is cut first; the whole line again.
    const std::string line = chat::ComposeText(label, std::string(500, 'x'));
    // 500 typed bytes are cut, and then the whole composed line, to exactly kChatMaxText bytes,
    // which still begin with the label and the colon.
    EXPECT_EQ(line.size(), kChatMaxText);
    // The colon after the label is two GBK bytes, hence the + 2.
    EXPECT_EQ(line.substr(0, label.size() + 2), label + gbk("："));
    // A double-byte character that would straddle the end is left out whole.
    const std::string wide = chat::ComposeText("a", std::string(395, 'x') + gbk("中中"));
    // The label "a" and the two-byte colon plus 395 x's make 398 bytes. Neither double-byte
    // character is kept, and none is split.
    EXPECT_EQ(wide.size(), 398u);
    EXPECT_EQ(chat::ComposeText(label, "hi"), label + gbk("：") + "hi");
}

TEST_F(ChatTest, ATypedLineGoesToTheServerAndIsShownOnlyWhenItComesBack) {
    OpenWithChat();
    Type("hello", 0x0000FF);
    auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_nType, msg::Chat_Line_Plain); // no hand yet
    EXPECT_EQ(sent[0].m_nPersonId, kMe);
    EXPECT_EQ(sent[0].m_nWatchNo, -1);
    // The line carries the own seat as the server numbers it.
    EXPECT_EQ(sent[0].m_nSeatNo, int16_t(table->Seats().MyServerSeat().value));
    EXPECT_EQ(sent[0].m_nColor, 0x0000FF);
    EXPECT_EQ(sent[0].m_sText, gbk("我(me)说：hello"));
    // Nothing is shown locally until the server relays the line back.
    EXPECT_TRUE(view.lines.empty());

    Receive(sent[0]); // the server relays it as it came
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.lines[0].second, gbk("我(me)说：hello"));
    EXPECT_EQ(view.lines[0].first.m_nPersonId, kMe);
    EXPECT_EQ(view.lines[0].first.m_nColor, 0x0000FF);

    // Once the first hand has started the line is keyed (3021).
    Receive(CGame_Start_Server{});
    socket.ClearLog();
    Type("again");
    sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_nType, msg::Chat_Line);
}

TEST_F(ChatTest, ABannedPlayerHearsTheFailureAndSendsNothing) {
    OpenWithChat();
    settings.m_Me->forbidtype = 0x8000;
    Type("hello");
    EXPECT_TRUE(SentLines().empty());
    // The ban takes effect through the chat view too: the same timed message and fail sound, and
    // no frame is sent.
    EXPECT_EQ(ui.shown, std::vector<std::string>{"timed:对不起，这段时间你被剥夺聊天的权利@4000"});
    EXPECT_EQ(ui.sounds, std::vector<std::string>{"IDW_FAIL"});
}

TEST_F(ChatTest, ReceivedLinesOfEveryChatTypeAreShownWithTheirFormat) {
    OpenWithChat();
    for (uint16_t type : {msg::Chat_Line_Plain, msg::Chat_Line, msg::Chat_Line_Server}) {
        CChat_Line line;
        line.m_nType = type;
        line.m_nPersonId = 55;
        platform::gbk::copyToField(line.m_sFontFace, gbk("黑体"));
        line.m_nFontSize = 12;
        line.m_nStyle[0] = 1;
        line.SetText(gbk("你好"));
        Receive(line);
    }
    ASSERT_EQ(view.lines.size(), 3u);
    for (const auto& [format, text] : view.lines) {
        EXPECT_EQ(text, gbk("你好"));
        EXPECT_EQ(format.m_nPersonId, 55u);
        EXPECT_EQ(std::string(format.m_sFontFace), gbk("黑体"));
        EXPECT_EQ(format.m_nFontSize, 12);
        EXPECT_EQ(format.m_nStyle[0], 1);
        // The four reserved bytes of the shown format are always zero.
        EXPECT_EQ(std::string(format.m_Reserved, format.m_Reserved + 4), std::string(4, '\0'));
    }
}

TEST_F(ChatTest, ABrokenLineIsDroppedAndAnUnterminatedOneLosesItsLastByte) {
    OpenWithChat();
    // Twenty bytes of 'x' do not parse as a chat line, so nothing is shown.
    socket.Push(server.Frame(msg::Chat_Line_Server, std::vector<uint8_t>(20, 'x')));
    EXPECT_TRUE(view.lines.empty());
    CChat_Line line;
    line.SetText("abc");
    std::vector<uint8_t> body = line.Build();
    // The byte that held the terminator is overwritten. The shown text is cut before that final
    // byte and reads "abc".
    body.back() = 'd'; // no terminator
    socket.Push(server.Frame(msg::Chat_Line_Server, body));
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.lines[0].second, "abc");
}

TEST_F(ChatTest, AWatcherNamesThePlayerHeWatches) {
    Seat();
    settings.m_Me->watchno = 1; // the own person watches seat 0 here
    settings.m_Me->status = PS::Watcher;
    settings.m_Me->seatno = 1;
    OpenWithChat();
    Type("hi");
    const auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_sText, gbk("我(me[旁观<鲍勃>])说：hi"));
    // The watched player, bob, is named in the label, and the watch number goes out as 1.
    EXPECT_EQ(sent[0].m_nWatchNo, 1);
}

TEST_F(ChatTest, APickedPhraseSendsItsText) {
    OpenWithChat();
    CPhraseTable phrases;
    phrases.m_Phrases = {{"k1", "t1", gbk("你好")}, {"k2", "t2", "bye"}};
    const auto path = (std::filesystem::temp_directory_path() / "chat_test_phrases.dat").string();
    // The phrases are saved to a temporary file, loaded through the chat and the file removed. The
    // keys then reach the view in file order.
    ASSERT_TRUE(phrases.Save(path));
    ASSERT_TRUE(chat->LoadPhrases(path));
    std::remove(path.c_str());
    EXPECT_EQ(view.keys, (std::vector<std::string>{"k1", "k2"}));
    view.listener->OnPhrase(defaultChatTextFormat(), "k2");
    // An unknown key sends nothing. Only the "k2" pick produces a line, carrying that phrase's
    // text after the speaker label.
    view.listener->OnPhrase(defaultChatTextFormat(), "none");
    const auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_sText, gbk("我(me)说：bye"));
}

TEST(PhraseTable, RoundTripAndLengthPrefixes) {
    CPhraseTable t;
    t.m_Phrases = {{"a", "", std::string(300, 'x')}, {"b", "title", std::string(70000, 'y')}};
    t.m_nValues = {1, -2, 3, 4, 5};
    const std::vector<uint8_t> bytes = t.Build();
    // 300 bytes need the 16-bit length, 70000 the 32-bit one.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 'a');
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), 300);
    CPhraseTable back;
    ASSERT_TRUE(back.Parse(bytes));
    EXPECT_EQ(back.m_Phrases, t.m_Phrases);
    EXPECT_EQ(back.m_nValues, t.m_nValues);
}

TEST(PhraseTable, TruncatedOrLyingFilesAreRefusedAndTinyOnesSkipped) {
    CPhraseTable t;
    t.m_Phrases = {{"a", "b", "c"}};
    const std::vector<uint8_t> whole = t.Build();
    CPhraseTable kept;
    kept.m_Phrases = {{"old", "", "x"}};
    // Every prefix from four bytes up to one short of the whole file is refused, and the earlier
    // phrases stay as they were.
    for (std::size_t n = 4; n < whole.size(); ++n) {
        EXPECT_FALSE(kept.Parse(std::span(whole).first(n))) << n;
        EXPECT_EQ(kept.m_Phrases.size(), 1u);
    }
    // A count of four billion phrases in a short file.
    std::vector<uint8_t> lying = {0xFF, 0xFF, 0xFF, 0xFF, 1, 'a'};
    EXPECT_FALSE(kept.Parse(lying));
    // A text length beyond the end.
    std::vector<uint8_t> longText = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    EXPECT_FALSE(kept.Parse(longText));
    // Fewer than four bytes: nothing to load.
    EXPECT_TRUE(kept.Parse(std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(kept.m_Phrases[0].key, "old");
}

} // namespace
