/*
 * Holds both seats' scores: SetSeat loads a player's starting totals, and RecordGame scores each
 * finished game for both seats.
 */
#include "game/referee/CScoreBoard.h"

namespace referee {

void CScoreBoard::SetSeat(int seat, const SeatScore& start) {
    // Any other seat number is ignored.
    if (seat == 0 || seat == 1)
        m_seats[seat] = start;
}

void CScoreBoard::RecordGame(int winner) {
    ++m_nGames;
    for (int s = 0; s < 2; ++s) {
        SeatScore& score = m_seats[s];
        // Any winner but 0 or 1 is a draw for both seats, e.g. -1 gives game 0 and one more draw
        // each.
        if (winner != 0 && winner != 1) {
            score.game = 0;
            ++score.draws;
        } else if (s == winner) {
            score.game = 1;
            ++score.wins;
        } else {
            score.game = -1;
            ++score.losses;
        }
        score.total += score.game;
    }
}

} // namespace referee
