#pragma once
// Everything one frame of the desk shows, copied out of the control's state
// when a frame is due. The renderer draws from this value alone and never
// reaches into the control, the engine or the shot worker, so a frame drawn
// while a shot runs sees one consistent step.
//
// Positions are world units (the renderer converts them with the view
// geometry of the table size); marks are window pixels; texts are GBK bytes.

#include "desk/control/IDesk.h"
#include "desk/control/Pixels.h"
#include "desk/model/Balls.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/Vec3.h"
#include "desk/physics/AimGuide.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace desk::control {

struct SceneBall {
    bool shown = false; // in play and visible
    Vec3 position;      // centre, world units
    Rotation rotation{};
    int16_t status = kOnTable;
    // Put at a point by hand (ball in hand): its shadow is pushed less.
    bool placedByHand = false;
};

struct SceneCue {
    bool shown = false;
    Vec3 ballPoint;        // the cue ball's centre the stick points at
    double angle = 0;      // radians: the world direction the cue ball will be driven
    double pullBack = 1.0; // 1 … 6 world units between the tip and the ball centre
};

// From the cue ball to the pointer.
struct SceneAimLine {
    bool shown = false;
    WorldPoint from;
    WorldPoint to;
};

// The path the target ball would take: drawn from the ball's centre towards
// `tip`, 50 units beyond the ball on the side away from the pointer.
struct SceneArrow {
    bool shown = false;
    WorldPoint ball;
    WorldPoint tip;
};

// The aiming guide (desk::solveAimGuide), shown only where the host asked
// for it and the local player aims.
struct SceneAimGuide {
    bool shown = false;
    AimGuide guide;
};

struct ScenePlayer {
    std::string name; // GBK
    int16_t score = 0;
    int16_t chances = 0;
    bool ready = false;
};

struct SceneBanner {
    bool shown = false;
    std::string text; // GBK
};

struct SceneScoreList {
    bool shown = false;
    int rowCount = 0; // 0 … 2
    std::array<CScoreListItem, 2> rows{};
    int ownRow = -1;     // the row of the local side (loc 0), −1 when it cannot be told
    std::string verdict; // GBK: who won, said over the list; empty for no line
};

// The keys of the desk, on a line of their own (F1 shows and hides it).
struct SceneKeyHelp {
    bool shown = false;
    std::string text; // GBK
};

// The shots offered to choose by ear (the L key): one row each.
struct SceneShotChoices {
    bool shown = false;
    std::vector<std::string> rows; // GBK; empty with a row saying there is none
    int selected = 0;
};

struct ScenePocketLight {
    bool shown = false;
    int frame = 0; // 0 … 4
};

struct DeskScene {
    int width = 0; // client size given to InitTable
    int height = 0;

    int16_t status = DeskStatus::BeforeGame;
    bool watching = false;
    bool solo = false; // one person alone: one row in the player panel, no clock
    bool shotRunning = false;
    int turnLoc = -1;     // whose clock runs, −1 none
    int clockSeconds = 0; // seconds counted in the current turn; 0 shows nothing
    int myGroup = kOpenTable;
    int16_t subtype = 1; // display variant of the aim line and arrow
    int32_t deskStyle = 0;

    std::array<SceneBall, kBallCount> balls{};
    SceneCue cue;
    SceneAimLine aimLine;
    SceneArrow arrow;
    SceneAimGuide aimGuide;
    int targetBall = -1;      // ball under the pointer, −1 none
    bool targetLegal = false; // a legal first target for the local player

    int power = 0;       // 0 … 2000
    PixelPoint spinMark; // top-left of the spin mark
    std::array<ScenePlayer, 2> players{};
    SceneBanner banner;
    SceneScoreList scoreList;
    std::array<ScenePocketLight, 6> pocketLights{};
    SceneKeyHelp keyHelp;
    SceneShotChoices shotChoices;
    // The aim line, the target ring and the ball numbers drawn to stand out.
    bool highContrast = false;
    // The desk takes the keyboard: a frame round the table shows it.
    bool keyFocus = false;

    QImage background; // the host's picture behind the table, null for none
};

} // namespace desk::control
