// The table mirror fed a small script of server messages: the shots it is
// shown are stepped from the table it holds and held against their
// verdicts, its own strike is stepped once and not offered again by its
// echoes, a returning desk takes nothing before its recovery message, and a
// position message that crossed its own strike changes only the groups.

#include "game/tableview/CTableMirror.h"

#include "desk/model/StandardRack.h"
#include "game/protocol/Messages.h"
#include "game/protocol/TableCodes.h"
#include "game/referee/ReportJudge.h"

#include <gtest/gtest.h>

namespace tableview {
namespace {

using namespace protocol;
namespace DeskStatus = desk::DeskStatus;

// The mirror's own person id, passed to its constructor and matched by the person-state cases.
constexpr uint32_t kMe = 7;
// Strike fields in order: arc, speed and tip, the values copied into each message's arc, speed and
// z.
constexpr desk::Strike kBreak{0, 1800, 0};
constexpr desk::Strike kShot{-3141592, 900, 0};

// Copies the records into the wire array element by element; SphereArray must hold at least as
// many elements as the records.
SphereArray toWire(const desk::SphereRecords& r) {
    SphereArray a{};
    std::copy(r.begin(), r.end(), a.begin());
    return a;
}

class TableMirrorTest : public ::testing::Test {
protected:
    // Serialises the message with Build and hands its type code and body to Take, the same route a
    // received server message takes.
    template <class M> static CTakeResult Take(CTableMirror& to, const M& m) {
        const std::vector<uint8_t> body = m.Build();
        return to.Take(M::kType, body);
    }
    template <class M> CTakeResult Take(const M& m) { return Take(mirror, m); }

    // A rack message: the breaking seat and kRack as the balls.
    COneHand_Start_Server Rack(uint16_t breaker) const {
        COneHand_Start_Server m;
        m.m_nSeatNo = breaker;
        m.m_Sphere = toWire(kRack);
        return m;
    }
    // Fills the seat, shot fields and desk status of any message type that has them.
    template <class M> static M Strike(uint16_t seat, const desk::Strike& s, int16_t status) {
        M m;
        m.m_nSeatNo = seat;
        m.arc = s.arc;
        m.speed = s.speed;
        m.z = s.tip;
        m.m_nStatus = status;
        return m;
    }
    // A break verdict that hands the turn to next, sets the desk to Aiming and names the seats
    // holding solids and stripes.
    static CCrash_End_InStart_Server BreakVerdict(const desk::SphereRecords& balls, uint16_t next,
                                                  uint16_t solids, uint16_t stripes) {
        CCrash_End_InStart_Server m;
        m.m_Sphere = toWire(balls);
        m.m_nSeatNo = next;
        m.gan_num = 1;
        m.m_nStatus = DeskStatus::Aiming;
        m.m_nSeatNo_Mono = solids;
        m.m_nSeatNo_Hua = stripes;
        return m;
    }
    // What the desk's core makes of the break from the rack.
    desk::ShotOutcome BreakFromRack() {
        return referee::ReplayShot(engine, referee::CTablePosition::Rack(kRack), desk::kOpenTable,
                                   kBreak);
    }

    const desk::SphereRecords kRack = desk::standardRack(3);
    desk::CShotEngine engine;
    // Constructor arguments are the person id, 0 and the watcher flag, as the person-state cases
    // vary it.
    CTableMirror mirror{kMe, 0, false};
};

TEST_F(TableMirrorTest, AShotOfTheOtherSeatIsHeldAgainstItsVerdict) {
    struct Case {
        const char* name;
        bool verdictDiffers;
    };
    for (const Case& c : {Case{"the verdict as stepped", false}, Case{"another verdict", true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own mirror so the first case's verdict does not carry into the
        // second.
        CTableMirror table{kMe, 0, false};
        Take(table, Rack(1));
        EXPECT_EQ(table.View().turnSeat, 1);
        EXPECT_FALSE(table.View().MyTurn());
        // The other seat's strike is stepped by the mirror from the table it holds, on an open
        // table.
        Take(table, Strike<CCrash_Begin_InStart>(1, kBreak, DeskStatus::BreakInFlight));
        const desk::ShotOutcome expected = BreakFromRack();
        ASSERT_NE(table.Pending(), nullptr);
        EXPECT_TRUE(referee::SameOutcome(table.Pending()->balls, expected.balls))
            << "stepped from the rack, open table";

        desk::SphereRecords verdict = expected.balls;
        if (c.verdictDiffers)
            verdict[5].m_nX += 1;
        const CTakeResult r = Take(table, BreakVerdict(verdict, 0, 1, 0));
        ASSERT_TRUE(r.checked);
        EXPECT_EQ(r.checked->identical, !c.verdictDiffers);
        EXPECT_FALSE(r.checked->own);
        EXPECT_EQ(r.checked->shooter, 1);
        EXPECT_EQ(r.checked->nextSeat, 0);
        EXPECT_TRUE(r.turnMayChange);
        // The verdict clears the pending shot, and the table then follows the verdict's balls.
        EXPECT_EQ(table.Pending(), nullptr);
        // The table is the verdict's, not the stepped one.
        EXPECT_TRUE(referee::SameOutcome(table.View().position.Records(),
                                         referee::CTablePosition::AfterShot(verdict).Records()));
        // Seat 0 is this mirror's seat, so the verdict's next seat 0 makes it my turn, and seat 1
        // holding solids leaves me stripes.
        EXPECT_TRUE(table.View().MyTurn());
        EXPECT_EQ(table.View().myGroup, desk::kStripes);
        EXPECT_EQ(table.View().GroupOfSeat(1), desk::kSolids);
    }
}

TEST_F(TableMirrorTest, TheOwnStrikeIsSteppedOnceAndItsEchoesDoNotOfferItAgain) {
    Take(Rack(0));
    ASSERT_TRUE(mirror.View().MyTurn());
    ASSERT_EQ(mirror.View().deskStatus, DeskStatus::BreakAiming);
    // The own strike is stepped locally at once and its outcome returned.
    const desk::ShotOutcome out = mirror.Strike(kBreak, true);
    EXPECT_TRUE(referee::SameOutcome(out.balls, BreakFromRack().balls));

    CTurn_InStart turn;
    turn.m_nSeatNo = 0;
    turn.arc = kBreak.arc;
    // A turn message after the own strike must not put the desk back into aiming.
    Take(turn);
    EXPECT_FALSE(desk::IsAiming(mirror.View().deskStatus)) << "the strike is offered again";
    // The echo of the strike, stepped from a table that is no longer the
    // rack, would not be the shot this desk reported.
    Take(Strike<CCrash_Begin_InStart>(0, kBreak, DeskStatus::BreakInFlight));
    ASSERT_NE(mirror.Pending(), nullptr);
    // The echo's pending balls are the ones stepped at the strike, not a second stepping from the
    // current table.
    EXPECT_TRUE(referee::SameOutcome(mirror.Pending()->balls, out.balls));

    // Seat 0 holds solids in this verdict, so my group becomes solids and the check is marked as
    // my own shot.
    const CTakeResult r = Take(BreakVerdict(out.balls, 1, 0, 1));
    ASSERT_TRUE(r.checked);
    EXPECT_TRUE(r.checked->own);
    EXPECT_TRUE(r.checked->identical);
    EXPECT_EQ(mirror.View().myGroup, desk::kSolids);
}

TEST_F(TableMirrorTest, OnlyTheOwnPlayersReturnWaitsForARecoveryMessage) {
    struct Case {
        const char* name;
        uint32_t person;
        bool watcher;
        int16_t state;
        bool interrupted;
    };
    for (const Case& c : {Case{"own player back", kMe, false, PersonState::Back, true},
                          Case{"the other player back", kMe + 1, false, PersonState::Back, false},
                          Case{"a watcher's person", kMe, true, PersonState::Back, false},
                          Case{"own player in game", kMe, false, PersonState::InGame, false}}) {
        // A fresh mirror per case, with the case's watcher flag.
        CTableMirror table{kMe, 0, c.watcher};
        CPerson_State_Server state;
        state.m_nPersonId = c.person;
        state.m_nState = c.state;
        Take(table, state);
        EXPECT_EQ(table.View().interrupted, c.interrupted) << c.name;
    }
}

TEST_F(TableMirrorTest, AReturningDeskTakesOnlyItsRecoveryAndReportsTheReplayedOwnShot) {
    CGame_Abort_Server abort;
    abort.m_nMode = AbortMode::Interrupted;
    Take(abort);
    ASSERT_TRUE(mirror.View().interrupted);

    // While interrupted, live messages are skipped and the turn seat stays unset.
    EXPECT_TRUE(Take(Rack(1)).skipped) << "a live move before the desk has its table";
    EXPECT_EQ(mirror.View().turnSeat, referee::kNoSeat);

    // A recovery in play with a shot in flight from seat 0, which is this mirror's seat, and
    // solids assigned to seat 0.
    CRecover_Crash_OnPlay rebuilt;
    rebuilt.m_Sphere = toWire(kRack);
    rebuilt.m_nNext = 0;
    rebuilt.m_nScore[0] = 3;
    rebuilt.arc = kShot.arc;
    rebuilt.speed = kShot.speed;
    rebuilt.z = kShot.tip;
    rebuilt.m_nSeatNo_Mono = 0;
    rebuilt.m_nSeatNo_Hua = 1;
    const CTakeResult r = Take(rebuilt);
    EXPECT_FALSE(r.skipped);
    EXPECT_TRUE(r.rebuilt);
    EXPECT_TRUE(r.ownShotReplayed) << "the shooter's desk reports the shot in flight";
    EXPECT_FALSE(mirror.View().interrupted);
    EXPECT_EQ(mirror.View().deskStatus, DeskStatus::InFlight);
    EXPECT_EQ(mirror.View().scores[0], 3);
    ASSERT_NE(mirror.Pending(), nullptr);
    // The pending shot is stepped from the recovered balls with solids, the group the recovery
    // gave this seat.
    const desk::ShotOutcome replayed =
        referee::ReplayShot(engine, referee::CTablePosition::Rack(kRack), desk::kSolids, kShot);
    EXPECT_TRUE(referee::SameOutcome(mirror.Pending()->balls, replayed.balls))
        << "stepped with the own group";

    CCrash_End_InPlay_Server verdict;
    verdict.m_Sphere = toWire(replayed.balls);
    verdict.m_nSeatNo = 1;
    verdict.m_nStatus = DeskStatus::Aiming;
    const CTakeResult v = Take(verdict);
    ASSERT_TRUE(v.checked);
    // The verdict for the recovered shot is marked as recovered.
    EXPECT_TRUE(v.checked->recovered);
}

TEST_F(TableMirrorTest, APositionThatCrossedTheOwnStrikeChangesOnlyTheGroups) {
    CRecover_Turn_OnPlay position;
    position.m_Sphere = toWire(kRack);
    position.m_nNext = 0;
    position.num = 1;
    position.m_nSeatNo_Mono = 0xFFFF;
    position.m_nSeatNo_Hua = 0xFFFF;
    ASSERT_TRUE(Take(position).rebuilt);
    ASSERT_TRUE(mirror.View().MyTurn());
    // The own strike is now in flight when the next position message arrives.
    mirror.Strike(kShot, false);

    // The same position with the turn passed to seat 1 and groups assigned; only the groups are
    // taken, so the turn, status and pending strike are kept, and stripes at seat 0 become my
    // group.
    CRecover_Turn_OnPlay crossing = position;
    crossing.m_nNext = 1;
    crossing.m_nSeatNo_Mono = 1;
    crossing.m_nSeatNo_Hua = 0;
    const CTakeResult r = Take(crossing);
    EXPECT_TRUE(r.crossed);
    EXPECT_FALSE(r.rebuilt);
    EXPECT_FALSE(r.turnMayChange);
    EXPECT_NE(mirror.Pending(), nullptr) << "the strike still awaits its verdict";
    EXPECT_EQ(mirror.View().turnSeat, 0);
    EXPECT_EQ(mirror.View().deskStatus, DeskStatus::InFlight);
    EXPECT_EQ(mirror.View().myGroup, desk::kStripes);
}

TEST_F(TableMirrorTest, AgreementsFollowTheGameStartAndSkipAWrongVersion) {
    Take(CGame_Start_Server{});
    EXPECT_TRUE(mirror.View().gameStarted);
    CAgree_Start wrong;
    wrong.m_nSeatNo = 1;
    // An agreement carrying the wrong version is not recorded.
    wrong.m_nVersion = kWrongVersion;
    Take(wrong);
    EXPECT_FALSE(mirror.View().agreed[1]);
    CAgree_Start agree = wrong;
    agree.m_nVersion = kClientVersion;
    Take(agree);
    EXPECT_TRUE(mirror.View().agreed[1]);
    // Marks this mirror's own seat 0 as agreed.
    mirror.Agreed();
    EXPECT_TRUE(mirror.View().agreed[0]);

    // A second game start clears both agreements.
    Take(CGame_Start_Server{});
    EXPECT_FALSE(mirror.View().agreed[0] || mirror.View().agreed[1]) << "a new game";
    CRecover_Idle idle;
    idle.m_nAgreed[0] = 1;
    idle.m_nScore[1] = 5;
    // An idle recovery rebuilds the agreements and scores from the message.
    EXPECT_TRUE(Take(idle).rebuilt);
    EXPECT_TRUE(mirror.View().agreed[0]);
    EXPECT_FALSE(mirror.View().agreed[1]);
    EXPECT_EQ(mirror.View().scores[1], 5);
}

} // namespace
} // namespace tableview
