#include "billiards/app/INamedSoundPlayer.h"

#include "platform/audio/AudioOutput.h"
#include "platform/resources/CResourcePack.h"

#include <QSoundEffect>
#include <map>

namespace billiards {

namespace {

// One effect per sound, kept once made: the table plays the same few sounds
// again and again, and an effect decodes its WAVE only once.
class CQtNamedSoundPlayer : public INamedSoundPlayer {
public:
    void Play(const platform::CResourcePack& pack, const QString& name) override {
        if (!platform::audio::OutputPresent())
            return;
        const QUrl url = pack.WaveUrl(name);
        if (url.isEmpty())
            return;
        auto& effect = m_effects[url.toString()];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(url);
        }
        if (effect->status() == QSoundEffect::Error)
            return;
        effect->play();
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace

std::unique_ptr<INamedSoundPlayer> makeQtNamedSoundPlayer() {
    return std::make_unique<CQtNamedSoundPlayer>();
}

} // namespace billiards
