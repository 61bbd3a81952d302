#include "desk/control/CCueStroke.h"

#include "desk/model/Balls.h"

#include <algorithm>

namespace desk::control {

void CCueStroke::Start(const SceneCue& cue, int64_t nowMs) {
    m_cue = cue;
    m_nStartMs = nowMs;
    m_bActive = cue.shown;
}

std::optional<SceneCue> CCueStroke::At(int64_t nowMs) const {
    if (!m_bActive || nowMs < m_nStartMs || nowMs - m_nStartMs >= kDurationMs)
        return std::nullopt;
    const double t = double(nowMs - m_nStartMs) / double(kDurationMs);
    SceneCue cue = m_cue;
    // Accelerating into the ball: the tip reaches it as the stroke ends.
    const double from = std::max(m_cue.pullBack, kBallRadius);
    cue.pullBack = from + (kBallRadius - from) * t * t;
    return cue;
}

} // namespace desk::control
