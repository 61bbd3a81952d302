/*
 * Runs the series of games at one table. LoadScores sets up the scoreboard once from the seated
 * players' accounts. NewGame moves to Agreeing, and OnAgree waits for both seats before StartRack
 * deals a rack from a seed to the breaker in turn. FinishGame ends the rack in CTableShots,
 * records the result and writes the scores back to the accounts and roster. It then reports the
 * game to the host and recorder, switches the breaker and, unless told otherwise, offers the next
 * game.
 */
#include "tools/server/CTableGame.h"

#include "desk/model/StandardRack.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/RecordMessages.h"
#include "tools/server/CAccounts.h"
#include "tools/server/CServerStats.h"
#include "tools/server/CTableContext.h"
#include "tools/server/CTableShots.h"

#include <algorithm>
#include <limits>

namespace server {

using namespace protocol;
using Stage = CTableCodes::Stage;

CTableGame::CTableGame(CTableContext& table, CTableShots& shots) : m_table(table), m_shots(shots) {}

int16_t CTableGame::ScoreOf(int seat) const {
    // Totals beyond the 16-bit range are clamped: a total of 40000 is sent as 32767, and -40000 as
    // -32768.
    return static_cast<int16_t>(std::clamp<int32_t>(m_scores.Seat(seat).total,
                                                    std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

void CTableGame::LoadScores() {
    // Loading only once keeps a later call from overwriting scores earned at this table.
    if (m_bScoresLoaded)
        return;
    for (int s = 0; s < 2; ++s) {
        const TablePerson& p = m_table.Roster().Person(s);
        // Each seat starts with a zero first field, followed by the person's gamescore and win,
        // loss and draw counts, taken from the roster.
        m_scores.SetSeat(s, {0, p.gamescore, p.winnum, p.losenum, p.equalnum});
    }
    m_bScoresLoaded = true;
}

void CTableGame::NewGame() {
    m_table.SetStage(Stage::Agreeing);
    // Both agreements are cleared, so every game needs two fresh starts.
    m_bAgreed[0] = m_bAgreed[1] = false;
    m_shots.StopClocks();
    CGame_Start_Server start;
    // Game numbers start at 1: after two finished games the start message carries 3.
    start.m_nValue[0] = static_cast<uint16_t>(m_nGames + 1);
    m_table.Send().ToAll(start);
}

void CTableGame::OnAgree(int seat, const CAgree_Start& m) {
    if (m_table.CurrentStage() != Stage::Agreeing)
        return;
    // A client with the wrong version ends the whole table. Everyone is sent kWrongVersion with
    // that seat, and the host is told through End().
    if (m.m_nVersion != kClientVersion) {
        CAgree_Start wrong;
        wrong.m_nSeatNo = static_cast<uint16_t>(seat);
        wrong.m_nVersion = kWrongVersion;
        m_table.Send().ToAll(wrong);
        m_table.Log(m_table.Who(seat) +
                    QStringLiteral(" has protocol version %1").arg(m.m_nVersion));
        m_table.End(QStringLiteral("wrong version at the table"));
        return;
    }
    bool& agreed = m_bAgreed[static_cast<std::size_t>(seat)];
    // A repeated agree is ignored, so the echo goes out only once per seat.
    if (agreed)
        return;
    agreed = true;
    CAgree_Start echo;
    echo.m_nSeatNo = static_cast<uint16_t>(seat);
    echo.m_nVersion = kClientVersion;
    m_table.Send().ToAll(echo);
    // The second agreement starts the rack right away with the breaker whose turn it is.
    if (m_bAgreed[0] && m_bAgreed[1])
        StartRack(m_nNextBreaker);
}

void CTableGame::StartRack(int breaker) {
    const uint32_t fixed = m_table.Config().rackSeed;
    // A nonzero rackSeed in the config makes every rack the same. Otherwise each rack takes a
    // fresh number from the host.
    const uint32_t seed = fixed != 0 ? fixed : m_table.Host().Random();
    m_shots.StartRack(breaker, desk::standardRack(seed));
    // The rack is given to CTableShots first, because the recorder and the start message both read
    // its position.
    m_table.Recorder().StartHand(m_table.Roster(), breaker, m_shots.Position().Records());
    m_table.SetStage(Stage::Break);
    COneHand_Start_Server m;
    m.m_Sphere = m_shots.Position().Records();
    m.m_nSeatNo = static_cast<uint16_t>(breaker);
    m.m_nValue = static_cast<int32_t>(seed);
    m_table.Send().ToAll(m);
    m_table.Log(QStringLiteral("game %1: rack %2, ").arg(m_nGames + 1).arg(seed) +
                m_table.Who(breaker) + QStringLiteral(" breaks"));
    // The turn clock starts only after every client has received the rack.
    m_shots.ArmTurnTimer();
}

void CTableGame::FinishGame(int winner, const QString& why, bool playOn, int escaper) {
    using Outcome = CFinishedGame::Outcome;
    // The rack is ended before scoring, so no further shot can land on a finished game.
    m_shots.EndRack();
    // A winner of -1 is recorded as a draw.
    m_scores.RecordGame(winner);
    ++m_nGames;
    ++m_table.Host().Counters().games;
    RecordScores();
    CFinishedGame finished;
    // For example, with winner 1 and escaper 0, seat 0 gets Escape and seat 1 gets Win. With
    // winner -1, both seats get Draw, even when an escaper is given.
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        finished.outcomes[i] = winner < 0     ? Outcome::Draw
                               : s == winner  ? Outcome::Win
                               : s == escaper ? Outcome::Escape
                                              : Outcome::Loss;
        finished.scores[i] = m_scores.Seat(s).game;
    }
    Report(finished);
    // The recorder keeps the score list exactly as it was sent.
    m_table.Recorder().EndHand(winner, why, SendScoreList(winner));
    m_table.Log(QStringLiteral("game %1 over (").arg(m_nGames) + why + QStringLiteral("): ") +
                m_table.Who(winner) +
                QStringLiteral(" wins; totals %1 : %2")
                    .arg(m_scores.Seat(0).total)
                    .arg(m_scores.Seat(1).total));
    // The breaker alternates whoever won: 0, 1, 0, and so on.
    m_nNextBreaker = 1 - m_nNextBreaker;
    if (playOn)
        NewGame();
}

void CTableGame::Abandoned(int seat) {
    // Only the outcomes are reported. The scoreboard, the game count and the accounts stay as they
    // were.
    CFinishedGame finished;
    finished.outcomes[static_cast<std::size_t>(seat)] = CFinishedGame::Outcome::Escape;
    finished.outcomes[static_cast<std::size_t>(1 - seat)] = CFinishedGame::Outcome::Win;
    Report(finished);
}

void CTableGame::Report(CFinishedGame& game) {
    game.desk = m_table.Desk();
    for (int s = 0; s < 2; ++s)
        game.persons[static_cast<std::size_t>(s)] = m_table.Roster().PersonId(s);
    m_table.Host().GameFinished(game);
}

void CTableGame::RecordScores() {
    for (int s = 0; s < 2; ++s) {
        // The accounts carry the totals into the next table.
        TablePerson& account = m_table.Host().Accounts().Person(m_table.Roster().PersonId(s));
        const referee::SeatScore& score = m_scores.Seat(s);
        // The account and the seat's roster copy get the same values, so a later table that loads
        // from the account continues these totals.
        for (TablePerson* p : {&account, &m_table.Roster().Person(s)}) {
            p->gamescore = score.total;
            p->winnum = score.wins;
            p->losenum = score.losses;
            p->equalnum = score.draws;
        }
    }
}

gamerecord::Scores CTableGame::SendScoreList(int winner) {
    CScore_List_Server m;
    // A draw is sent on the wire with winner 0.
    m.m_nWinner = static_cast<uint16_t>(winner < 0 ? 0 : winner);
    for (int s = 0; s < 2; ++s) {
        const referee::SeatScore& score = m_scores.Seat(s);
        m.m_nScore[s] = score.game;
        m.m_nTotalScore[s] = score.total;
        m.m_nWin[s] = score.wins;
        m.m_nLose[s] = score.losses;
        m.m_nEqual[s] = score.draws;
    }
    m_table.Send().ToAll(m);
    return billiards::recordmsg::ScoresOf(m);
}

} // namespace server
