#include "desk/sound/IAudioSystem.h"

#include "platform/audio/AudioOutput.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace desk::sound {

namespace {

bool readableFile(const QFileInfo& info) {
    return info.isFile() && info.isReadable();
}

class CQtVoice : public ISoundVoice {
public:
    bool Load(const QString& path) override {
        const QFileInfo info(path);
        if (!readableFile(info))
            return false;
        m_effect.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        return true;
    }
    void Start(int plays) override {
        if (m_effect.status() == QSoundEffect::Error)
            return;
        m_effect.setLoopCount(plays);
        m_effect.play();
    }
    void Stop() override { m_effect.stop(); }
    bool IsSounding() const override { return m_effect.isPlaying(); }

private:
    QSoundEffect m_effect;
};

// A machine without an audio output: the files are still looked at (a
// missing one is reported as anywhere else), nothing is played.
class CSilentVoice : public ISoundVoice {
public:
    bool Load(const QString& path) override { return readableFile(QFileInfo(path)); }
    void Start(int) override {}
    void Stop() override {}
    bool IsSounding() const override { return false; }
};

// Qt reads WAVE files itself and its sound effects are always available.
class CQtAudioSystem : public IAudioSystem {
public:
    bool CreateLoader() override { return true; }
    bool CreatePlayback() override { return true; }
    std::unique_ptr<ISoundVoice> CreateVoice() override {
        if (!platform::audio::OutputPresent())
            return std::make_unique<CSilentVoice>();
        return std::make_unique<CQtVoice>();
    }
};

} // namespace

std::unique_ptr<IAudioSystem> makeQtAudioSystem() {
    return std::make_unique<CQtAudioSystem>();
}

} // namespace desk::sound
