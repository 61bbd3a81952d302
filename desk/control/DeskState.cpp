// The balls as they are now, the players' names in the prompts and the
// sounds: what every job of the control reads the same way.
#include "desk/control/DeskState.h"

#include "desk/control/Prompts.h"

namespace desk::control {

void DeskState::PlaySound(sound::Effect effect) {
    if (m_sounds)
        m_sounds->Play(effect);
}

// ---- the balls as they are now ---------------------------------------------------

BallSnapshot DeskState::CurrentBalls() const {
    // While the worker steps a shot, the engine belongs to it: read the copy
    // of its last step instead.
    if (m_worker.Active())
        return m_worker.Snapshot();
    BallSnapshot balls{};
    if (m_engine)
        for (int i = 0; i < kBallCount; ++i)
            balls[static_cast<std::size_t>(i)] = m_engine->Ball(i);
    return balls;
}

Vec3 DeskState::CueBallPosition() const {
    return CurrentBalls()[kCueBall].position;
}

BallCentres DeskState::ObjectBallCentres() const {
    const BallSnapshot balls = CurrentBalls();
    BallCentres centres{};
    for (int i = 0; i < kObjectBallCount; ++i) {
        const Vec3& p = balls[static_cast<std::size_t>(i)].position;
        centres[static_cast<std::size_t>(i)] = {p.x, p.y};
    }
    return centres;
}

std::string DeskState::NameOf(int loc) const {
    return CPlayers::IsLoc(loc) ? m_players.Entry(loc).m_sName : std::string();
}

std::string DeskState::PlayPrompt(int loc, int chances) const {
    return m_bSolo ? prompts::playShot(NameOf(loc))
                   : prompts::playWithChances(NameOf(loc), chances);
}

} // namespace desk::control
