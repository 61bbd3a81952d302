#pragma once
// What the desk control knows, shared by its jobs: the services it works
// with, the table (the simulation core's engine) and the shot being
// stepped, the host's settings, the game as the host reported it, what is
// shown and the input state more than one job reads. Each job of the control
// (frames, turn clock, shot, pointer input, the course of play) reads this
// and changes the parts that are its business; state only one job uses
// stays with that job.
//
// Everything here belongs to the UI thread; while a shot is stepped the
// engine belongs to the worker, and the balls are read from its copy.

#include "desk/control/Aiming.h"
#include "desk/control/CCueStroke.h"
#include "desk/control/CInputRegions.h"
#include "desk/control/CShotWorker.h"
#include "desk/control/CTurnClock.h"
#include "desk/control/IDesk.h"
#include "desk/control/IDeskRenderer.h"
#include "desk/media/CMediaDirectory.h"
#include "desk/model/CPlayers.h"
#include "desk/physics/CPhysicsParams.h"
#include "desk/sound/ISoundEffects.h"

#include <QImage>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace desk::control {

struct DeskState {
    bool Ready() const { return m_engine != nullptr; }
    BallSnapshot CurrentBalls() const;
    Vec3 CueBallPosition() const;
    BallCentres ObjectBallCentres() const;
    std::string NameOf(int loc) const;
    // "Play on": with the chances the turn brings, unless the player is alone.
    std::string PlayPrompt(int loc, int chances) const;
    void PlaySound(sound::Effect effect);

    // Services
    DeskRendererFactory m_rendererFactory;
    std::shared_ptr<sound::ISoundEffects> m_sounds;
    std::shared_ptr<IShotClock> m_clock;
    std::unique_ptr<IDeskRenderer> m_renderer;

    // Table and shot
    std::unique_ptr<CShotEngine> m_engine; // exists from InitTable on
    CShotWorker m_worker;
    bool m_bShotRunning = false;
    std::optional<int> m_pendingGroup; // SetMyColor during a shot, applied at its end
    CPhysicsParams m_params;
    media::CMediaDirectory m_resourceDir;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CInputRegions m_regions;

    // Host settings
    uint32_t m_nBackColor = 0;
    int32_t m_nDeskStyle = 0;
    int16_t m_nSubtype = 1;
    bool m_bWatching = false;
    int m_nPace = 1; // how much faster than real time shots are shown
    QImage m_background;
    bool m_bSolo = false;
    bool m_bAimGuide = false;
    bool m_bHighContrast = false;

    // Game state
    int16_t m_nStatus = DeskStatus::BeforeGame;
    CPlayers m_players;
    CTurnClock m_turnClock;
    int m_nMyGroup = kOpenTable;

    // Shown state
    bool m_bCueBallShown = false; // the cue ball of the rack is drawn
    bool m_bCueBallByHand = false;
    SceneCue m_cue;
    CCueStroke m_stroke;   // the stick moving into the ball just after a strike
    int32_t m_nCueArc = 0; // the cue angle as the interface carries it
    SceneAimLine m_aimLine;
    SceneArrow m_arrow;
    int m_nTargetBall = -1;
    SceneBanner m_banner;
    SceneScoreList m_scoreList;
    std::array<ScenePocketLight, 6> m_pocketLights{};
    PixelPoint m_spinMark;
    bool m_bKeyFocus = false;
    SceneKeyHelp m_keyHelp;
    SceneShotChoices m_shotChoices;

    // Local input
    PowerState m_power;
    int32_t m_nTip = 0; // cue-tip offset × 1 000 000
};

} // namespace desk::control
