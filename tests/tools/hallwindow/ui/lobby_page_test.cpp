// The lobby page around the tables: the rooms, the game against the
// computer at the chosen level, the invitations, the chat (plain text, the
// lobby's length, nothing it would refuse), the persons and the own
// figures, the notice, and signing out (Escape asks first).
#include "game/lobbyproto/Limits.h"
#include "tests/tools/hallwindow/ui/HallWindowFixture.h"
#include "tools/hallwindow/ui/CChatBox.h"
#include "tools/hallwindow/ui/CElidedLabel.h"
#include "tools/hallwindow/ui/CHallDialog.h"
#include "tools/hallwindow/ui/CInvitationBar.h"
#include "tools/hallwindow/ui/CPersonTable.h"
#include "tools/hallwindow/ui/CSkinButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace hallwindow::test {
namespace {

// Each test starts from a window opened over an empty state, then filled with the sample room: 小红
// signed in, room 1 entered, tables 1 to 4, persons 小红, 小明 and 老王.
class LobbyPageTest : public HallWindowTest {
public:
    void SetUp() override {
        Open();
        EnterSampleRoom();
    }

    // Feeds one chat line into the state as the lobby would send it. No Settle follows, so a test
    // that reads the chat right after relies on the page taking the line without posted events.
    void Say(uint32_t from, const QString& nick, const QString& text) {
        lp::Said said;
        said.from = from;
        said.nick = nick;
        said.text = text;
        state.ApplySaid(said);
    }
};

TEST_F(LobbyPageTest, RoomsAreEnteredByClickOrEnter) {
    QListWidget& rooms = *Lobby().RoomList();
    ASSERT_EQ(rooms.count(), 2);
    // The figure in brackets comes from the welcome's room entry: {1, "新手区", 3, 4} reads as "新手区（3
    // 人）", and {2, "高手区", 9, 4} as "高手区（9 人）".
    EXPECT_EQ(rooms.item(0)->text(), QStringLiteral("新手区（3 人）"));
    EXPECT_EQ(rooms.item(1)->text(), QStringLiteral("高手区（9 人）"));
    // The room entered is not entered again.
    QTest::mouseClick(rooms.viewport(), Qt::LeftButton, {},
                      rooms.visualItemRect(rooms.item(0)).center());
    // Room 1 is the one the sample already entered, so clicking it asks for nothing.
    EXPECT_TRUE(actions.rooms.empty());
    QTest::mouseClick(rooms.viewport(), Qt::LeftButton, {},
                      rooms.visualItemRect(rooms.item(1)).center());
    // The recorder never answers, so the state still says room 1 after this request for room 2.
    EXPECT_EQ(actions.rooms, std::vector<int>{2});
    rooms.setFocus();
    rooms.setCurrentRow(1);
    QTest::keyClick(&rooms, Qt::Key_Return);
    // Because room 1 is still the room entered, Enter on room 2's row asks again, making two
    // requests for room 2.
    EXPECT_EQ(actions.rooms, (std::vector<int>{2, 2}));
}

TEST_F(LobbyPageTest, ThePlayAgainstTheComputerTakesTheChosenLevel) {
    QComboBox& level = *Lobby().BotLevelBox();
    // Index k stands for level k + 1, so index 0 reads "等级 1" and index 4 is level 5.
    ASSERT_EQ(level.count(), 5);
    EXPECT_EQ(level.itemText(0), QStringLiteral("等级 1"));
    // Clicked before any choice, the button sends 3, so the box starts at index 2. Then index 4
    // sends 5, and Space on the button acts as a click with index 0, sending 1.
    QTest::mouseClick(Lobby().BotButton(), Qt::LeftButton);
    level.setCurrentIndex(4);
    QTest::mouseClick(Lobby().BotButton(), Qt::LeftButton);
    level.setCurrentIndex(0);
    QTest::keyClick(Lobby().BotButton(), Qt::Key_Space);
    EXPECT_EQ(actions.bots, (std::vector<int>{3, 5, 1}));
}

TEST_F(LobbyPageTest, InvitationsAreAnsweredFromTheNoticeBar) {
    CInvitationBar& bar = *Lobby().Invitations();
    // With no invitations the bar stays hidden.
    EXPECT_FALSE(bar.isVisible());
    // A name that looks like a mark to fill, or like markup, reads as typed.
    Invite(5, QStringLiteral("<b>%2</b>"), 6);
    Invite(6, QStringLiteral("老李"), 8);
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(bar.Rows().size(), 2u);
    EXPECT_EQ(bar.Rows()[0].text->FullText(), QStringLiteral("<b>%2</b> 邀请你到 6 号桌"));
    EXPECT_EQ(bar.Rows()[0].text->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar.Rows()[1].text->FullText(), QStringLiteral("老李 邀请你到 8 号桌"));

    // Accepting row 0 answers table 6, and declining row 1 answers table 8.
    QTest::mouseClick(bar.Rows()[0].accept, Qt::LeftButton);
    QTest::mouseClick(bar.Rows()[1].decline, Qt::LeftButton);
    EXPECT_EQ(actions.accepted, std::vector<int>{6});
    EXPECT_EQ(actions.declined, std::vector<int>{8});
    // One answer a row: a second click waits for the lobby's word.
    QTest::mouseClick(bar.Rows()[0].decline, Qt::LeftButton);
    EXPECT_EQ(actions.declined, std::vector<int>{8});

    // Once both are removed, the bar hides and keeps no rows.
    state.RemoveInvitation(6);
    state.RemoveInvitation(8);
    Settle();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(bar.Rows().empty());
}

TEST_F(LobbyPageTest, AnInvitationTheLobbyTakesAwayAtOnceLeavesNothingBehind) {
    Invite(5, QStringLiteral("老李"), 6);
    Invite(6, QStringLiteral("老王"), 7);
    CInvitationBar& bar = *Lobby().Invitations();
    // The answer removes the row whose button is still being clicked.
    actions.answer = [&] { state.RemoveInvitation(actions.accepted.back()); };
    // The QPointer turns null once the button is destroyed, which shows whether the row's widgets
    // are gone after the deferred deletes run.
    const QPointer<CSkinButton> accept = bar.Rows()[0].accept;
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(actions.accepted, std::vector<int>{6});
    // The row list shrinks at once, before Settle; only the widgets wait for deletion.
    ASSERT_EQ(bar.Rows().size(), 1u);
    EXPECT_EQ(bar.Rows()[0].table, 7);
    Settle();
    EXPECT_TRUE(accept.isNull());
    EXPECT_TRUE(bar.Rows()[0].accept->isVisible());
}

TEST_F(LobbyPageTest, ManyInvitationsWaitTheirTurn) {
    // This makes kRowsShown + 2 invitations, to tables 1 up to kRowsShown + 2. Only the first
    // kRowsShown get rows; the other two wait.
    for (int n = 1; n <= CInvitationBar::kRowsShown + 2; ++n)
        Invite(uint32_t(10 + n), QStringLiteral("p%1").arg(n), n);
    ASSERT_EQ(Lobby().Invitations()->Rows().size(), std::size_t(CInvitationBar::kRowsShown));
    state.RemoveInvitation(1);
    Settle();
    // Removing table 1 moves the first waiting invitation, table kRowsShown + 1, into the last
    // row, so rows keep the order of arrival.
    EXPECT_EQ(Lobby().Invitations()->Rows().back().table, CInvitationBar::kRowsShown + 1);
}

TEST_F(LobbyPageTest, AcceptingWaitsWhileATableIsOpen) {
    Invite(5, QStringLiteral("老李"), 6);
    lp::SeatInfo seat;
    seat.room = 1;
    seat.table = 3;
    // Seated at table 3, the player cannot accept. Declining stays possible.
    state.Seated(seat);
    const CInvitationBar::CRow& row = Lobby().Invitations()->Rows()[0];
    EXPECT_FALSE(row.accept->isEnabled());
    QTest::mouseClick(row.decline, Qt::LeftButton);
    EXPECT_EQ(actions.declined, std::vector<int>{6});
    EXPECT_TRUE(actions.accepted.empty());
}

TEST_F(LobbyPageTest, ChatShowsMarkupAsTyped) {
    Say(2, QStringLiteral("<i>小明</i>"), QStringLiteral("<b>粗体</b> <a href=\"x\">链接</a>"));
    Say(3, QStringLiteral("老王"), QStringLiteral("你好"));
    QPlainTextEdit& lines = *Lobby().Chat()->Lines();
    // Each line reads as nick, a full-width colon, then the text. Lines are separated by newlines,
    // and markup shows as typed characters.
    EXPECT_EQ(lines.toPlainText(),
              QStringLiteral("<i>小明</i>：<b>粗体</b> <a href=\"x\">链接</a>\n老王：你好"));
    EXPECT_TRUE(lines.isReadOnly());
}

TEST_F(LobbyPageTest, ChatSendsWhatTheLobbyTakes) {
    QLineEdit& input = *Lobby().Chat()->Input();
    // Return sends the line trimmed of its outer blanks and empties the input.
    input.insert(QStringLiteral("  大家好  "));
    QTest::keyClick(&input, Qt::Key_Return);
    EXPECT_EQ(actions.said, std::vector<QString>{QStringLiteral("大家好")});
    EXPECT_TRUE(input.text().isEmpty());

    // Nothing but blanks is not sent, nor kept back as sent.
    QTest::keyClicks(&input, QStringLiteral("   "));
    // A line of blanks only trims to nothing, so the send button records no call and said stays at
    // one entry.
    QTest::mouseClick(Lobby().Chat()->SendButton(), Qt::LeftButton);
    EXPECT_EQ(actions.said.size(), 1u);

    // A paste longer than the lobby takes stops at its 200 characters,
    // counted as characters: a face outside the basic plane is one.
    const QString face = QString::fromUcs4(U"\U0001F600");
    input.clear();
    // The face is two UTF-16 units. A paste of kChatMax + 50 faces keeps kChatMax faces, that is 2
    // × kChatMax units.
    input.insert(face.repeated(lobbyproto::kChatMax + 50));
    EXPECT_EQ(input.text(), face.repeated(lobbyproto::kChatMax));
    input.clear();
    // With kChatMax - 1 x's, only one face fits. The second is dropped whole rather than split
    // into a lone surrogate.
    input.insert(QString(lobbyproto::kChatMax - 1, QLatin1Char('x')) + face + face);
    EXPECT_EQ(input.text(), QString(lobbyproto::kChatMax - 1, QLatin1Char('x')) + face);
    QTest::mouseClick(Lobby().Chat()->SendButton(), Qt::LeftButton);
    ASSERT_EQ(actions.said.size(), 2u);
    // toUcs4 counts characters: kChatMax - 1 x's plus one face make exactly kChatMax, though the
    // text holds kChatMax + 1 UTF-16 units.
    EXPECT_EQ(actions.said[1].toUcs4().size(), lobbyproto::kChatMax);
}

TEST_F(LobbyPageTest, PersonsAndOwnFiguresFollowTheLobby) {
    CPersonTable& persons = *Lobby().PersonTable();
    // Rows follow the order of room.persons: 小红, then 小明, then 老王.
    ASSERT_EQ(persons.topLevelItemCount(), 3);
    EXPECT_EQ(persons.topLevelItem(1)->text(CPersonTable::kNickColumn), QStringLiteral("小明"));
    EXPECT_EQ(persons.topLevelItem(1)->text(CPersonTable::kLevelColumn), QStringLiteral("4"));
    EXPECT_EQ(Lobby().NickLabel()->FullText(), QStringLiteral("小红"));
    // 小红 was welcomed at level 2. Score, wins and losses were never set, so they read 0.
    EXPECT_EQ(Lobby().FiguresLabel()->FullText(), QStringLiteral("等级 2 积分 0 胜 0 负 0"));

    // A game's result: the own figures change.
    lp::Person me = state.Me();
    me.level = 3;
    me.score = 120;
    me.wins = 1;
    // ApplyMe updates both the own figures line and the own row, row 0, in the person table.
    state.ApplyMe(me);
    EXPECT_EQ(Lobby().FiguresLabel()->FullText(), QStringLiteral("等级 3 积分 120 胜 1 负 0"));
    EXPECT_EQ(persons.topLevelItem(0)->text(CPersonTable::kScoreColumn), QStringLiteral("120"));
    EXPECT_EQ(persons.topLevelItem(0)->text(CPersonTable::kWinsColumn), QStringLiteral("1"));

    // Someone arrives with markup for a name; someone leaves.
    lp::Presence arrives;
    arrives.person = person(4, QStringLiteral("<b>新人</b>"), 1);
    arrives.person.losses = 2;
    arrives.here = true;
    // An arrival is appended as row 3, its markup name kept as typed.
    state.ApplyPresence(arrives);
    ASSERT_EQ(persons.topLevelItemCount(), 4);
    EXPECT_EQ(persons.topLevelItem(3)->text(CPersonTable::kNickColumn),
              QStringLiteral("<b>新人</b>"));
    EXPECT_EQ(persons.topLevelItem(3)->text(CPersonTable::kLossesColumn), QStringLiteral("2"));
    lp::Presence leaves;
    leaves.person = person(2, QStringLiteral("小明"));
    leaves.here = false;
    // Leaving removes 小明's row, bringing the count back to 3.
    state.ApplyPresence(leaves);
    EXPECT_EQ(persons.topLevelItemCount(), 3);
}

TEST_F(LobbyPageTest, TheNoticeShowsInTheStatusLine) {
    state.SetNotice(QStringLiteral("<b>桌子已满</b>"));
    // The notice appears in plain text, so its markup is shown, not drawn.
    EXPECT_EQ(Lobby().StatusLabel()->text(), QStringLiteral("<b>桌子已满</b>"));
    EXPECT_EQ(Lobby().StatusLabel()->textFormat(), Qt::PlainText);
}

TEST_F(LobbyPageTest, EscapeAsksBeforeSigningOut) {
    // From wherever the focus is on the page.
    const std::vector<QWidget*> places{&Spot(1, CTableSpot::kFirstSeat),
                                       Lobby().RoomList(),
                                       Lobby().PersonTable(),
                                       Lobby().Chat()->Lines(),
                                       Lobby().Chat()->Input(),
                                       Lobby().BotLevelBox(),
                                       Lobby().BotButton()};
    // For each place, Escape must open the question, and Escape in the question must close it
    // without signing out.
    for (QWidget* place : places) {
        SCOPED_TRACE(place->accessibleName().toStdString());
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Escape);
        CHallDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // Escape in the question cancels it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        // Settle lets the closed question be cleaned up before the next Escape, so OpenDialog
        // finds the new one.
        Settle();
    }
    EXPECT_EQ(actions.SignOuts(), 0);

    QTest::keyClick(Lobby().Chat()->Input(), Qt::Key_Escape);
    CHallDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Confirming with OK is what sends the sign-out.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(actions.SignOuts(), 1);

    // The button signs out at once.
    QTest::mouseClick(Lobby().SignOutButton(), Qt::LeftButton);
    EXPECT_EQ(actions.SignOuts(), 2);
}

} // namespace
} // namespace hallwindow::test
