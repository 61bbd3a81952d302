#pragma once
// The record of each game at one table (game/gamerecord), a file per
// game: who sat and watched, each rack (a re-rack is a second hand of the
// same game) and everything that moved the balls or the turn. The
// file is rewritten whole, through a temporary file and a rename, after every
// change, so that a server killed mid-game loses at most the shot in flight.
// A failed write is logged and the game goes on. Without a folder nothing is
// recorded.

#include "game/gamerecord/GameRecord.h"
#include "desk/model/SphereRecords.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace server {

class CTableRoster;

class CTableRecorder {
public:
    // Files go to `folder`; none when it is empty.
    CTableRecorder(const QString& folder, uint16_t desk);

    bool Enabled() const { return !m_folder.empty(); }
    // A new rack: the hand before it must have ended. The persons at the
    // table join the record's list.
    void StartHand(const CTableRoster& roster, int breaker, const desk::SphereRecords& rack);
    // An event of the open hand; nothing without one. A shot's time is set here.
    void Add(gamerecord::Event event);
    // The open hand ends; nothing without one.
    void EndHand(int winner, const QString& why, const std::optional<gamerecord::Scores>& scores);
    // The file of the current record (empty before the first rack).
    const std::filesystem::path& File() const { return m_file; }

private:
    bool HandOpen() const;
    void NewFile();
    void AddPersons(const CTableRoster& roster);
    // Every change is written; a hand's start and end also reach the disk.
    void Save(gamerecord::Flush flush);

    std::filesystem::path m_folder;
    uint16_t m_nDesk;
    std::optional<gamerecord::GameRecord> m_record;
    std::filesystem::path m_file;
    std::chrono::steady_clock::time_point m_handStart;
    bool m_bHandOpen = false;
    bool m_bWriteFailed = false; // logged once until a write succeeds again
};

} // namespace server
