// One table in process, its clients mirrored as desks. A player reads only
// until he may act and acts at once, so whatever the server sent him after
// that crosses what he sends. A group assigned in play must reach every
// desk before anybody can strike; every strike must be judged from the
// table it was struck from; and a watcher or a returning player who comes in
// during aiming, a shot in flight or ball in hand must step every shot he
// is shown, the first one too, exactly as the verdict has it.

#include "CDeskMirror.h"
#include "CTableFixture.h"
#include "game/protocol/TableCodes.h"
#include "game/referee/ReportJudge.h"

#include <array>
#include <memory>

namespace server::testing {
namespace {

using namespace protocol;
using Reach = TableTest::Reach;

class RebuildTest : public TableTest {
protected:
    // The desks of both players (and the watcher's, when there is one),
    // caught up with everything they were sent.
    void MirrorAll() {
        for (int s = 0; s < 2; ++s)
            players[static_cast<std::size_t>(s)] = std::make_unique<CDeskMirror>(Seat(s), s, false);
        if (watcher)
            watching = std::make_unique<CDeskMirror>(*watcher, 0, true);
        // The fixture's foul break is a report made up to differ from the
        // replay; what counts starts here.
        for (CDeskMirror* m : All()) {
            m->ReadAll();
            m->ForgetShots();
        }
        differencesBefore = stats.reportDifferences;
    }
    // Reports that differed from the server's replay since mirrorAll().
    uint64_t Differences() const { return stats.reportDifferences - differencesBefore; }
    CDeskMirror& Player(int s) { return *players[static_cast<std::size_t>(s)]; }
    std::vector<CDeskMirror*> All() {
        std::vector<CDeskMirror*> out{players[0].get(), players[1].get()};
        if (watching)
            out.push_back(watching.get());
        return out;
    }

    // A different strike each time, none of them a foul by design.
    desk::Strike NextStrike(bool isBreak) {
        if (isBreak)
            return kBreak;
        const int k = m_nStrikes++;
        return {-3141592 + (k * 1618033) % 6283184, 500 + (k * 337) % 1200, 0};
    }

    // Seat `s` strikes from the table his desk holds and reports what his
    // desk stepped.
    void StrikeFrom(int s, const desk::Strike& strike) {
        CDeskMirror& m = Player(s);
        const bool isBreak = m.Breaking();
        const desk::ShotOutcome out = m.Strike(strike);
        this->Strike(s, strike, isBreak);
        Report(s, isBreak, out);
    }
    void Report(int s, bool isBreak, const desk::ShotOutcome& out) {
        const auto at = static_cast<uint16_t>(s);
        if (isBreak)
            Send(Seat(s), CCrash_End_InStart::FromDesk(at, 16, out.balls.data(), out.judge));
        else
            Send(Seat(s), CCrash_End_InPlay::FromDesk(at, 16, out.balls.data(), out.judge));
    }
    // A shot the table left in flight is reported by its shooter's desk.
    bool ReportShotInFlight() {
        const CTable::Stage stage = Table().CurrentStage();
        const bool isBreak = stage == CTable::Stage::BreakFlight;
        if (!isBreak && stage != CTable::Stage::Flight)
            return false;
        const int s = Table().Referee().ToPlay();
        Player(s).ReadAll();
        const desk::ShotOutcome* out = Player(s).Pending();
        if (!out)
            return false;
        Report(s, isBreak, *out);
        return true;
    }

    void Act(int s) {
        CDeskMirror& m = Player(s);
        if (m.MayAgree()) {
            CAgree_Start agree;
            agree.m_nSeatNo = static_cast<uint16_t>(s);
            Send(Seat(s), agree);
            m.Agreed();
        } else if (m.MayPlace()) {
            PlaceCueBall(s, m.Position().Records());
            m.Placed();
        } else {
            StrikeFrom(s, NextStrike(m.Breaking()));
        }
    }

    // Plays on until `shots` more shots have been judged; watchers read
    // everything as it comes.
    void PlayOn(int shots) {
        const uint64_t target = stats.shotsJudged + static_cast<uint64_t>(shots);
        for (int guard = 0; stats.shotsJudged < target; ++guard) {
            ASSERT_LT(guard, 200) << "the game does not go on";
            bool acted = false;
            for (int s = 0; s < 2 && !acted; ++s) {
                if (Player(s).ReadUntilItMayAct()) {
                    Act(s);
                    acted = true;
                }
            }
            if (watching)
                watching->ReadAll();
            if (!acted)
                acted = ReportShotInFlight();
            ASSERT_TRUE(acted) << "nobody may act";
        }
        for (CDeskMirror* m : All())
            m->ReadAll();
    }

    // A strike of seat `s` from his table that pockets a ball without a
    // foul on the open table: it assigns the groups.
    std::optional<desk::Strike> GroupDecidingStrike(int s) {
        for (int k = 0; k < 2000; ++k) {
            const desk::Strike strike{-3141592 + k * 3141, 400 + (k % 5) * 300, 0};
            const desk::ShotOutcome out = Replay(Player(s).Position(), desk::kOpenTable, strike);
            referee::CEightBallReferee judge = Table().Referee();
            const referee::Verdict v = judge.Shot(referee::FactsOf(out));
            if (v.groupsDecided && !v.IsFoul() && !v.GameOver())
                return strike;
        }
        return std::nullopt;
    }

    std::array<std::unique_ptr<CDeskMirror>, 2> players;
    std::unique_ptr<CDeskMirror> watching;
    uint64_t differencesBefore = 0;

private:
    int m_nStrikes = 0;
};

// The types a link was sent after the last one of `type`.
std::vector<uint16_t> typesAfterLast(const CFakeTableLink& link, uint16_t type) {
    const std::vector<uint16_t> t = link.Types();
    auto it = std::find(t.rbegin(), t.rend(), type);
    return it == t.rend() ? std::vector<uint16_t>{} : std::vector<uint16_t>(it.base(), t.end());
}

TEST_F(RebuildTest, GroupsAssignedInPlayReachEveryDeskBeforeTheNextStrike) {
    PlayTo(Reach::Aim, true);
    MirrorAll();
    ASSERT_TRUE(Player(1).MayStrike());
    const auto strike = GroupDecidingStrike(1);
    ASSERT_TRUE(strike) << "no strike from this table assigns the groups";
    StrikeFrom(1, *strike);

    // The verdict takes input from everybody; the position message after it
    // carries the groups and hands on the turn.
    for (const CFakeTableLink* link : {a, b, watcher}) {
        EXPECT_EQ(typesAfterLast(*link, msg::Crash_Begin_InPlay),
                  (std::vector<uint16_t>{msg::Crash_End_InPlay_Server, msg::Recover_Turn_OnPlay}));
        const auto verdict = link->Last<CCrash_End_InPlay_Server>();
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->m_nStatus, desk::DeskStatus::NoInput);
        EXPECT_EQ(verdict->m_nSeatNo, 1) << "a fair pot keeps the turn";
        const auto position = link->Last<CRecover_Turn_OnPlay>();
        ASSERT_TRUE(position);
        EXPECT_EQ(position->m_nNext, 1);
        EXPECT_NE(position->m_nSeatNo_Mono, 0xFFFF);
        EXPECT_NE(position->m_nSeatNo_Hua, 0xFFFF);
    }

    // The shooter strikes again as early as he can: by then he has his
    // group and the table the server judges from.
    ASSERT_TRUE(Player(1).ReadUntilItMayAct());
    EXPECT_TRUE(Player(1).GroupsKnown());
    EXPECT_NE(Player(1).GroupOf(1), desk::kOpenTable);
    EXPECT_TRUE(Player(1).Position().RebuildsAlike());
    StrikeFrom(1, NextStrike(false));
    EXPECT_EQ(stats.shotsJudged, 3u);
    EXPECT_EQ(Differences(), 0u) << "judged from another table than it was struck from";
    PlayOn(4);
    for (CDeskMirror* m : All()) {
        EXPECT_GE(m->Shots().size(), 5u);
        EXPECT_EQ(m->Mismatches(), 0);
    }
    EXPECT_EQ(Differences(), 0u);
}

// ---- newcomers ---------------------------------------------------------------------

enum class Newcomer { Watcher, Seat0Back, Seat1Back };

struct NewcomerCase {
    const char* name;
    Reach stage; // seat 1 has the ball in hand, then aims and strikes (TableTest::Reach)
    Newcomer who;
};

class NewcomerTest : public RebuildTest, public ::testing::WithParamInterface<NewcomerCase> {};

TEST_P(NewcomerTest, StepsHisFirstShotAsTheVerdictHasIt) {
    const NewcomerCase& c = GetParam();
    PlayTo(c.stage);
    MirrorAll();
    // The player to move is ready to act the moment the newcomer arrives.
    for (int s = 0; s < 2; ++s)
        Player(s).ReadUntilItMayAct();

    if (c.who == Newcomer::Watcher) {
        watcher = &Login(kIdW, 0, 0);
        watching = std::make_unique<CDeskMirror>(*watcher, 0, true);
    } else {
        const int s = c.who == Newcomer::Seat0Back ? 0 : 1;
        Seat(s).Close(QStringLiteral("gone"));
        CFakeTableLink& back = Login(s == 0 ? kIdA : kIdB, static_cast<uint16_t>(s));
        (s == 0 ? a : b) = &back;
        players[static_cast<std::size_t>(s)] = std::make_unique<CDeskMirror>(back, s, false);
    }
    PlayOn(4);
    CDeskMirror& shown = c.who == Newcomer::Watcher     ? *watching
                         : c.who == Newcomer::Seat0Back ? Player(0)
                                                        : Player(1);
    EXPECT_FALSE(shown.Interrupted()) << "he never got his table";
    ASSERT_GE(shown.Shots().size(), 2u) << "he was shown the shots after his table";
    EXPECT_TRUE(shown.Shots().front()) << "his first shot differs from the verdict";
    for (CDeskMirror* m : All())
        EXPECT_EQ(m->Mismatches(), 0);
    EXPECT_EQ(Differences(), 0u) << "a strike judged from another table";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, NewcomerTest,
    ::testing::Values(NewcomerCase{"WatcherAtBreak", Reach::BreakAim, Newcomer::Watcher},
                      NewcomerCase{"WatcherDuringBreak", Reach::BreakFlight, Newcomer::Watcher},
                      NewcomerCase{"WatcherAtBallInHand", Reach::BallInHand, Newcomer::Watcher},
                      NewcomerCase{"WatcherWhileAiming", Reach::Aim, Newcomer::Watcher},
                      NewcomerCase{"WatcherDuringShot", Reach::Flight, Newcomer::Watcher},
                      NewcomerCase{"OtherBackWhileAiming", Reach::Aim, Newcomer::Seat0Back},
                      NewcomerCase{"MoverBackWhileAiming", Reach::Aim, Newcomer::Seat1Back},
                      NewcomerCase{"OtherBackDuringShot", Reach::Flight, Newcomer::Seat0Back},
                      NewcomerCase{"ShooterBackDuringShot", Reach::Flight, Newcomer::Seat1Back},
                      NewcomerCase{"OtherBackAtBallInHand", Reach::BallInHand,
                                   Newcomer::Seat0Back}),
    caseName<NewcomerCase>);

// A watcher waiting for his table is served as soon as nobody can strike:
// here the player to move drops.
TEST_F(RebuildTest, AWaitingWatcherGetsHisTableWhenTheMoverDrops) {
    PlayTo(Reach::Aim);
    CFakeTableLink& w = Login(kIdW, 0, 0);
    const auto wait = w.Last<CGame_Abort_Server>();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->m_nMode, AbortMode::Interrupted);
    EXPECT_FALSE(w.Has(msg::Recover_Turn_OnPlay));
    b->Close(QStringLiteral("gone"));
    EXPECT_TRUE(w.Has(msg::Recover_Turn_OnPlay));
    EXPECT_TRUE(a->Has(msg::Recover_Turn_OnPlay)) << "every desk rebuilds with him";
}

} // namespace
} // namespace server::testing
