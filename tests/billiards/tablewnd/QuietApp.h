#pragma once
// The application of the table window's tests: a screen 1280 wide, as the
// hall's test machines have, and no sound.

#include "billiards/app/CPlaytableApp.h"

#include <memory>

namespace billiards::tablewnd::testing {

struct CSilentPlayer : INamedSoundPlayer {
    void Play(const platform::CResourcePack&, const QString&) override {}
};

inline CPlaytableApp::Environment quietEnvironment() {
    CPlaytableApp::Environment env;
    env.screenWidth = [] { return 1280; };
    env.soundPlayer = std::make_unique<CSilentPlayer>();
    return env;
}

} // namespace billiards::tablewnd::testing
