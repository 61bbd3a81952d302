// One table in process: referees coming and going, what everybody at the
// table hears of them, and the avatars the players show.

#include "CTableFixture.h"

#include <cstring>

namespace server::testing {
namespace {

using namespace protocol;
using Reach = TableTest::Reach;

// The referee's id; the log check in HeIsGoneForEverybody spells it out as "referee id 900 left",
// so a new value needs that string changed too.
constexpr uint32_t kIdR = 900;

// Every test in this class starts with kIdR known to the server as a referee of kind 1, the kind
// the arrival and list checks expect.
class RefereeTest : public TableTest {
protected:
    // Registered in the constructor, so the entry is in config before any test body logs anybody
    // in.
    RefereeTest() { config.referees[kIdR] = 1; }
};

TEST_F(RefereeTest, ARefereeIsAnnouncedToEverybodyAndSeesTheGame) {
    PlayTo(Reach::BreakAim, true);
    // Emptying every link here means the checks below see only what the referee's login caused,
    // not the messages from reaching the break.
    ClearAll();
    // He may name any seat or watch number: the server knows him.
    CFakeTableLink& r = Login(kIdR, 1, -1);
    EXPECT_FALSE(r.Closed());

    // Each of the others hears one referee arrival carrying his id, kind and account name, and no
    // watcher arrival.
    for (CFakeTableLink* other : {a, b, watcher}) {
        const auto arrive = other->Last<CReferee_Arrive_Server>();
        ASSERT_TRUE(arrive);
        EXPECT_EQ(arrive->m_Referee.m_nRefereeId, kIdR);
        EXPECT_EQ(arrive->m_Referee.m_nKind, 1);
        EXPECT_STREQ(arrive->m_Referee.m_sUserName, accounts.Person(kIdR).username);
        EXPECT_FALSE(other->Has(msg::Watcher_Arrive_0)) << "a referee is no watcher";
    }
    // He is not told of his own arrival; he gets the referee list instead, with himself as its one
    // entry.
    EXPECT_FALSE(r.Has(msg::Referee_Arrive_Server));
    const auto referees = r.Last<CReferee_List_Server>();
    ASSERT_TRUE(referees);
    ASSERT_EQ(referees->m_Referees.size(), 1u);
    EXPECT_EQ(referees->m_Referees[0].m_nRefereeId, kIdR);
    const auto persons = r.Last<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(persons);
    EXPECT_EQ(persons->m_Persons.size(), 3u) << "the players and the watcher, not himself";
    // He gets the desk as it stands while the break is being aimed, the same recovery a returning
    // player gets at that stage.
    EXPECT_TRUE(r.Has(msg::Recover_Turn_OnKai)) << "he sees the desk as it stands";

    // He hears the game from then on, as a watcher does.
    Strike(0, kBreak, true);
    EXPECT_TRUE(r.Has(msg::Crash_Begin_InStart));
}

TEST_F(RefereeTest, WhoComesLaterLearnsOfTheReferees) {
    config.referees[kIdR + 1] = 2;
    PlayTo(Reach::Agreeing);
    Login(kIdR, 0, 0);
    Login(kIdR + 1, 0, 0);
    CFakeTableLink& w = Login(kIdW, 0, 0);
    // The list reaches a later newcomer in the order the referees logged in: kind 1 first, then
    // kind 2 with id kIdR + 1.
    const auto list = w.Last<CReferee_List_Server>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_Referees.size(), 2u);
    EXPECT_EQ(list->m_Referees[0].m_nKind, 1);
    EXPECT_EQ(list->m_Referees[1].m_nKind, 2);
    EXPECT_EQ(list->m_Referees[1].m_nRefereeId, kIdR + 1);
}

TEST_F(RefereeTest, NoRefereeListAtATableWithoutReferees) {
    PlayTo(Reach::Agreeing, true);
    EXPECT_FALSE(a->Has(msg::Referee_List_Server));
    EXPECT_FALSE(watcher->Has(msg::Referee_List_Server));
}

// By his exit message or by a dropped connection: everybody hears he left;
// only the exit message tells him too.
class RefereeLeavesTest : public RefereeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefereeLeavesTest, HeIsGoneForEverybody) {
    const bool byMessage = GetParam();
    PlayTo(Reach::BreakAim);
    CFakeTableLink& r = Login(kIdR, 0, 0);
    ClearAll();
    if (byMessage) {
        CExit_Watch exit;
        exit.m_nPersonId = kIdR;
        Send(r, exit);
        // Only the exit message closes his link and sends him the leave notice; a dropped link has
        // nobody left to tell.
        EXPECT_TRUE(r.Closed());
        EXPECT_TRUE(r.Last<CReferee_Leave_Server>());
    } else {
        r.Close(QStringLiteral("gone"));
    }
    const auto left = a->Last<CReferee_Leave_Server>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->m_nRefereeId, kIdR);
    EXPECT_TRUE(b->Has(msg::Referee_Leave_Server));
    EXPECT_FALSE(a->Has(msg::Exit_Watch)) << "a referee is no watcher";
    EXPECT_TRUE(Logged("referee id 900 left"));
    // Whoever comes next hears of no referee.
    CFakeTableLink& w = Login(kIdW, 0, 0);
    // He is taken off the table's referee list, so a watcher who comes later gets no list at all.
    EXPECT_FALSE(w.Has(msg::Referee_List_Server));
}

INSTANTIATE_TEST_SUITE_P(Ways, RefereeLeavesTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ByExitMessage" : "ByDroppedConnection");
                         });

TEST_F(RefereeTest, ARefereeMayTalkButNotPlay) {
    PlayTo(Reach::BreakAim);
    CFakeTableLink& r = Login(kIdR, 0, 0);
    ClearAll();
    CTurn_InStart turn;
    Send(r, turn);
    // Neither the turn message nor the strike is passed on, and the table stays in Break; the chat
    // line goes through under his id, and his link stays open.
    EXPECT_FALSE(b->Has(msg::Turn_InStart));
    CCrash_Begin_InStart strike;
    strike.speed = 2000;
    Send(r, strike);
    EXPECT_FALSE(b->Has(msg::Crash_Begin_InStart));
    EXPECT_EQ(Table().CurrentStage(), CTable::Stage::Break);
    CChat_Line chat;
    chat.SetText("good luck");
    Send(r, chat);
    const auto line = a->Last<CChat_Line>(msg::Chat_Line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_nPersonId, kIdR);
    EXPECT_FALSE(r.Closed());
}

TEST_F(RefereeTest, ARefereeWhoComesAgainReplacesHisOldConnection) {
    PlayTo(Reach::Agreeing);
    CFakeTableLink& first = Login(kIdR, 0, 0);
    CFakeTableLink& second = Login(kIdR, 0, 0);
    EXPECT_TRUE(first.Closed());
    const auto list = second.Last<CReferee_List_Server>();
    ASSERT_TRUE(list);
    // The second login closes the first link but leaves one entry in the list, and nobody hears
    // that he left.
    EXPECT_EQ(list->m_Referees.size(), 1u);
    EXPECT_FALSE(a->Has(msg::Referee_Leave_Server)) << "he never left";
}

// ---- avatars -----------------------------------------------------------------------

TEST(AvatarFile, ByHeadPictureAndSex) {
    // Sex 0 gives "f", and both 1 and 2 give "m"; a negative picture id such as -5 comes out as 0.
    struct Case {
        int16_t sex;
        int16_t headpicid;
        const char* file;
    };
    for (const Case c : {Case{1, 12, "m12.gif"}, Case{0, 3, "f3.gif"}, Case{2, 0, "m0.gif"},
                         Case{0, -5, "f0.gif"}}) {
        TablePerson p;
        p.sex = c.sex;
        p.headpicid = c.headpicid;
        EXPECT_EQ(AvatarFileOf(p), c.file);
    }
}

TEST_F(TableTest, EveryPlayerArrivingSendsTheAvatarsOfBothSeats) {
    accounts.Person(kIdA).sex = 1;
    accounts.Person(kIdA).headpicid = 7;
    accounts.Person(kIdB).sex = 0;
    accounts.Person(kIdB).headpicid = 21;
    SeatBoth();
    // The list a player gets holds both seats in seat order, seat 0 first, each named by its
    // account's sex and head picture: 1 and 7 give "m7.gif", 0 and 21 give "f21.gif".
    const auto avatars = a->Last<CAvatar_List_Server>(msg::Avatar_List_0);
    ASSERT_TRUE(avatars);
    ASSERT_EQ(avatars->m_Avatars.size(), 2u);
    EXPECT_EQ(avatars->m_Avatars[0].m_nPersonId, kIdA);
    EXPECT_STREQ(avatars->m_Avatars[0].m_sFileName, "m7.gif");
    EXPECT_EQ(avatars->m_Avatars[1].m_nPersonId, kIdB);
    EXPECT_STREQ(avatars->m_Avatars[1].m_sFileName, "f21.gif");
}

} // namespace
} // namespace server::testing
