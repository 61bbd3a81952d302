#pragma once
// The services a desk control works with, which whoever hosts it may replace
// before InitTable: the renderer, the sound effects and the clock that paces
// shots. The plugin gives every control its real services; tests and tools
// reach a control made by the registry with
//
//   desk::control::IDeskSite* site = qobject_cast<desk::control::IDeskSite*>(widget);
//
// The program itself does not need this header.

#include "desk/control/IDeskRenderer.h"
#include "desk/model/ShotChoices.h"
#include "desk/physics/ShotRunner.h"
#include "desk/sound/ISoundEffects.h"

#include <QtPlugin>
#include <memory>
#include <string>
#include <vector>

namespace desk::control {

class IDeskSite {
public:
    virtual ~IDeskSite() = default;

    // Used by the next InitTable.
    virtual void SetRendererFactory(DeskRendererFactory factory) = 0;
    // Takes effect at once; InitTable loads the effects.
    virtual void SetSoundEffects(std::shared_ptr<sound::ISoundEffects> sounds) = 0;
    // Time and pauses of the shot worker's pacing; used from the next shot on.
    // Called on the worker thread.
    virtual void SetShotClock(std::shared_ptr<IShotClock> clock) = 0;

    // Whether each turn runs against the clock, with the hurry sound and the
    // time-out (the default). A table where one person practises alone has
    // no clock: no time is shown and nothing times out. Used from the next
    // turn on.
    virtual void SetTimedTurns(bool timed) = 0;
    // One person alone at the table (off by default): the player panel shows
    // the own row only, without the clock column, and the prompts count no
    // chances, since nobody else takes a turn. Takes effect at once.
    virtual void SetSolo(bool solo) = 0;
    // A message in the banner over the table (GBK), shown at once and for as
    // long as the desk's own prompts are.
    virtual void ShowPrompt(std::string text) = 0;
    // The aiming guide while the local player aims: the ghost ball at the
    // first contact, the aim line stopping there and the short paths of the
    // two balls after it. Off by default, since it is an aid for practice;
    // a game against other people leaves it off. Takes effect at once.
    virtual void SetAimingGuide(bool shown) = 0;
    // High contrast: the aim line, the target ring and the ball numbers drawn
    // to stand out, the numbers larger. Off by default, and off the frames
    // are drawn exactly as without the setting. Takes effect at once.
    virtual void SetHighContrast(bool on) = 0;

    // The scene as the next frame would show it.
    virtual DeskScene CurrentScene() const = 0;
    // Whether a shot is being simulated (worker or synchronous run).
    virtual bool IsShotRunning() const = 0;
    // The shots the local player could choose by ear now (the L key's list):
    // object balls he may aim at with a clear line from the cue ball and on
    // into a pocket; desk::shotChoiceText says each in words.
    virtual std::vector<ShotChoice> ShotChoices() const = 0;
};

} // namespace desk::control

#define BEXLO_IDESKSITE_IID "org.vorlan.Bexlo.IDeskSite/1.3"
Q_DECLARE_INTERFACE(desk::control::IDeskSite, BEXLO_IDESKSITE_IID)
