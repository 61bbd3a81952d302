#pragma once
// What a screen reader says about the desk, as UTF-8 text made from plain
// facts: the state of the table on request, and a line for each thing that
// happens (a rack, a shot's result). Kept apart from the accessibility
// classes so that the texts can be checked without a window or a bus.

#include "desk/model/Balls.h"
#include "desk/records/JudgeRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace desk::control::narration {

// The desk as the reader tells it. Names are UTF-8; an empty one is read as
// "对方" for the other seat.
struct DeskFacts {
    int16_t status = 0; // DeskStatus
    bool bWatching = false;
    bool bShotRunning = false;
    int turnLoc = -1; // whose turn runs: 0 this desk, 1 the other, −1 nobody
    std::array<std::string, 2> names;
    int myGroup = kOpenTable;
    std::optional<int> secondsLeft;
    // Only while this desk's player aims.
    std::optional<int> power;
    std::optional<double> angleDegrees;
    std::optional<BallStatuses> balls; // none before the first rack
};

// "轮到你击球，你打单色球，剩余 25 秒，力度 800，角度 123.4°；单色球剩 5 个，花色球剩 7 个"
std::string StatusText(const DeskFacts& facts);

// The aim as the reader tells it: the world direction of the cue in degrees,
// counter-clockwise from the table's right, in [0, 360).
double AimDegrees(int32_t cueArc);

// Why a shot was a foul, as far as the facts of the shot show it.
enum class FoulReason {
    CueBallPocketed,
    TouchedNothing,
    WrongFirstBall,
    OpponentBall,
    NoCushion,
    WeakBreak,
};

// What one shot did, as this desk saw it.
struct ShotFacts {
    bool bBreak = false;
    int shooterGroup = kOpenTable;
    BallStatuses before{};            // statuses when the shot was struck
    BallStatuses after{};             // from the verdict: 2 for pocketed in this shot
    std::optional<JudgeRecord> judge; // this desk's record of the shot, when it matches
};

// The reasons the facts show, most telling first; empty when they show none
// (a foul the server judged on what this desk did not see).
std::vector<FoulReason> FoulReasons(const ShotFacts& shot);
std::string FoulReasonText(FoulReason reason);

// The record this desk kept of a shot, when it is a record of the shot the
// verdict is about: the same balls pocketed, the cue ball's included.
bool JudgeMatches(const JudgeRecord& judge, const BallStatuses& after);

// A new rack: "新的一局，你开球" / "新的一局，张三开球".
std::string RackText(int breakerLoc, const std::array<std::string, 2>& names, bool watching);

// "张三打进 1、9 号球" / "你没有进球"; with ", 犯规：白球落袋" when it was a foul.
std::string ShotResultText(int shooterLoc, const std::array<std::string, 2>& names, bool watching,
                           const BallStatuses& after, bool foul,
                           const std::vector<FoulReason>& reasons);

} // namespace desk::control::narration
