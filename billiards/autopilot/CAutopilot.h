#pragma once
// The autopilot of the local seat: when the desk waits for the local player
// (the start button, the break, a shot, the cue ball in hand), it agrees to
// start or chooses the shot with the brain the bot plays with, and plays it
// through the desk's own input, with the pointer events a person's mouse
// would send. So the desk, the table and the server see exactly what they
// see from a person.
//
//   autopilot::CAutopilot::attachIfEnabled(deskWidget, *desk, 0);
//
// It looks at the desk every poll (the scene it would draw), thinks on a
// thread of its own and then moves, clicks and waits between the steps as a
// person would. A modal message box (a network fault) is read and closed
// first, as a person must before the desk takes his clicks again. It lives
// as a child of the desk widget.

#include "billiards/autopilot/AutopilotSettings.h"
#include "billiards/autopilot/DeskGestures.h"
#include "billiards/autopilot/KeyGestures.h"
#include "desk/control/IDesk.h"
#include "game/brain/CShotBrain.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;
class QWidget;

namespace desk::control {
class IDeskSite;
struct DeskScene;
} // namespace desk::control

namespace autopilot {

// What the autopilot decided for one turn, before its first event goes out.
struct PlannedTurn {
    int16_t status = 0;                   // the desk status it plays in
    brain::ShotChoice choice;             // what the brain chose
    std::optional<StrikeGestures> strike; // when it strikes: the clicks and what they send
    std::optional<PixelPoint> placement;  // when it places the cue ball: where it clicks
    // Played from the keyboard: the keys of the strike and what they send,
    // or the keys that carry the cue ball in hand and place it.
    std::optional<KeyStrike> keyStrike;
    std::optional<std::vector<KeyPress>> placementKeys;
    int64_t thinkingUs = 0; // the brain's own time
};

class CAutopilot final : public QObject {
    Q_OBJECT
public:
    // `loc` is the desk's location of the local player (the desk takes input
    // only for its own location, 0).
    CAutopilot(QWidget* deskWidget, desk::IDesk& desk, int16_t loc,
               const AutopilotSettings& settings = {});
    ~CAutopilot() override;

    // With BILLIARDS_AUTOPILOT=1, an autopilot owned by the desk widget;
    // otherwise (or for a widget that is no desk) nothing.
    static CAutopilot* AttachIfEnabled(QWidget* deskWidget, desk::IDesk& desk, int16_t loc);

    // Seen by tests and the log: called as each turn's plan is made.
    std::function<void(const PlannedTurn&)> onPlanned;

    // Turns played, and the time from the turn to its last event, summed.
    int TurnsPlayed() const { return m_nTurns; }
    int64_t TurnTimeMs() const { return m_nTurnMs; }

private:
    struct Thought {
        brain::ShotChoice choice;
        int64_t us = 0;
    };
    struct Step {
        enum class Kind { Move, Click, Key } kind;
        PixelPoint at;
        KeyPress key = {}; // Kind::Key
    };

    void Poll();
    bool IsMyTurn(const desk::control::DeskScene& scene) const;
    void Think(const desk::control::DeskScene& scene);
    void AgreeToStart(const desk::control::DeskScene& scene);
    void Planned(const Thought& thought);
    void AddMoves(PixelPoint to);
    void NextStep();
    void Send(int type, PixelPoint at, bool pressed);
    void SendKey(KeyPress key);
    // The keys of the turn (keys mode): false when there are none to press.
    bool PlanKeys(PlannedTurn& plan, const desk::control::DeskScene& scene, int width, int height);
    void Abandon();
    void AnswerBox(QMessageBox* box);

    QWidget* m_pWidget; // the parent
    desk::IDesk& m_desk;
    desk::control::IDeskSite* m_pSite;
    int16_t m_nLoc;
    AutopilotSettings m_settings;
    std::unique_ptr<brain::CShotBrain> m_brain;
    QTimer m_poll;
    QTimer m_stepTimer;

    // The turn in hand: its status and the cue ball's place when it was seen.
    std::optional<int16_t> m_turnStatus;
    desk::WorldPoint m_turnCue;
    QElapsedTimer m_sinceTurn;
    std::vector<Step> m_steps;
    std::size_t m_nNextStep = 0;
    PixelPoint m_pointer{0, 0};
    QPointer<QMessageBox> m_pBox; // the modal box being read, since m_sinceBox
    QElapsedTimer m_sinceBox;
    QElapsedTimer m_sinceStartClick; // valid while the start button stays up after a click
    int m_nTurns = 0;
    int64_t m_nTurnMs = 0;
    std::future<Thought> m_choice; // last: waited for first on destruction
};

} // namespace autopilot
