/*
 * A function-local static: the outputs are queried on the first call only.
 */
#include "platform/audio/AudioOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace platform::audio {

bool OutputPresent() {
    static const bool present = !QMediaDevices::audioOutputs().isEmpty();
    return present;
}

} // namespace platform::audio
