#pragma once
// Checks a game record offline: every shot is replayed from the position the
// table was in (the rack, a placed cue ball, a rebuilt table) through the
// server's rack judge, and the recorded report and verdict are compared with
// what that judge makes of the strike: the report must be one the server
// accepts, the verdict's balls must be the report (when it stands) or the
// replay, and its next seat, chances, foul and groups those of the rules.

#include "game/gamerecord/GameRecord.h"
#include "desk/physics/CShotEngine.h"

#include <string>
#include <vector>

namespace verify {

struct Line {
    std::string text; // "hand 1 shot 7 (seat 0): ok"
    bool mismatch = false;
};

struct Outcome {
    std::vector<Line> lines; // one per shot, and one per other finding
    int hands = 0;
    int shots = 0;
    int mismatches = 0;
    bool Ok() const { return mismatches == 0; }
};

// `engine` may have any history; it is brought into each shot's state.
Outcome VerifyRecord(const gamerecord::GameRecord& record, desk::CShotEngine& engine);

} // namespace verify
