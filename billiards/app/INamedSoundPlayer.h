#pragma once
// Plays a WAVE sound of a resource pack by its name, without waiting for it
// to finish. A name the pack does not hold, or no pack, plays nothing; so
// does a machine without an audio device, silently.

#include <QString>
#include <memory>

namespace platform {
class CResourcePack;
}

namespace billiards {

class INamedSoundPlayer {
public:
    virtual ~INamedSoundPlayer() = default;
    virtual void Play(const platform::CResourcePack& pack, const QString& name) = 0;
};

// Qt Multimedia, straight from the pack's memory.
std::unique_ptr<INamedSoundPlayer> makeQtNamedSoundPlayer();

} // namespace billiards
