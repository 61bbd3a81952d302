// The client's connection against scripted server streams: what it sends,
// what it accepts, how it fails, and its timers, all on the virtual clock.
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/CTableConnection.h"
#include "game/protocol/ChatLine.h"
#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"
#include "support/ProtocolFakes.h"

#include <gtest/gtest.h>
#include <random>

using namespace protocol;
using namespace protocol::testing;
using platform::CManualTimerDriver;

namespace {

using C = CTableConnection;

// Each test gets a fresh connection wired to the fake socket and the recording reporter, with a
// fixed address, port and login; the three recording handlers stand in for the table, chat and
// billiards receivers, which are offered each message in that order.
class TableConnectionTest : public ::testing::Test {
protected:
    // Timers fire only when a test advances this virtual clock, so every period below is exact to
    // the millisecond.
    CManualTimerDriver clock;
    FakeSocket socket;
    FakeReporter reporter;
    RecordingHandler table, chat, billiards;
    ServerSide server;
    // Held by pointer so that calling SetUp again inside a test replaces the connection with a new
    // one.
    std::unique_ptr<CTableConnection> conn;

    void SetUp() override {
        conn = std::make_unique<CTableConnection>(socket, reporter);
        // Lets the fake socket hand pushed bytes and its events to this connection.
        socket.Advise(conn.get());
        CConnectionSettings s;
        s.address = "127.0.0.1";
        s.port = 4100;
        conn->SetSettings(s);
        CTable_Login login;
        login.m_nPersonId = 1001;
        login.m_nSeatNo = 1;
        conn->SetLogin(login);
        // Table and chat take only their own message groups; billiards keeps the default of taking
        // any type, so it receives whatever the other two decline.
        table.takes = [](uint16_t t) { return GroupOf(t) == MessageGroup::Table; };
        chat.takes = [](uint16_t t) { return GroupOf(t) == MessageGroup::Chat; };
        conn->SetHandlers(&table, &chat, &billiards);
    }

    // Connected and keyed by the server, logs cleared.
    void Keyed() {
        // Connect and a successful OnConnect send the login; the pushed key message then keys the
        // connection with the server's values and triggers its first detect.
        conn->Connect();
        conn->OnConnect(1);
        socket.Push(server.KeyMessage());
        // Set directly so game messages pass the in-game check without a person-state message
        // having been applied.
        conn->State().inGame = true;
        // Clearing the socket log, the shown dialogs and the table's messages leaves each test
        // seeing only the traffic it causes itself.
        socket.ClearLog();
        reporter.shown.clear();
        table.received.clear();
    }

    void Push(const std::vector<uint8_t>& bytes) { socket.Push(bytes); }

    // Counts exact matches of a call string in the socket's log; Connects matches the fixture's
    // own address and port only.
    int Count(const std::string& call) const {
        return int(std::count(socket.calls.begin(), socket.calls.end(), call));
    }
    int Connects() const { return Count("Connect 127.0.0.1 4100"); }
    // Renders each shown dialog as kind:text with the GBK text turned into UTF-8, so expectations
    // can be written as plain literals.
    std::vector<std::string> ShownKinds() const {
        std::vector<std::string> out;
        for (const auto& s : reporter.shown)
            out.push_back(s.kind + ":" + platform::gbk::toUtf8(s.text));
        return out;
    }
};

std::string modal(const std::string& t) {
    return "modal:" + platform::gbk::toUtf8(t);
}

// ---- connecting -------------------------------------------------------------------

TEST_F(TableConnectionTest, ConnectLogsInAndWaitsForAHeader) {
    conn->Connect();
    // A connect always closes the socket before starting the attempt.
    EXPECT_EQ(socket.calls, (std::vector<std::string>{"Close", "Connect 127.0.0.1 4100"}));
    conn->OnConnect(1);
    EXPECT_EQ(socket.timeout, 60000);
    ASSERT_EQ(socket.sent.size(), 1u);
    const CFrame& login = socket.sent[0];
    EXPECT_EQ(login.header.type, msg::Table_Login);
    EXPECT_EQ(login.header.seq, 1u);
    // 65 bytes: a 32-byte header, the login body and a 17-byte trailer, which leaves 16 bytes for
    // the body.
    EXPECT_EQ(socket.sentBytes[0].size(), 65u);
    // No key exists yet, so the login carries the fixed trailer rather than a keyed one.
    EXPECT_TRUE(FixedTrailerMatches(login.Payload()));
    // The connection then asks the socket for exactly one 32-byte header.
    EXPECT_EQ(socket.Pending(), 32);
    EXPECT_EQ(conn->Timers().Interval(C::kLoginWatchdogTimer), 57606648);
    EXPECT_EQ(conn->State().phase, ReceivePhase::Header);
}

// Each case shows how the hall's proxy kind and password flag pick the socket call and its first
// number: kind 0 always gives the plain call with 1; kind 1 always gives the auth call, with 3 and
// the credentials when a password is needed and 2 with empty ones when not; other kinds give 4,
// with the auth call only when a password is needed.
TEST_F(TableConnectionTest, ProxyCallFollowsTheHallsSettings) {
    const struct {
        short kind;
        bool password;
        std::string call;
    } cases[] = {
        {0, false, "SetProxy 1 proxy 8080"},
        {0, true, "SetProxy 1 proxy 8080"},
        {1, false, "SetProxyWithAuth 2 proxy 8080 [] []"},
        {1, true, "SetProxyWithAuth 3 proxy 8080 [bob] [pw]"},
        {2, false, "SetProxy 4 proxy 8080"},
        {7, true, "SetProxyWithAuth 4 proxy 8080 [bob] [pw]"},
    };
    for (const auto& c : cases) {
        CConnectionSettings s;
        s.address = "game";
        s.port = 9;
        s.useProxy = true;
        s.proxyKind = c.kind;
        s.proxyNeedsPassword = c.password;
        s.proxyAddress = "proxy";
        s.proxyPort = 8080;
        s.proxyUser = "bob";
        s.proxyPassword = "pw";
        conn->SetSettings(s);
        // Cleared every round so only this Connect's calls are compared; the proxy call comes
        // between Close and Connect.
        socket.ClearLog();
        conn->Connect();
        EXPECT_EQ(socket.calls, (std::vector<std::string>{"Close", c.call, "Connect game 9"}))
            << c.kind << c.password;
    }
}

// Review settings keep Connect away from the socket entirely, and a timer armed by hand is dropped
// when it fires instead of sending anything.
TEST_F(TableConnectionTest, ReviewModeNeitherConnectsNorKeepsTimers) {
    CConnectionSettings s;
    s.review = true;
    conn->SetSettings(s);
    conn->Connect();
    EXPECT_TRUE(socket.calls.empty());
    conn->Timers().SetTimer(C::kKeepAliveTimer, 100);
    clock.Advance(100);
    EXPECT_FALSE(conn->Timers().IsActive(C::kKeepAliveTimer));
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(TableConnectionTest, FailedConnectShowsATimedDialogAndWaitsForTheWatchdog) {
    conn->Connect();
    socket.ClearLog();
    // A refused connect shows the failure text for 2 s, makes no socket call of its own, counts
    // one attempt and leaves the retry to the 45 s receive watchdog.
    conn->OnConnect(0);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].kind, "timed");
    EXPECT_EQ(platform::gbk::toUtf8(reporter.shown[0].text), "游戏服务器连接失败");
    EXPECT_EQ(reporter.shown[0].ms, 2000);
    EXPECT_TRUE(socket.calls.empty());
    EXPECT_EQ(conn->State().reconnectCount, 1);
    EXPECT_TRUE(conn->State().reconnecting);
    EXPECT_EQ(conn->Timers().Interval(C::kReceiveWatchdogTimer), 45000);
}

// A server that cannot be reached (refused, unknown, silent until the socket
// gives up, or an address the socket cannot even try) fails every attempt:
// the watchdog tries again every 45 s and the fourth failure gives up.
TEST_F(TableConnectionTest, ConnectsThatFailFourTimesGiveUp) {
    // cannotStart models an address the socket will not try: Connect returns false and no
    // OnConnect follows, so attempt() reports nothing in that round, yet the same dialogs and
    // counts are expected.
    for (const bool cannotStart : {false, true}) {
        SCOPED_TRACE(cannotStart);
        SetUp();
        socket.ClearLog();
        reporter.shown.clear();
        socket.cannotStart = cannotStart;
        const auto attempt = [&] {
            if (!cannotStart)
                conn->OnConnect(0);
        };
        conn->Connect();
        attempt();
        for (int i = 2; i <= 4; ++i) {
            EXPECT_EQ(conn->State().reconnectCount, i - 1);
            // One millisecond short of the 45 s period there is no new attempt; the final
            // millisecond fires the watchdog and connects again.
            clock.Advance(44999);
            EXPECT_EQ(Connects(), i - 1);
            clock.Advance(1);
            EXPECT_EQ(Connects(), i);
            attempt();
        }
        // After the fourth failure the table is ended, the count is back to 0, three timed failure
        // dialogs were followed by the end message, and no timer is left on the clock.
        EXPECT_TRUE(conn->State().ended);
        EXPECT_EQ(conn->State().reconnectCount, 0);
        const std::string failed = "timed:游戏服务器连接失败";
        EXPECT_EQ(ShownKinds(), (std::vector<std::string>{failed, failed, failed,
                                                          "end:不能连接服务器，游戏结束"}));
        EXPECT_EQ(clock.ActiveCount(), 0);
        // Ten further watchdog periods bring neither another attempt nor another dialog.
        clock.Advance(10 * 45000);
        EXPECT_EQ(Connects(), 4);
        EXPECT_EQ(reporter.shown.size(), 4u);
    }
}

// The very first connect is watched too: one that nobody answers, and that
// never fails either, counts when the receive watchdog fires.
TEST_F(TableConnectionTest, AFirstConnectNobodyAnswersIsTriedAgain) {
    // No OnConnect at all: only the receive watchdog notices the unanswered attempt and counts it.
    conn->Connect();
    clock.Advance(44999);
    EXPECT_EQ(Connects(), 1);
    clock.Advance(1);
    EXPECT_EQ(Connects(), 2);
    EXPECT_EQ(conn->State().reconnectCount, 1);
}

// An attempt counts once, however its failure shows: a reconnect after
// silence that is then refused does not count again when the watchdog next
// fires, and a connect that succeeds starts the count afresh.
TEST_F(TableConnectionTest, AFailedAttemptCountsOnceAndSuccessResetsTheCount) {
    Keyed();
    // A full period of silence after keying is the first attempt.
    clock.Advance(45000); // silence: the first attempt
    ASSERT_EQ(Connects(), 1);
    EXPECT_EQ(conn->State().reconnectCount, 1);
    conn->OnConnect(0); // the reconnect is refused: the second
    EXPECT_EQ(conn->State().reconnectCount, 2);
    // The watchdog retries once more but does not count again, because this attempt was already
    // counted when it was refused.
    clock.Advance(45000);
    EXPECT_EQ(Connects(), 2);
    EXPECT_EQ(conn->State().reconnectCount, 2);
    conn->OnConnect(1);
    EXPECT_EQ(conn->State().reconnectCount, 0);
    EXPECT_FALSE(conn->State().ended);
}

TEST_F(TableConnectionTest, ConnectionKeySetsUpAndDetectsAtOnce) {
    conn->Connect();
    conn->OnConnect(1);
    socket.ClearLog();
    // The server passes 41 as the client's send counter, so the detect sent in reply is numbered
    // 42.
    auto key = server.KeyMessage(/*clientCounter=*/41);
    // This byte lies inside the 17-byte trailer; the key message is still accepted.
    key[key.size() - 5] ^= 0xFF; // exempt: a wrong trailer does not matter
    Push(key);
    EXPECT_EQ(conn->Key(), server.key);
    EXPECT_EQ(conn->State().lastSeq, server.seq);
    ASSERT_EQ(socket.sent.size(), 1u);
    const CFrame& detect = socket.sent[0];
    EXPECT_EQ(detect.header.type, msg::Detect);
    EXPECT_EQ(detect.header.seq, 42u);
    // 49 bytes is a 32-byte header and a 17-byte trailer, so the detect's body is empty.
    EXPECT_EQ(socket.sentBytes[0].size(), 49u);
    EXPECT_TRUE(KeyedTrailerMatches(detect.Payload(), 42, server.key));
    // Keying arms the 30 s keep-alive and the 45 s receive watchdog and asks for the next header.
    EXPECT_EQ(conn->Timers().Interval(C::kKeepAliveTimer), 30000);
    EXPECT_EQ(conn->Timers().Interval(C::kReceiveWatchdogTimer), 45000);
    EXPECT_EQ(socket.Pending(), 32);
    // The table still sees the key message (it distributes avatars then).
    ASSERT_EQ(table.received.size(), 1u);
    EXPECT_EQ(table.received[0].first, msg::Connection_Key_Server);
}

// ---- receiving --------------------------------------------------------------------

TEST_F(TableConnectionTest, StreamSplitAnywhereGivesTheSameMessages) {
    const uint32_t base = server.seq;
    std::vector<uint8_t> stream;
    auto add = [&](const std::vector<uint8_t>& f) {
        stream.insert(stream.end(), f.begin(), f.end());
    };
    CCrash_End_InPlay_Server shot;
    shot.m_nSeatNo = 1;
    shot.gan_num = 2;
    add(server.Message(shot));
    // A header-only frame with length 0 and seq 0: it has no body or trailer, passes the sequence
    // check and is followed directly by the next header.
    add(ServerSide::HeaderOnly(3011, 0, 0)); // length 0: straight to the next header
    add(server.Message(CDetect{}));
    CChat_Line line;
    line.m_nType = msg::Chat_Line;
    line.SetText("hi");
    add(server.Message(line));
    CGame_End_Server end;
    end.m_nReason = GameEndReason::Agreed;
    add(server.Message(end));

    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        // Resetting seq makes Keyed send the same last seq each round, so the prebuilt stream,
        // numbered from base + 1, stays valid.
        server.seq = base; // every round replays the same numbers
        Keyed();
        billiards.received.clear();
        chat.received.clear();
        std::vector<std::size_t> cuts;
        // Round 0 feeds one byte at a time; round 1 cuts around the end of the first header (31,
        // 32, 33), at and just before the end of the first frame (32 + 1113, where 1113 is the
        // 1096-byte 618 body plus its 17-byte trailer), and one byte into the header after the
        // 32-byte empty frame; later rounds cut at random 1 to 200 bytes apart with a fixed seed.
        if (round == 0)
            for (std::size_t i = 1; i < stream.size(); ++i)
                cuts.push_back(i); // one byte at a time
        else if (round == 1)
            cuts = {31, 32, 33, 32 + 1113 - 1, 32 + 1113, 32 + 1113 + 32 + 1};
        else
            for (std::size_t at = 0; at < stream.size();)
                cuts.push_back(at += 1 + rng() % 200);
        socket.PushInChunks(stream, cuts);
        ASSERT_TRUE(reporter.shown.empty()) << round;
        ASSERT_EQ(billiards.received.size(), 1u) << round;
        EXPECT_EQ(billiards.received[0].first, 618);
        EXPECT_EQ(billiards.received[0].second, shot.Build());
        ASSERT_EQ(chat.received.size(), 1u);
        EXPECT_EQ(chat.received[0].second, line.Build());
        // Neither the empty 3011 nor the detect reaches any handler, billiards included, although
        // billiards takes any type.
        ASSERT_EQ(table.received.size(), 1u); // 3011 is taken without any action
        EXPECT_EQ(table.received[0].first, 3026);
        // At the end the connection waits for a new header and the socket holds no unread bytes.
        EXPECT_EQ(socket.Pending(), 32);
        EXPECT_EQ(socket.Buffered(), 0u);
    }
}

TEST_F(TableConnectionTest, SequenceZeroIsAlwaysAcceptedAndNeverRaises) {
    Keyed();
    const uint32_t last = conn->State().lastSeq;
    // Twice with seq 0; the trailer is checked against the previous seq.
    for (int i = 0; i < 2; ++i)
        Push(server.FrameWith(618, 0, last, CCrash_End_InPlay_Server{}.Build()));
    // Seq 0 leaves the last accepted seq unchanged, so both frames are checked against the same
    // value.
    EXPECT_EQ(conn->State().lastSeq, last);
    EXPECT_EQ(billiards.received.size(), 2u);
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(TableConnectionTest, BodyAfterASeqZeroHeaderIsCheckedWithThePreviousSeq) {
    Keyed();
    const uint32_t last = conn->State().lastSeq;
    // Keyed with 0 (the header's own seq) instead: a digest failure.
    Push(server.FrameWith(618, 0, 0, CCrash_End_InPlay_Server{}.Build()));
    EXPECT_TRUE(billiards.received.empty());
    EXPECT_EQ(ShownKinds(), (std::vector<std::string>{modal(texts::NetworkFault())}));
    EXPECT_EQ(Connects(), 1);
    // The digest failure shows the network-fault modal and reconnects once, but unlike a sequence
    // failure it adds nothing to the reconnect count and keeps the last seq.
    EXPECT_EQ(conn->State().reconnectCount, 0); // digest failures are not counted
    EXPECT_EQ(conn->State().lastSeq, last);
}

TEST_F(TableConnectionTest, EqualOrOlderSeqIsASequenceFailure) {
    // back 0 is a seq equal to the last one; 1 and 50 are older ones.
    for (const int back : {0, 1, 50}) {
        Keyed();
        const uint32_t last = conn->State().lastSeq;
        Push(server.FrameWith(3002, last - uint32_t(back), 0, std::vector<uint8_t>(8, 0)));
        EXPECT_EQ(socket.calls.front(), "Close") << back;
        EXPECT_EQ(Connects(), 1) << back;
        EXPECT_EQ(ShownKinds(), (std::vector<std::string>{modal(texts::NetworkFault())}));
        EXPECT_EQ(conn->State().reconnectCount, 1);
        EXPECT_TRUE(conn->State().reconnecting);
        EXPECT_FALSE(conn->Timers().IsActive(C::kKeepAliveTimer));
        // The rest of the header step still runs: the body is asked for.
        EXPECT_EQ(socket.requests.back(), 8 + 17);
        // The loop runs on the same connection; each successful connect, including the one in the
        // next Keyed, brings the count back to 0.
        conn->OnConnect(1); // a successful connect clears the count
        EXPECT_EQ(conn->State().reconnectCount, 0);
        EXPECT_EQ(socket.Pending(), 32);
        EXPECT_EQ(conn->State().phase, ReceivePhase::Header);
    }
}

TEST_F(TableConnectionTest, ThirdSequenceFailureReconnectsTheFourthGivesUp) {
    Keyed();
    const uint32_t stale = conn->State().lastSeq;
    for (int i = 1; i <= 3; ++i) {
        // Each push repeats the last accepted seq, so every one is a sequence failure.
        Push(ServerSide::HeaderOnly(3011, 0, stale));
        EXPECT_EQ(conn->State().reconnectCount, i);
        EXPECT_EQ(Connects(), i);
        EXPECT_FALSE(conn->State().ended);
        // Asks for a header again, as after a reconnect, so the next push is read as a header.
        socket.ReceiveBytes(32); // as after the reconnect
    }
    // The fourth failure makes no connect: it ends the table, closes it once through the reporter,
    // shows the end text as a modal message and stops both timers.
    Push(ServerSide::HeaderOnly(3011, 0, stale));
    EXPECT_EQ(Connects(), 3);
    EXPECT_TRUE(conn->State().ended);
    EXPECT_EQ(conn->State().reconnectCount, 0);
    EXPECT_EQ(reporter.closeTableCalls, 1);
    EXPECT_EQ(reporter.shown.back().kind, "modal");
    EXPECT_EQ(platform::gbk::toUtf8(reporter.shown.back().text), "不能连接服务器，游戏结束");
    EXPECT_FALSE(conn->Timers().IsActive(C::kReceiveWatchdogTimer));
    EXPECT_FALSE(conn->Timers().IsActive(C::kKeepAliveTimer));
}

TEST_F(TableConnectionTest, ExemptTypesPassWithWrongTrailersOthersDoNot) {
    const uint16_t exempt[] = {3002, 3003, 3004, 3009, 3016, 3027, 3033, 3806,
                               3817, 3819, 3821, 3106, 3161, 3260, 3511};
    for (const uint16_t type : exempt) {
        Keyed();
        auto frame = server.Frame(type, std::vector<uint8_t>(300, 0));
        // Flips a byte inside the trailer of every frame.
        frame[frame.size() - 2] ^= 0x55;
        Push(frame);
        // Exempt types are taken without any dialog and the connection goes back to waiting for a
        // header.
        EXPECT_TRUE(reporter.shown.empty()) << type;
        EXPECT_EQ(socket.Pending(), 32) << type;
    }
    const uint16_t checked[] = {601, 618, 3021, 3026, 3031, 3040, 3041, 3045, 3108, 4000};
    for (const uint16_t type : checked) {
        Keyed();
        auto frame = server.Frame(type, std::vector<uint8_t>(1200, 0));
        frame[frame.size() - 2] ^= 0x55;
        Push(frame);
        // Any other type with a wrong trailer is a network fault followed by one reconnect.
        EXPECT_EQ(ShownKinds(), (std::vector<std::string>{modal(texts::NetworkFault())})) << type;
        EXPECT_EQ(Connects(), 1) << type;
    }
}

TEST_F(TableConnectionTest, ImpossibleLengthsAreNetworkFailures) {
    // Lengths of 1 and 16 are rejected as well as any beyond kMaxMessageLength.
    for (const uint32_t length : {1u, 16u, kMaxMessageLength + 1, 0xFFFFFFF0u}) {
        Keyed();
        // The header seq is the next one, so only the length is at fault.
        Push(ServerSide::HeaderOnly(618, length, server.seq + 1));
        EXPECT_EQ(ShownKinds(), (std::vector<std::string>{modal(texts::NetworkFault())})) << length;
        EXPECT_EQ(Connects(), 1);
        // A rejected length is never requested from the socket.
        EXPECT_EQ(std::count(socket.requests.begin(), socket.requests.end(), long(length)), 0);
        EXPECT_EQ(conn->State().phase, ReceivePhase::Header);
    }
}

TEST_F(TableConnectionTest, BodyTooShortForItsMessageIsDropped) {
    Keyed();
    // A body shorter than its type needs is dropped without a dialog or a reconnect, and the next
    // header is requested.
    Push(server.Frame(618, std::vector<uint8_t>(1000, 0))); // 618 needs 1096
    Push(server.Frame(3040, std::vector<uint8_t>(10, 0)));  // 3040 needs 228
    EXPECT_TRUE(billiards.received.empty());
    EXPECT_TRUE(table.received.empty());
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(socket.Pending(), 32);
    // The stream goes on.
    Push(server.Message(CCrash_End_InPlay_Server{}));
    EXPECT_EQ(billiards.received.size(), 1u);
}

TEST_F(TableConnectionTest, DispatchStopsAtTheFirstTaker) {
    Keyed();
    std::vector<std::string> order;
    table.takes = [&](uint16_t) {
        order.push_back("table");
        return false;
    };
    chat.takes = [&](uint16_t) {
        order.push_back("chat");
        return true;
    };
    billiards.takes = [&](uint16_t) {
        order.push_back("billiards");
        return true;
    };
    // Chat takes the message, so billiards is never asked.
    Push(server.Message(CGame_Start_Server{}));
    EXPECT_EQ(order, (std::vector<std::string>{"table", "chat"}));
    order.clear();
    chat.takes = [&](uint16_t) {
        order.push_back("chat");
        return false;
    };
    billiards.takes = [&](uint16_t) {
        order.push_back("billiards");
        return false;
    };
    // When no handler takes a type every one is asked in order, and the stream still goes on to
    // the next header.
    Push(server.Frame(4321, std::vector<uint8_t>(3, 0))); // nobody's type
    EXPECT_EQ(order, (std::vector<std::string>{"table", "chat", "billiards"}));
    EXPECT_EQ(socket.Pending(), 32);
}

TEST_F(TableConnectionTest, HandlerHoldingDeliveryBackIsResumedAfterIt) {
    Keyed();
    std::vector<long> seenRequests;
    // Calling ReceiveBytes(0) inside the handler holds delivery back; both calls see nothing
    // pending, and the second message is still delivered afterwards.
    billiards.takes = [&](uint16_t type) {
        if (type == msg::Crash_Begin_InPlay)
            socket.ReceiveBytes(0);
        seenRequests.push_back(socket.Pending());
        return true;
    };
    auto stream = server.Message(CCrash_Begin_InPlay{});
    const auto second = server.Message(CTurn_InPlay{});
    stream.insert(stream.end(), second.begin(), second.end());
    Push(stream);
    EXPECT_EQ(seenRequests, (std::vector<long>{0, 0}));
    EXPECT_EQ(billiards.received.size(), 2u);
}

// ---- sending ------------------------------------------------------------------------

TEST_F(TableConnectionTest, SendingNumbersAndKeysEveryMessage) {
    Keyed();
    // The counter before these sends; each numbered message takes the next value.
    const uint32_t counter = conn->SendCounter();
    CTurn_InPlay turn;
    turn.arc = 5;
    ASSERT_TRUE(conn->Send(turn));
    CChat_Line plain;
    plain.m_nType = msg::Chat_Line_Plain;
    ASSERT_TRUE(conn->Send(plain));
    ASSERT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(socket.sent[0].header.seq, counter + 1);
    // The game message gets the next counter value as its seq and a trailer keyed with it and the
    // server's key.
    EXPECT_TRUE(KeyedTrailerMatches(socket.sent[0].Payload(), counter + 1, server.key));
    EXPECT_EQ(socket.sent[1].header.type, 3009);
    // The plain chat line carries the fixed trailer even after keying.
    EXPECT_TRUE(FixedTrailerMatches(socket.sent[1].Payload()));
    // 98 bytes: the plain chat line's 32-byte header, a 49-byte body and the 17-byte trailer, sent
    // with flag 0.
    EXPECT_EQ(socket.calls.back(), "SendData " + std::to_string(32 + 49 + 17) + " 0");
}

TEST_F(TableConnectionTest, GameMessagesNeedTheInGameFlag) {
    Keyed();
    // Without the in-game flag the game, exit-game and leave-seat messages are refused; exit-watch
    // (3027) and exit-answer still go out.
    conn->State().inGame = false;
    EXPECT_FALSE(conn->Send(CTurn_InPlay{}));
    EXPECT_FALSE(conn->Send(CExit_Game{}));
    EXPECT_FALSE(conn->Send(CLeave_Seat{}));
    EXPECT_TRUE(conn->Send(CExit_Watch{}));
    EXPECT_TRUE(conn->Send(CExit_Answer{}));
    ASSERT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(socket.sent[0].header.type, 3027);
}

// Between a connect and its key the server takes nothing but the login: a
// message numbered and keyed by the connection before (a click, a chat
// line, a detect) would make it close the new one unnoticed.
TEST_F(TableConnectionTest, NothingButTheLoginGoesOutBeforeTheKey) {
    Keyed();
    // Reconnecting on a keyed connection sends the login again and then refuses game messages,
    // chat lines and detects until the new key arrives.
    conn->Connect();
    conn->OnConnect(1);
    ASSERT_EQ(socket.sent.size(), 1u);
    CChat_Line plain;
    plain.m_nType = msg::Chat_Line_Plain;
    EXPECT_FALSE(conn->Send(CTurn_InPlay{}));
    EXPECT_FALSE(conn->Send(plain));
    conn->SendDetect();
    EXPECT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0].header.type, msg::Table_Login);
    socket.Push(server.KeyMessage());
    // The new key message sends its own detect, so later sends are counted from here.
    const std::size_t keyed = socket.sent.size(); // the set-up's detect
    ASSERT_TRUE(conn->Send(CTurn_InPlay{}));
    ASSERT_EQ(socket.sent.size(), keyed + 1);
    // The first game message after keying is numbered with the new send counter and keyed with the
    // server's key.
    EXPECT_EQ(socket.sent.back().header.seq, conn->SendCounter());
    EXPECT_TRUE(KeyedTrailerMatches(socket.sent.back().Payload(), conn->SendCounter(), server.key));
}

TEST_F(TableConnectionTest, KeepAliveDetectsEveryThirtySecondsOfSendingNothing) {
    Keyed();
    // Killed so that the silence in this test does not start a reconnect.
    conn->Timers().KillTimer(C::kReceiveWatchdogTimer);
    clock.Advance(29999);
    EXPECT_TRUE(socket.sent.empty());
    clock.Advance(1);
    ASSERT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0].header.type, msg::Detect);
    // A game message re-arms the keep-alive: no detect 30 s after the last one.
    clock.Advance(20000);
    conn->Send(CTurn_InPlay{});
    clock.Advance(20000);
    EXPECT_EQ(socket.sent.size(), 2u);
    clock.Advance(10000);
    EXPECT_EQ(socket.sent.size(), 3u);
    EXPECT_EQ(socket.sent[2].header.type, msg::Detect);
    // Messages that do not re-arm it: the plain chat line.
    CChat_Line plain;
    plain.m_nType = msg::Chat_Line_Plain;
    // The plain chat line is sent 29 s after the last detect, and the detect still follows one
    // second later.
    clock.Advance(29000);
    conn->Send(plain);
    clock.Advance(1000);
    EXPECT_EQ(socket.sent.back().header.type, msg::Detect);
}

// ---- watchdogs ----------------------------------------------------------------------

TEST_F(TableConnectionTest, SilenceReconnectsThreeTimesThenGivesUp) {
    Keyed();
    for (int i = 1; i <= 3; ++i) {
        // Each silent period reconnects without a dialog, counts one more attempt and stops the
        // keep-alive.
        clock.Advance(45000);
        EXPECT_EQ(Connects(), i);
        EXPECT_EQ(conn->State().reconnectCount, i);
        EXPECT_TRUE(conn->State().reconnecting);
        EXPECT_FALSE(conn->Timers().IsActive(C::kKeepAliveTimer));
    }
    EXPECT_TRUE(reporter.shown.empty()); // silent reconnects
    // The fourth silent period does not reconnect: it ends the table, resets the count, shows the
    // end message and stops the receive watchdog.
    clock.Advance(45000);
    EXPECT_EQ(Connects(), 3);
    EXPECT_TRUE(conn->State().ended);
    EXPECT_EQ(conn->State().reconnectCount, 0);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].kind, "end");
    EXPECT_EQ(platform::gbk::toUtf8(reporter.shown[0].text), "不能连接服务器，游戏结束");
    EXPECT_FALSE(conn->Timers().IsActive(C::kReceiveWatchdogTimer));
}

TEST_F(TableConnectionTest, DataKeepsTheReceiveWatchdogAway) {
    Keyed();
    for (int i = 0; i < 10; ++i) {
        // Any received frame within 45 s restarts the watchdog, so pushes every 40 s never let it
        // fire.
        clock.Advance(40000);
        Push(server.Message(CDetect{}));
    }
    EXPECT_EQ(Connects(), 0);
    EXPECT_EQ(conn->State().reconnectCount, 0);
}

TEST_F(TableConnectionTest, PlayerAndLoginWatchdogs) {
    const struct {
        int timer;
        int period;
    } cases[] = {{C::kPlayerWatchdogTimer, 45000}, {C::kLoginWatchdogTimer, 57606648}};
    for (const auto& c : cases) {
        SetUp();
        Keyed();
        // Look at one watchdog alone.
        conn->Timers().KillTimer(C::kReceiveWatchdogTimer);
        conn->Timers().KillTimer(C::kKeepAliveTimer);
        // Only this watchdog is left armed, with its own period.
        conn->Timers().SetTimer(c.timer, c.period);
        for (int i = 1; i <= 3; ++i) {
            clock.Advance(c.period);
            EXPECT_EQ(Connects(), i) << c.timer;
            // After each reconnect the watchdog keeps the same period, and the fourth firing ends
            // the table with the end message and stops it.
            EXPECT_EQ(conn->Timers().Interval(c.timer), c.period);
        }
        clock.Advance(c.period);
        EXPECT_EQ(Connects(), 3);
        EXPECT_TRUE(conn->State().ended);
        EXPECT_FALSE(conn->Timers().IsActive(c.timer));
        EXPECT_EQ(reporter.shown.back().kind, "end");
    }
}

TEST_F(TableConnectionTest, EndedTableKillsEveryTimerThatFires) {
    Keyed();
    // With the table ended, each timer is killed when it fires instead of sending a detect or
    // reconnecting.
    conn->State().ended = true;
    clock.Advance(30000);
    EXPECT_FALSE(conn->Timers().IsActive(C::kKeepAliveTimer));
    clock.Advance(15000);
    EXPECT_FALSE(conn->Timers().IsActive(C::kReceiveWatchdogTimer));
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(Connects(), 0);
}

TEST_F(TableConnectionTest, PersonStateDrivesTheWatchdogsAndTheInGameFlag) {
    Keyed();
    const struct {
        int16_t endFlag, state;
        bool own;
        bool armed203, kills204;
        // Expected effects per case: the own AtSeat states arm the player watchdog and clear the
        // in-game flag; the own InGame state and another's watching states kill the login
        // watchdog; the own Back state sets the in-game flag without killing it; another's AtSeat
        // changes nothing; with an end flag the in-game flag stays set, AtSeat still arms the
        // player watchdog and InGame no longer kills the login watchdog. reconnecting is cleared
        // only for the own Back state with no end flag.
        int inGame; // −1: unchanged
    } cases[] = {
        {EndFlag::None, PersonState::AtSeat, true, true, false, 0},
        {EndFlag::None, PersonState::AtSeatToo, true, true, false, 0},
        {EndFlag::None, PersonState::AtSeat, false, false, false, -1},
        {EndFlag::None, PersonState::InGame, true, false, true, 1},
        {EndFlag::None, PersonState::Back, true, false, false, 1},
        {EndFlag::None, PersonState::Watching, false, false, true, -1},
        {EndFlag::None, PersonState::Watcher, false, false, true, -1},
        {EndFlag::NetworkFault, PersonState::AtSeat, true, true, false, -1},
        {EndFlag::NetworkFaultToo, PersonState::InGame, true, false, false, -1},
    };
    for (const auto& c : cases) {
        // Each case starts with the player watchdog off, the login watchdog armed and both flags
        // set, so only this message's effects show.
        conn->Timers().KillTimer(C::kPlayerWatchdogTimer);
        conn->Timers().SetTimer(C::kLoginWatchdogTimer, C::kLoginWatchdogMs);
        conn->State().inGame = true;
        conn->State().reconnecting = true;
        CPerson_State_Server m;
        m.m_nEndFlag = c.endFlag;
        m.m_nState = c.state;
        conn->ApplyPersonState(m, c.own);
        EXPECT_EQ(conn->Timers().IsActive(C::kPlayerWatchdogTimer), c.armed203) << c.state;
        EXPECT_EQ(!conn->Timers().IsActive(C::kLoginWatchdogTimer), c.kills204) << c.state;
        EXPECT_EQ(conn->State().inGame, c.inGame == -1 ? true : c.inGame == 1) << c.state;
        EXPECT_EQ(conn->State().reconnecting,
                  !(c.own && c.state == PersonState::Back && c.endFlag == EndFlag::None));
    }
}

TEST_F(TableConnectionTest, GameAbortRestartsTheReceiveWatchdog) {
    Keyed();
    conn->Timers().SetTimer(C::kPlayerWatchdogTimer, 45000);
    clock.Advance(40000);
    // The abort stops the player and login watchdogs and restarts the receive watchdog, so the 40
    // s already waited do not count toward the next 45 s.
    conn->ApplyGameAbort();
    EXPECT_FALSE(conn->Timers().IsActive(C::kPlayerWatchdogTimer));
    EXPECT_FALSE(conn->Timers().IsActive(C::kLoginWatchdogTimer));
    clock.Advance(44999);
    EXPECT_EQ(Connects(), 0);
    clock.Advance(1);
    EXPECT_EQ(Connects(), 1);
}

TEST_F(TableConnectionTest, ExitRequestsTwicePerTable) {
    Keyed();
    // Killed so the 45 s wait below does not start a reconnect.
    conn->Timers().KillTimer(C::kReceiveWatchdogTimer);
    CExit_Request r;
    r.m_nPersonId = 1001;
    // A granted exit request blocks further ones until the 45 s exit-request timer fires, which
    // allows them again and stops.
    EXPECT_TRUE(conn->RequestExit(r));
    EXPECT_FALSE(conn->State().exitRequestAllowed);
    clock.Advance(45000);
    EXPECT_TRUE(conn->State().exitRequestAllowed);
    EXPECT_FALSE(conn->Timers().IsActive(C::kExitRequestTimer));
    EXPECT_TRUE(conn->RequestExit(r));
    // Only two exit requests are granted per table; the third is refused even after the wait, so
    // exactly two 3031 frames are sent.
    EXPECT_FALSE(conn->RequestExit(r));
    const auto exits = std::count_if(socket.sent.begin(), socket.sent.end(),
                                     [](const CFrame& f) { return f.header.type == 3031; });
    EXPECT_EQ(exits, 2);
    conn->State().inGame = false;
    // Without the in-game flag the exit request is refused as well.
    EXPECT_FALSE(conn->RequestExit(r));
}

} // namespace
