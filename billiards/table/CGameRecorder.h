#pragma once
// The record of the games a playing or watching table saw, made from the
// messages the table handles: the persons at each rack, the racks, the
// strikes, the own desk's report of its own shot, the verdicts, placements,
// time-outs, rebuilt tables, and the scores at a game's end; each game a
// file of its own. The file is written whole and atomically after every
// verdict and at every rack and end, into the records folder, which keeps
// the newest records only. A
// write that fails is logged and changes nothing else: the game never
// waits for the record.

#include "game/gamerecord/GameRecord.h"
#include "game/protocol/TableCodes.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

struct TablePerson;

namespace billiards {

class CGameRecorder {
public:
    // Records go to `folder`; an empty folder records nothing.
    CGameRecorder(QString folder, uint32_t tableId, int16_t ownSeat);

    bool Enabled() const { return !m_sFolder.isEmpty(); }
    // A new rack; an open hand ends unfinished. `persons` are the table's.
    void Rack(const std::vector<const TablePerson*>& persons, uint16_t breaker,
              const desk::SphereRecords& rack);
    void Strike(int16_t shooter, bool isBreak, const gamerecord::Strike& strike,
                int16_t beginStatus);
    // What the own desk reported of the shot it ran for its own player.
    void Report(const gamerecord::Report& report);
    void Verdict(const gamerecord::Verdict& verdict);
    void Placement(const gamerecord::Placement& placement);
    void TimeOut(const gamerecord::TimeOut& timeOut);
    // The groups as a rebuilt table names them (wire seats; kNoSeatWire: open).
    void Rebuild(const std::vector<const TablePerson*>& persons, const gamerecord::Rebuild& rebuild,
                 uint16_t solidsSeat, uint16_t stripesSeat);
    void Scores(const gamerecord::Scores& scores);

    // The record so far and its file (empty before the first rack).
    const gamerecord::GameRecord& Record() const { return m_record; }
    const QString& File() const { return m_sFile; }

private:
    gamerecord::Hand* OpenHand();
    // The next rack goes to a new file, with the persons then at the table.
    void BeginRecord();
    void AddPersons(const std::vector<const TablePerson*>& persons);
    void Add(gamerecord::Event event);
    // Every change reaches the system (a killed program loses nothing); a
    // rack's start and a game's end also reach the disk.
    void Save(gamerecord::Flush flush);

    QString m_sFolder;
    QString m_sFile;
    gamerecord::GameRecord m_record;
    bool m_bHandOpen = false;
    bool m_bGameOver = false;                   // the scores came: the next rack is a new game
    std::optional<gamerecord::Shot> m_pending;  // struck, its verdict to come
    uint16_t m_nSolids = protocol::kNoSeatWire; // the table is open
    uint16_t m_nStripes = protocol::kNoSeatWire;
    std::chrono::steady_clock::time_point m_handStart;
    bool m_bWriteFailed = false; // logged once until a write succeeds again
    bool m_bPruned = false;      // the folder kept to its newest records since this file began
};

} // namespace billiards
