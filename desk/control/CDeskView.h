#pragma once
// What the desk shows: the cue, the aim aids, the banner and the pocket
// lights as the other jobs set them, the scene a frame is drawn from and the
// frames themselves, handed to the renderer.

#include "desk/control/DeskScene.h"
#include "desk/control/DeskState.h"

#include <string>

namespace platform {
class CWindowTimers;
}

namespace desk::control {

class CDeskView {
public:
    static constexpr int kBannerTimer = 120;
    static constexpr int kBannerMs = 5000;
    static constexpr int kPocketLightTimer = 210; // + pocket 0 … 5
    static constexpr int kPocketLightMs = 80;
    static constexpr int kPocketLightFrames = 5;

    CDeskView(DeskState& desk, platform::CWindowTimers& timers);

    // One frame of the scene as it stands, when there is a renderer.
    void Render();
    DeskScene CurrentScene() const;
    // The banner's and the pocket lights' timers; the caller draws the frame.
    void OnTimer(int id);

    void StartPocketLight(int pocket);
    void ShowAimAidsFor(int loc);
    void HideAimAids();
    void ReplaceCue();
    void ResetSpin();
    // The banner for its few seconds; the caller draws the frame.
    void SetBanner(std::string text);

private:
    // The guide for the balls as they stand, when it is on and the local
    // player aims.
    SceneAimGuide AimGuideFor(const BallSnapshot& balls) const;

    DeskState& m_desk;
    platform::CWindowTimers& m_timers;
};

} // namespace desk::control
