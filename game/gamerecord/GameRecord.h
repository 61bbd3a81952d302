#pragma once
// The record of one game at a table: who sat where, and per hand the rack
// and everything that moved the balls or the turn, in the order the table
// saw it. Shots are deterministic, so a record is enough to show the game
// again and to check, offline, that every verdict follows from its strike.
//
// The file layout is documented in FORMAT.md beside this header. Reading
// treats a file as untrusted: every count and length is checked against the
// bytes left and the limits below, and a file of another version is refused
// with a message that says so. No Qt: the server, the program and the tools
// share it.

#include "desk/model/SphereRecords.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace gamerecord {

inline constexpr uint16_t kFormatVersion = 1;
// Far above any real game; a file past these is refused as damaged.
inline constexpr std::size_t kMaxFileBytes = 32u * 1024u * 1024u;
inline constexpr std::size_t kMaxPersons = 64;
inline constexpr std::size_t kMaxHands = 512;
inline constexpr std::size_t kMaxEventsPerHand = 8192;
inline constexpr std::size_t kMaxTextBytes = 255;

// Texts (names, reasons) are kept as the table carries them: GBK bytes.
struct Person {
    uint32_t id = 0;
    int16_t seat = -1;    // the seat played or watched
    int16_t status = 0;   // 4 player, 5 watcher
    std::string userName; // GBK
    std::string nickName; // GBK
};

// The strike as the begin message carries it.
struct Strike {
    int32_t arc = 0;
    int32_t speed = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0; // the tip
};

// What the shooter's desk reported (609 for a break, 617 otherwise). A
// record made by a desk that did not shoot, or by a server that judged a
// silent shot from its replay, has none.
struct Report {
    desk::SphereRecords balls{};
    int16_t firstPocketed = -1; // break
    int16_t cushionBalls = 0;   // break
    int16_t touchedNothing = 0; // shot in play
    int16_t touchedMyself = 1;  // shot in play
    int16_t noCushion = 0;      // shot in play
};

// The server's verdict as every desk received it.
struct Verdict {
    desk::SphereRecords balls{};
    uint16_t nextSeat = 0;
    int16_t chances = 0;
    int16_t status = 0; // the desk status the verdict hands on
    int16_t foul = 0;   // 1 when the shot was a foul
    // The seats of the groups as the wire names them (0xFFFF while open);
    // only a break's verdict carries them, later ones repeat the last known.
    uint16_t solidsSeat = 0xFFFF;
    uint16_t stripesSeat = 0xFFFF;
};

struct Shot {
    int16_t shooter = 0;
    bool isBreak = false;
    Strike strike;
    int16_t beginStatus = -1; // the desk status of the begin message
    std::optional<Report> report;
    Verdict verdict;
    uint32_t msFromHandStart = 0; // when the verdict came
};

// Ball in hand: the cue ball placed (interface units, as the message carries).
struct Placement {
    int16_t seat = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// The turn clock ran out.
struct TimeOut {
    int16_t seat = 0;
    bool placing = false; // during ball in hand
    uint16_t nextSeat = 0;
    int16_t chances = 0;
};

// Every desk rebuilt its table from a shown position (a newcomer, a
// reconnect, groups decided in play): the next shot starts from a rebuilt
// table, not from the last verdict's world.
struct Rebuild {
    desk::SphereRecords balls{};
    uint16_t nextSeat = 0;
};

using Event = std::variant<Shot, Placement, TimeOut, Rebuild>;

// The scores the table sent when the game ended.
struct Scores {
    uint16_t winner = 0;
    int32_t score[2] = {};
    int32_t totalScore[2] = {};
    int32_t win[2] = {};
    int32_t lose[2] = {};
    int32_t equal[2] = {};
};

struct Hand {
    uint16_t breaker = 0;
    desk::SphereRecords rack{};
    std::vector<Event> events;
    int16_t winner = -1;            // −1 while unfinished or abandoned
    std::string endReason;          // GBK; empty while unfinished
    std::optional<Scores> scores;   // when the table sent them
};

struct GameRecord {
    uint32_t tableId = 0;
    int16_t ownSeat = -1;     // the recording program's seat; −1 for a server
    int64_t startedUnixMs = 0;
    std::string recorder;     // who made it: "server", "program" (ASCII)
    std::vector<Person> persons;
    std::vector<Hand> hands;
};

// The bytes of a record. Never fails for a record within the limits; texts
// longer than kMaxTextBytes are cut.
std::vector<std::byte> Encode(const GameRecord& record);

struct ReadResult {
    std::optional<GameRecord> record;
    std::string error; // English, for logs and the tools; empty on success
    bool Ok() const { return record.has_value(); }
};

ReadResult Decode(std::span<const std::byte> bytes);

// Writes through a temporary file and a rename, so that a reader never
// sees half a record. False (and `error` set) when it could not.
bool WriteFile(const std::filesystem::path& path, const GameRecord& record, std::string* error);
// How far WriteFile takes the bytes before it returns: to the disk (the
// default: a record that survives a power cut), or only to the system, which
// is enough against a killed process and several times cheaper, for
// rewrites after every shot.
enum class Flush : uint8_t { ToDisk, ToSystem };
bool WriteFile(const std::filesystem::path& path, const GameRecord& record, std::string* error,
               Flush flush);
ReadResult ReadFile(const std::filesystem::path& path);

} // namespace gamerecord
