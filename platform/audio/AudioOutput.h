#pragma once
// Whether the machine can sound at all. Without any audio output Qt's sound
// effects complain on the console for every sound they are given, and
// nothing would be heard anyway: the callers then stay silent themselves.
// Asked once per process: a sound server that comes later is not looked for.

namespace platform::audio {

bool OutputPresent();

} // namespace platform::audio
