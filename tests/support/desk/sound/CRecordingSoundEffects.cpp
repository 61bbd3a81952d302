/*
 * Keeps the effects Play would sound, but only after at least one LoadAll and while enabled. The
 * list sits behind a mutex, so Played returns a copy.
 */
#include "tests/support/desk/sound/CRecordingSoundEffects.h"

namespace desk::sound {

void CRecordingSoundEffects::LoadAll(const media::CMediaDirectory&, QWidget*) {
    ++m_nLoads;
}

// Both flags are atomics checked before taking the lock; only the list needs the mutex.
void CRecordingSoundEffects::Play(Effect effect) {
    if (!m_bEnabled || m_nLoads == 0)
        return;
    const std::lock_guard lock(m_mutex);
    m_played.push_back(effect);
}

std::vector<Effect> CRecordingSoundEffects::Played() const {
    const std::lock_guard lock(m_mutex);
    return m_played;
}

void CRecordingSoundEffects::Clear() {
    const std::lock_guard lock(m_mutex);
    m_played.clear();
}

} // namespace desk::sound
