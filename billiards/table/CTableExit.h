#pragma once
// Leaving the table: asking the others to let the player go (3031) and
// answering their requests (3032), the exits by force or without (3026,
// 3027), leaving the seat before a game (3005), and the exit decision of the
// frame's close and of the exit command.

#include <cstdint>

namespace billiards {

class CQevPokePlayTableImp;

class CTableExit {
public:
    explicit CTableExit(CQevPokePlayTableImp& table) : m_table(table) {}
    CTableExit(const CTableExit&) = delete;
    CTableExit& operator=(const CTableExit&) = delete;

    // The player chose to leave (the exit decision closes the table).
    bool IsLeaving() const { return m_bLeaving; }

    // Asks the others (3031), at most twice per table; out of game it is an
    // exit without force.
    void RequestExit();
    // In game: 3026 with the force flag. Otherwise 3027.
    void ExitGame(bool force);
    // A seated player whose game has not started: 3005.
    void LeaveSeat();
    // The exit decision of the frame's close and of the exit command: true
    // when the table may close now. Shows the exit dialog when a game runs.
    bool DecideExit(bool appClosing);
    // The exit command (the table window's exit spot, the application's
    // exit): the same decision without the application's closing flag; when
    // it lets the table go, the main window is asked to close, and its close
    // runs the decision again, which then closes at once.
    void ExitCommand();

    // Another person asks to leave (3031): the player answers in a dialog.
    void ExitRequestReceived(uint32_t personId);
    // The server refused a request to leave (3033).
    void ExitRefused(uint32_t personId);

private:
    void AnswerExitRequest(uint32_t askerId, bool agreed);
    // Leaves at once when no game runs or the own person only watches;
    // false when a running game needs the exit dialog.
    bool LeaveWithoutAsking();

    CQevPokePlayTableImp& m_table;
    bool m_bLeaving = false;
};

} // namespace billiards
