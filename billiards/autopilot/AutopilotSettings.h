#pragma once
// How the autopilot plays: the brain's level and the pace of its hands.

#include <cstdint>
#include <optional>

namespace autopilot {

struct AutopilotSettings {
    int level = 5; // 1 weakest … 5 strongest
    uint32_t seed = 1;
    int pollMs = 100;  // how often the desk is looked at
    int thinkMs = 700; // from the turn to the first move of the pointer, at least
    int stepMs = 120;  // between two pointer events
    int moveSteps = 6; // pointer moves on the way to a spot
    // A start click nobody answered (the table was not yet running, or the
    // agreement was lost with the connection) is made again after this.
    int startRetryMs = 4000;
    bool log = false; // a line per turn on standard error
    // Plays through the desk's keys instead of the pointer, a key every
    // keyStepMs (a held key repeats about this fast).
    bool keys = false;
    int keyStepMs = 30;
};

// BILLIARDS_AUTOPILOT=1 switches the autopilot on, BILLIARDS_AUTOPILOT_LEVEL
// (1 … 5, default 5) sets its level; anything else leaves it off or at 5.
// BILLIARDS_AUTOPILOT_KEYS=1 makes it play from the keyboard alone.
// BILLIARDS_AUTOPILOT_THINK_MS and BILLIARDS_AUTOPILOT_STEP_MS quicken its
// hands (the end-to-end tests, which watch what a shot does, not how long a
// person takes to aim it); a value out of range keeps a person's pace.
// Switched on this way it logs its turns.
std::optional<AutopilotSettings> autopilotSettingsFromEnvironment();

} // namespace autopilot
