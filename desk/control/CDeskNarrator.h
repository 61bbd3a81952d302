#pragma once
// The desk's running commentary for a screen reader: the IDesk methods tell
// it what the desk has just taken in (a rack, a verdict, a prompt, the end
// of a game), it makes the line to announce and keeps the last lines, and a
// listener (the accessibility side) hears of each new one. It also tells
// the desk's state on request. No Qt here: the accessibility classes read it.

#include "desk/control/DeskState.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace desk::control {

class CDeskTurns;

class CDeskNarrator {
public:
    // A screen reader's review of recent events needs a few turns, not the
    // whole game.
    static constexpr std::size_t kKeptLines = 20;

    struct Line {
        uint64_t serial = 0; // counts every line announced, from 1
        std::string text;    // UTF-8
    };

    CDeskNarrator(const DeskState& desk, const CDeskTurns& turns);

    // Called after each new line.
    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // A rack was placed with `breakerLoc` to play; a recovered one is a game
    // taken up again, not a new one.
    void Rack(int breakerLoc, SphereRecordSpan info, bool recover);
    // The verdict on the shot `shooterLoc` struck, once the desk applied it.
    void ShotJudged(int shooterLoc, SphereRecordSpan info, bool foul);
    // The prompt the desk shows now, if it shows one.
    void Prompt();
    // The score list is up: the game is over.
    void GameOver();

    // The desk's state as one sentence (UTF-8).
    std::string StatusText() const;
    const std::deque<Line>& Lines() const { return m_lines; }

private:
    void Announce(std::string utf8);
    std::array<std::string, 2> Names() const; // UTF-8

    const DeskState& m_desk;
    const CDeskTurns& m_turns;
    std::function<void()> m_listener;
    std::deque<Line> m_lines;
    uint64_t m_nSerial = 0;
    std::optional<BallStatuses> m_balls; // as of the last rack or verdict
    bool m_bBreakNext = false;
};

} // namespace desk::control
