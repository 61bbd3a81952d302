#pragma once
// The series of games at one table: both players agree to start, a new
// rack with breakers alternating game by game, and the end of a game with
// its scores, which the accounts carry into later tables.

#include "game/gamerecord/GameRecord.h"
#include "game/protocol/Messages.h"
#include "game/referee/CScoreBoard.h"
#include "tools/server/ITableHost.h"

#include <QString>
#include <cstdint>

namespace server {

class CTableContext;
class CTableShots;

class CTableGame {
public:
    CTableGame(CTableContext& table, CTableShots& shots);

    const referee::CScoreBoard& Scores() const { return m_scores; }
    // A seat's total as the wire carries it.
    int16_t ScoreOf(int seat) const;
    bool Agreed(int seat) const { return m_bAgreed[static_cast<std::size_t>(seat)]; }
    // Games finished at this table.
    int GamesPlayed() const { return m_nGames; }

    // The scores start from the seated players' accounts, once per table.
    void LoadScores();
    // The start buttons (601) for the next game.
    void NewGame();
    void OnAgree(int seat, const protocol::CAgree_Start& m);
    void StartRack(int breaker);
    // `winner` takes the game (−1: a draw); the next one follows when
    // `playOn`. The loser is `escaper` when he forced the end by leaving.
    void FinishGame(int winner, const QString& why, bool playOn = true, int escaper = -1);
    // The player of `seat` did not come back to the game in progress: it
    // ends without scores, his by abandoning it.
    void Abandoned(int seat);

private:
    void RecordScores();
    void Report(CFinishedGame& game);
    // The list as sent, for the record.
    gamerecord::Scores SendScoreList(int winner);

    CTableContext& m_table;
    CTableShots& m_shots;
    referee::CScoreBoard m_scores;
    bool m_bAgreed[2] = {false, false};
    int m_nNextBreaker = 0;
    int m_nGames = 0;
    bool m_bScoresLoaded = false;
};

} // namespace server
