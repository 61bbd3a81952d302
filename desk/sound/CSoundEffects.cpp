/*
 * Plays the desk's sound effects through an IAudioSystem, keeping one voice per effect in a fixed
 * array of slots. LoadAll creates the loader and playback once, fixes the sound directory on its
 * first call, then LoadMissing tries each effect once in media::soundLoadOrder and keeps only
 * voices whose file loaded. Play may run on any thread: away from m_uiThread's thread it queues
 * PlayNow there. PlayNow stops the voice in m_sounding if it still sounds before starting the new
 * one, and checks m_bEnabled again since it may change while queued.
 */
#include "desk/sound/CSoundEffects.h"

#include "desk/media/CMediaDirectory.h"
#include "platform/msgbox/MessageBox.h"

#include <QFile>
#include <QThread>

namespace desk::sound {

CSoundEffects::CSoundEffects(std::unique_ptr<IAudioSystem> audio)
    : m_audio(std::move(audio)), m_uiThread(std::make_unique<QObject>()) {}

// m_uiThread goes first, and with it every Play still queued to it.
CSoundEffects::~CSoundEffects() {
    m_uiThread.reset();
}

void CSoundEffects::LoadAll(const media::CMediaDirectory& dir, QWidget* owner) {
    if (!m_audio)
        return;
    // Each flag is set only after creation succeeds, so a failure is reported and retried on every
    // later LoadAll.
    if (!m_bHaveLoader) {
        if (!m_audio->CreateLoader()) {
            platform::MessageBox(owner, QString::fromUtf8("IID_IDirectMusicLoader8 没建立"));
            return;
        }
        m_bHaveLoader = true;
    }
    if (!m_bHavePlayback) {
        if (!m_audio->CreatePlayback()) {
            platform::MessageBox(owner, QString::fromUtf8("IID_IDirectMusicPerformance8 没建立"));
            return;
        }
        m_bHavePlayback = true;
    }
    // The set is loaded once, from the directory of the first call.
    if (!m_sSoundDir)
        m_sSoundDir = dir.SoundDir().value_or(std::string());
    LoadMissing();
}

void CSoundEffects::LoadMissing() {
    if (!m_sSoundDir || !m_bEnabled)
        return;
    for (Effect effect : media::soundLoadOrder()) {
        Slot& slot = m_slots[static_cast<std::size_t>(effect)];
        if (slot.tried)
            continue;
        slot.tried = true;
        // With no sound directory every slot is marked tried and none loads, so later calls load
        // nothing.
        if (m_sSoundDir->empty())
            continue;
        auto voice = m_audio->CreateVoice();
        const std::string path = *m_sSoundDir + "/" + std::string(media::soundFile(effect));
        // A failed Load drops the voice, but the slot stays tried, so that effect is never
        // retried.
        if (voice && voice->Load(QFile::decodeName(QByteArray::fromStdString(path))))
            slot.voice = std::move(voice);
    }
}

void CSoundEffects::SetEnabled(bool on) {
    m_bEnabled = on;
    // Sound switched on after a start with sound off: load what was skipped,
    // so that switching on is heard and not just remembered.
    if (on && QThread::currentThread() == m_uiThread->thread())
        LoadMissing();
}

bool CSoundEffects::IsLoaded(Effect effect) const {
    return m_slots[static_cast<std::size_t>(effect)].voice != nullptr;
}

void CSoundEffects::Play(Effect effect) {
    if (!m_bEnabled)
        return;
    if (QThread::currentThread() == m_uiThread->thread()) {
        PlayNow(effect);
        return;
    }
    QMetaObject::invokeMethod(
        m_uiThread.get(), [this, effect] { PlayNow(effect); }, Qt::QueuedConnection);
}

void CSoundEffects::PlayNow(Effect effect) {
    const auto index = static_cast<std::size_t>(effect);
    if (!m_bEnabled || index >= m_slots.size())
        return;
    ISoundVoice* voice = m_slots[index].voice.get();
    if (!voice)
        return;
    if (m_sounding && m_sounding->IsSounding())
        m_sounding->Stop();
    voice->Start(kPlays);
    m_sounding = voice;
}

} // namespace desk::sound
