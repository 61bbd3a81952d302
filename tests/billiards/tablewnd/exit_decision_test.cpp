// The exit decision with the table's real dialogs: from the table's flags
// to what the player is shown, what goes to the server and whether the
// table closes, for the frame's close and for the exit command. The player
// answers the dialogs through their buttons; the question's time limit runs
// on the manual clock.

#include "billiards/tablewnd/CExitDialog.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "tests/billiards/table/TableFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace billiards::tablewnd {
namespace {

using namespace table_testing;
using namespace protocol;

// These are the moves CPlayer makes. Force, Ask, Cancel and CloseSquare act on the exit dialog;
// Agree, Refuse and TimeOut act on the question.
enum class Act { Force, Ask, Cancel, CloseSquare, Agree, Refuse, TimeOut };

// Answers the modal dialog up with the next act (cancel once the script has
// run out, so that nothing waits for ever), and writes down each dialog it
// saw: "exit" (with "-" when asking was not offered) or
// "question:<text>".
class CPlayer {
public:
    // A zero-interval timer fires again on every pass of the event loop. Look therefore runs
    // repeatedly inside whichever modal loop a dialog starts, and does nothing while no loop
    // spins.
    CPlayer(platform::CManualTimerDriver& clock, std::deque<Act> acts)
        : m_Clock(clock), m_Acts(std::move(acts)) {
        m_Poll.setInterval(0);
        QObject::connect(&m_Poll, &QTimer::timeout, [this] { Look(); });
        m_Poll.start();
    }

    std::vector<std::string> seen;

private:
    // One act is taken from the script on every poll that finds a modal widget, fresh or not. If a
    // click leaves the dialog open, the next poll uses the next act. On the exit dialog, any
    // question act falls to Cancel. On the question, Cancel refuses, and every exit act runs the
    // clock on 8000 ms to time it out.
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The QPointer turns null once the handled dialog is destroyed. A later dialog, even at
        // the same address, therefore counts as fresh and is written down.
        const bool fresh = modal != m_Handled;
        m_Handled = modal;
        // A dialog nobody expected is written down and cancelled.
        const Act act = m_Acts.empty() ? Act::Cancel : m_Acts.front();
        if (!m_Acts.empty())
            m_Acts.pop_front();
        if (auto* dialog = dynamic_cast<CExitDialog*>(modal)) {
            if (fresh)
                seen.push_back(dialog->AskButton()->isEnabled() ? "exit" : "exit-");
            if (act == Act::Force)
                dialog->ForceButton()->click();
            else if (act == Act::Ask)
                dialog->AskButton()->click();
            else if (act == Act::CloseSquare) {
                // This is the same point inside the close square that the dialog tests press.
                const QPoint at(dialog->width() - 25, 25);
                QMouseEvent press(QEvent::MouseButtonPress, at, dialog->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(dialog, &press);
            } else
                dialog->CancelButton()->click();
        } else if (auto* question = dynamic_cast<CTimedDialog*>(modal)) {
            if (fresh)
                seen.push_back("question:" + question->Text().toStdString());
            if (act == Act::Agree)
                question->AgreeButton()->click();
            else if (act == Act::Refuse || act == Act::Cancel)
                question->RefuseButton()->click();
            else
                m_Clock.Advance(8000);
        }
    }

    platform::CManualTimerDriver& m_Clock;
    std::deque<Act> m_Acts;
    QPointer<QWidget> m_Handled;
    QTimer m_Poll;
};

struct ExitDecisionTest : ::testing::Test {
    static constexpr uint32_t kMe = TableFixture::kMe, kOther = TableFixture::kOther;

    platform::CManualTimerDriver clock;
    CTableSettings settings;
    QWidget window;
    int closeCalls = 0;
    // The fourth part counts the table window's closes. The exit command's closing is detected
    // through it, while DecideExit reports its decision by returning it.
    CTableUi ui{CTableUi::Parts{&window, nullptr, nullptr, [this] { ++closeCalls; }, {}}};
    test_support::CRecordingDeskProvider desks;
    protocol::testing::FakeSocket socket;
    protocol::testing::ServerSide server;
    std::unique_ptr<CBilliardImp> table;

    // Seat 0 holds the own person as a player or a watcher, and seat 1 holds the other player.
    // Create must succeed. A review table stops here with no connection. Otherwise the fake socket
    // is attached and connected, and the server side's key message is pushed before any other.
    void Open(bool player, bool review) {
        settings.m_nSeatNum = 2;
        settings.m_nDeskNo = 3;
        settings.m_bPlayer = player ? 1 : 0;
        settings.m_bReviewMode = review ? 1 : 0;
        settings.m_sGameServerIp = "127.0.0.1";
        settings.m_nGameServerPort = 4100;
        settings.m_Me = settings.m_Persons.AddRecord(
            makePerson(kMe, "me", "我", 0, player ? PS::AtSeat : PS::Watcher));
        settings.m_Persons.AddRecord(makePerson(kOther, "bob", "鲍勃", 1, PS::AtSeat));
        table = std::make_unique<CBilliardImp>(settings, ui, desks);
        ASSERT_TRUE(table->Create());
        if (review)
            return;
        table->SetSocket(socket, nullptr);
        table->Connect();
        table->Connection()->OnConnect(1);
        socket.Push(server.KeyMessage());
    }

    // The server side encodes the message, and the fake socket hands it to the table.
    template <class M> void Receive(const M& m) { socket.Push(server.Message(m)); }

    // These are the types of the messages the table wrote to the fake socket since the last
    // ClearLog.
    std::vector<uint16_t> SentTypes() const { return sentTypes(socket); }
};

TEST_F(ExitDecisionTest, FlagsAndAnswersToOutcome) {
    enum class Via { Close, Command };
    const std::string force = "question:你想招惹众怒吗？";
    const std::string request = "question:你想当逃兵吗？";
    struct Case {
        const char* name;
        // Defaults: a player at a started, unfinished game with no earlier exit requests, nothing
        // scripted, nothing seen or sent, and the table staying open.
        bool player = true, review = false, closing = false, started = true, ended = false;
        int requestsMade = 0;
        std::deque<Act> acts = {};
        std::vector<std::string> seen = {};
        std::vector<uint16_t> sent = {};
        bool closes = false;
    };
    // Review, program closing and an ended game close at once with no dialog. Before the first
    // hand a player sends Leave_Seat, and a watcher sends Exit_Watch. Otherwise the exit dialog
    // comes first. A forced exit closes only when its question is agreed, sending Exit_Game. An
    // agreed request sends Exit_Request but keeps the table. After two requests asking is
    // disabled, shown as "exit-".
    const Case cases[] = {
        {.name = "review", .review = true, .closes = true},
        {.name = "program closing", .closing = true, .closes = true},
        {.name = "game ended", .ended = true, .closes = true},
        {.name = "player before the first hand",
         .started = false,
         .seen = {},
         .sent = {msg::Leave_Seat},
         .closes = true},
        {.name = "watcher", .player = false, .seen = {}, .sent = {msg::Exit_Watch}, .closes = true},
        {.name = "force agreed",
         .acts = {Act::Force, Act::Agree},
         .seen = {"exit", force},
         .sent = {msg::Exit_Game},
         .closes = true},
        {.name = "force refused",
         .acts = {Act::Force, Act::Refuse},
         .seen = {"exit", force},
         .sent = {},
         .closes = false},
        {.name = "force timed out",
         .acts = {Act::Force, Act::TimeOut},
         .seen = {"exit", force},
         .sent = {},
         .closes = false},
        {.name = "request agreed",
         .acts = {Act::Ask, Act::Agree},
         .seen = {"exit", request},
         .sent = {msg::Exit_Request},
         .closes = false},
        {.name = "request timed out",
         .acts = {Act::Ask, Act::TimeOut},
         .seen = {"exit", request},
         .sent = {},
         .closes = false},
        {.name = "two requests made",
         .requestsMade = 2,
         .acts = {Act::Ask, Act::Cancel},
         .seen = {"exit-"},
         .sent = {},
         .closes = false},
        {.name = "cancel", .acts = {Act::Cancel}, .seen = {"exit"}, .sent = {}, .closes = false},
        {.name = "close square",
         .acts = {Act::CloseSquare},
         .seen = {"exit"},
         .sent = {},
         .closes = false},
    };
    // Each case runs through both ways out: DecideExit returns the decision, and ExitCommand
    // closes through the ui's close callback.
    for (const Via via : {Via::Close, Via::Command}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (via == Via::Close ? " (close)" : " (command)"));
            // The previous case's table is destroyed before the settings it was built from are
            // cleared and rebuilt.
            table.reset();
            settings = {};
            closeCalls = 0;
            Open(c.player, c.review);
            if (c.started && !c.review)
                Receive(CGame_Start_Server{});
            // Each request is followed by a 45000 ms advance of the manual clock. Two of them make
            // asking unavailable.
            for (int k = 0; k < c.requestsMade; ++k) {
                table->Exit().RequestExit();
                clock.Advance(45000); // the pause after each request
            }
            if (c.ended)
                Receive(CNo_Server{});
            // The log is cleared so that only messages sent by the decision itself are compared.
            socket.ClearLog();

            // The exit command does not look at the program's closing flag.
            const bool closing = c.closing && via == Via::Close;
            // The exit command ignores the closing flag, so with closing set the exit dialog still
            // comes up. The script is then a single Cancel.
            CPlayer player(clock, c.closing && via == Via::Command ? std::deque<Act>{Act::Cancel}
                                                                   : c.acts);
            bool closes = false;
            if (via == Via::Close) {
                closes = table->Exit().DecideExit(closing);
                EXPECT_EQ(closeCalls, 0);
            } else {
                table->Exit().ExitCommand();
                closes = closeCalls == 1;
            }
            if (c.closing && via == Via::Command) {
                EXPECT_EQ(player.seen, std::vector<std::string>{"exit"});
                EXPECT_FALSE(closes);
                continue;
            }
            EXPECT_EQ(player.seen, c.seen);
            EXPECT_EQ(SentTypes(), c.sent);
            EXPECT_EQ(closes, c.closes);
            // Once the table decided to close on its own, a later frame close must return true at
            // once without sending again.
            if (closes && !closing) {
                // The frame's close that follows closes at once, asking nothing.
                socket.ClearLog();
                EXPECT_TRUE(table->Exit().DecideExit(false));
                EXPECT_TRUE(SentTypes().empty());
            }
        }
    }
}

// The game can end while the player looks at the exit dialog: then either
// way out simply leaves, with no question about a game that is over.
TEST_F(ExitDecisionTest, AGameThatEndsWhileTheDialogIsOpenIsLeftWithoutAQuestion) {
    // Both Force and Ask on the open exit dialog are tried. The queued end message is delivered
    // inside the dialog's modal loop. DecideExit still returns true, and only the exit dialog is
    // seen.
    for (const Act act : {Act::Force, Act::Ask}) {
        SCOPED_TRACE(act == Act::Force ? "force" : "ask");
        table.reset();
        settings = {};
        Open(true, false);
        Receive(CGame_Start_Server{});
        // The end arrives before the player's click.
        QTimer::singleShot(0, [this] { Receive(CNo_Server{}); });
        CPlayer player(clock, {act});
        EXPECT_TRUE(table->Exit().DecideExit(false));
        EXPECT_EQ(player.seen, std::vector<std::string>{"exit"});
    }
}

// The questions wear the skin's dialog colours and pictures.
TEST_F(ExitDecisionTest, TheQuestionIsDrawnInTheSkinsTextColour) {
    // The look comes through the ui. The question AskConsent opens is found as the active modal
    // widget; its text colour is read and it is refused, so AskConsent returns false. The value -1
    // marks that the check never ran.
    CDialogLook look;
    look.m_sImageFolder = QStringLiteral("/nonexistent");
    look.m_nText = 0x0A1E28;
    ui.SetDialogLook(look);
    int text = -1;
    QTimer::singleShot(0, [&] {
        auto* question = dynamic_cast<CTimedDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        text = question->Look().m_nText;
        question->RefuseButton()->click();
    });
    EXPECT_FALSE(ui.AskConsent(gbk("你想招惹众怒吗？"), 8000));
    EXPECT_EQ(text, 0x0A1E28);
}

} // namespace
} // namespace billiards::tablewnd
