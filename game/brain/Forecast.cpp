/*
 * Turns one simulated shot into a Forecast. A fresh eight-ball referee is resumed at the position
 * before the strike, with the shooter always in seat 0; it judges the simulation's outcome as a
 * break or as a shot in play. Foul, game end, rerack, the next seat, the group and the chances are
 * then read back out of its verdict.
 */
#include "game/brain/Forecast.h"

#include "game/brain/TableState.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/ReportJudge.h"

namespace brain {

namespace {
constexpr int kShooter = 0;
} // namespace

Forecast forecastShot(const desk::BallStatuses& before, int group, bool isBreak,
                      const desk::ShotOutcome& outcome, int chances) {
    referee::CEightBallReferee referee;
    // Only the statuses, group and chances at the strike are given, so the verdict depends on
    // nothing but what the simulation changed.
    referee.Resume(kShooter, group, chances, before, isBreak);
    const referee::ShotFacts facts = referee::FactsOf(outcome);
    const referee::Verdict v = isBreak ? referee.Break(facts) : referee.Shot(facts);

    Forecast f;
    f.foul = v.IsFoul();
    f.rerack = v.rerack;
    f.wins = v.GameOver() && v.winner == kShooter;
    // Any game over that seat 0 does not win counts as a loss, whatever ended it.
    f.loses = v.GameOver() && v.winner != kShooter;
    // After a rerack the table is open again, so the group reads as open rather than whatever the
    // referee still holds.
    f.groupAfter = f.rerack ? desk::kOpenTable : referee.GroupOf(kShooter);
    f.keepsTurn = !v.GameOver() && !f.rerack && v.nextSeat == kShooter;
    f.chancesAfter = f.keepsTurn ? v.chances : 0;
    // Balls are judged against the group after the shot, so the pot that settles an open table is
    // counted as the shooter's own.
    for (int i = 0; i < desk::kObjectBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (before[k] == desk::kOnTable && facts.after[k] == desk::kPocketedThisShot &&
            isOwnBall(f.groupAfter, i))
            ++f.ownPotted;
    }
    return f;
}

} // namespace brain
