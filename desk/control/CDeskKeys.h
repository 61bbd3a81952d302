#pragma once
// The local player's keyboard: the aim turned by fine or coarse steps or to
// the next object ball, the power and the cue tip set by steps, the strike,
// the cue ball in hand moved and placed, the start button, the help line,
// and the list of shots to choose by ear. Everything goes through the steps
// the pointer takes (CDeskInput), so a shot made from the keys is reported
// and sent exactly as the same shot made with the pointer.

#include "desk/control/DeskState.h"
#include "desk/model/ShotChoices.h"

#include <Qt>
#include <vector>

namespace desk::control {

class CDeskInput;
class CDeskView;

class CDeskKeys {
public:
    CDeskKeys(DeskState& desk, CDeskView& view, CDeskInput& input);

    // A key pressed over the desk (Qt key code); false for a key the desk
    // has no use for, which goes on to the window.
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    // The shots the list would offer now, for the balls as they stand.
    std::vector<ShotChoice> ShotChoices() const;

private:
    bool ChoiceListKey(int key, bool autoRepeat);
    void Turn(int direction, Qt::KeyboardModifiers modifiers);
    void StepTip(int dx, int dy);
    void CarryBall(int dx, int dy, bool fine);
    void PlaceBall();
    PixelPoint BallInHandPixel() const;
    void OpenChoices();
    void CloseChoices();
    bool LocalPlayerAims() const;

    DeskState& m_desk;
    CDeskView& m_view;
    CDeskInput& m_input;
    std::vector<ShotChoice> m_choices; // the list shown, in its order
};

} // namespace desk::control
