#pragma once
// The cue's stroke at a strike, for the drawing only: for a moment after the
// strike the stick is drawn moving from where it was pulled back to the ball
// it struck, speeding up as a real stroke does. The shot itself starts at
// the strike, as it always did; nothing here reaches the engine, the records
// or the events.

#include "desk/control/DeskScene.h"

#include <cstdint>
#include <optional>

namespace desk::control {

class CCueStroke {
public:
    static constexpr int64_t kDurationMs = 120;

    // The stick as it was at the strike, pulled back by cue.pullBack.
    void Start(const SceneCue& cue, int64_t nowMs);
    void Stop() { m_bActive = false; }
    // The stick a frame drawn at nowMs shows, or nothing once the stroke is over.
    std::optional<SceneCue> At(int64_t nowMs) const;

private:
    SceneCue m_cue;
    int64_t m_nStartMs = 0;
    bool m_bActive = false;
};

} // namespace desk::control
