// The local player's keyboard, turned into the pointer's steps.
#include "desk/control/CDeskKeys.h"

#include "desk/control/CDeskInput.h"
#include "desk/control/CDeskView.h"
#include "desk/control/Prompts.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cmath>

namespace desk::control {

namespace {

// Space, Return and keypad Enter all act as the strike key.
bool isStrikeKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CDeskKeys::CDeskKeys(DeskState& desk, CDeskView& view, CDeskInput& input)
    : m_desk(desk), m_view(view), m_input(input) {}

bool CDeskKeys::LocalPlayerAims() const {
    return m_input.TakesMouse() && m_desk.m_turnClock.TurnLoc() == 0 && IsAiming(m_desk.m_nStatus);
}

bool CDeskKeys::KeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // F1 works in every state; a held key is consumed without toggling the help back and forth.
    if (key == Qt::Key_F1) {
        if (autoRepeat)
            return true;
        m_desk.m_keyHelp.shown = !m_desk.m_keyHelp.shown;
        m_desk.m_keyHelp.text = prompts::keyHelp();
        m_view.Render();
        return true;
    }
    // An open choice list closes once the local player can no longer aim; otherwise it sees the
    // key first, and keys it leaves pass on to the handling below.
    if (m_desk.m_shotChoices.shown) {
        if (!LocalPlayerAims())
            CloseChoices();
        else if (ChoiceListKey(key, autoRepeat))
            return true;
    }
    // False tells the caller the key was not used.
    if (!m_input.TakesMouse())
        return false;

    // WASD moves the spin mark whenever input is taken, before the game or with ball in hand too.
    switch (key) {
    case Qt::Key_W:
        StepTip(0, -1);
        return true;
    case Qt::Key_S:
        StepTip(0, 1);
        return true;
    case Qt::Key_A:
        StepTip(-1, 0);
        return true;
    case Qt::Key_D:
        StepTip(1, 0);
        return true;
    default:
        break;
    }

    if (m_desk.m_nStatus == DeskStatus::BeforeGame) {
        // The start button shows for a player not yet marked ready.
        if (!isStrikeKey(key) || autoRepeat || m_desk.m_players.Entry(0).m_nReady != 0)
            return false;
        m_input.AgreeToStart();
        return true;
    }
    if (m_desk.m_turnClock.TurnLoc() != 0)
        return false;

    // Shift means single-pixel steps when carrying the ball, but the coarse step when turning.
    const bool fine = (modifiers & Qt::ShiftModifier) != 0;
    if (m_desk.m_nStatus == DeskStatus::BallInHand) {
        switch (key) {
        case Qt::Key_Left:
            CarryBall(-1, 0, fine);
            return true;
        case Qt::Key_Right:
            CarryBall(1, 0, fine);
            return true;
        case Qt::Key_Up:
            CarryBall(0, -1, fine);
            return true;
        case Qt::Key_Down:
            CarryBall(0, 1, fine);
            return true;
        default:
            if (!isStrikeKey(key))
                return false;
            // A held strike key places or strikes only once, on its first press.
            if (!autoRepeat)
                PlaceBall();
            return true;
        }
    }
    if (!IsAiming(m_desk.m_nStatus))
        return false;

    switch (key) {
    case Qt::Key_Left:
        Turn(-1, modifiers);
        return true;
    case Qt::Key_Right:
        Turn(1, modifiers);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up raises and Down lowers the power by one key step.
        powerKey(m_desk.m_power, key == Qt::Key_Up ? 1 : -1);
        m_view.Render();
        return true;
    case Qt::Key_L:
        OpenChoices();
        return true;
    default:
        if (!isStrikeKey(key))
            return false;
        if (!autoRepeat)
            m_input.StrikeAsSet();
        return true;
    }
}

void CDeskKeys::Turn(int direction, Qt::KeyboardModifiers modifiers) {
    const double from = m_input.AimAngle();
    // With Ctrl the cue jumps to the next object-ball line in the given direction; if nextAngle
    // finds none the aim stays.
    if ((modifiers & Qt::ControlModifier) != 0) {
        // The centre lines of the object balls on the table, as pointer angles.
        const BallSnapshot balls = m_desk.CurrentBalls();
        const Vec3 cue = balls[kCueBall].position;
        std::vector<double> lines;
        for (int i = 0; i < kObjectBallCount; ++i) {
            const BallView& b = balls[static_cast<std::size_t>(i)];
            // Only balls in play and on the table count; each angle is worked out in world space
            // from the cue ball, then turned into a pointer angle.
            if (b.inPlay && b.status == kOnTable)
                lines.push_back(
                    pointerAngleOfWorld(std::atan2(b.position.y - cue.y, b.position.x - cue.x)));
        }
        if (const std::optional<double> next = nextAngle(from, lines, direction))
            m_input.AimAlong(*next);
        return;
    }
    // Without Ctrl the turn goes through AimAlong, so the events match a pointer turn.
    const double step = (modifiers & Qt::ShiftModifier) != 0 ? kCoarseTurn : kFineTurn;
    m_input.AimAlong(turnedAngle(from, direction * step));
}

void CDeskKeys::StepTip(int dx, int dy) {
    // The step starts from the mark's current pixel; the tip offset follows the new height.
    const PixelPoint to =
        m_desk.m_regions.SpinKeyStep(CInputRegions::SpinPointOf(m_desk.m_spinMark), dx, dy);
    m_desk.m_nTip = m_desk.m_regions.TipOffsetAt(to.y);
    m_desk.m_spinMark = CInputRegions::SpinMarkAt(to.x, to.y);
    m_view.Render();
}

// Where the ball in hand stands now.
PixelPoint CDeskKeys::BallInHandPixel() const {
    const Vec3 cue = m_desk.CueBallPosition();
    const ScreenPoint s = m_desk.m_engine->View().WorldToScreen(cue.x, cue.y);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

void CDeskKeys::CarryBall(int dx, int dy, bool fine) {
    if (!m_desk.m_engine)
        return;
    // Until the ball has been shown by hand, any arrow only shows it at the first legal pixel
    // found; if there is none, nothing happens.
    if (!m_desk.m_bCueBallShown || !m_desk.m_bCueBallByHand) {
        // The first key shows the ball as near the middle of its area as it
        // may lie, whichever arrow it was.
        const std::optional<PixelPoint> first = m_desk.m_regions.FirstPlacementPixel(
            [this](PixelPoint p) { return m_input.IsLegalPlacement(p.x, p.y); });
        if (first)
            m_input.CarryBallInHand(first->x, first->y);
        return;
    }
    // A step is a ball's radius on the screen, or a pixel with Shift.
    const CViewGeometry& view = m_desk.m_engine->View();
    const ScreenPoint origin = view.WorldToScreen(0, 0);
    const ScreenPoint radius = view.WorldToScreen(kBallRadius, -kBallRadius);
    // A step is one ball radius projected minus the origin projected; 7.6 pixels rounds to 8, and
    // max keeps it at least 1 even if the difference is below one or negative.
    const int sx = fine ? 1 : std::max(1, static_cast<int>(std::lround(radius.x - origin.x)));
    const int sy = fine ? 1 : std::max(1, static_cast<int>(std::lround(radius.y - origin.y)));
    const PixelPoint from = BallInHandPixel();
    // CarryBallInHand refuses an illegal target, so a step into a ball or out of the area leaves
    // the ball where it was.
    m_input.CarryBallInHand(from.x + dx * sx, from.y + dy * sy);
}

void CDeskKeys::PlaceBall() {
    // Nothing is placed until the ball has been shown by hand.
    if (!m_desk.m_bCueBallShown || !m_desk.m_bCueBallByHand)
        return;
    const PixelPoint at = BallInHandPixel();
    m_input.PlaceBallInHand(at.x, at.y);
}

// ---- shots chosen by ear -------------------------------------------------------------

std::vector<ShotChoice> CDeskKeys::ShotChoices() const {
    if (!m_desk.m_engine)
        return {};
    const BallSnapshot balls = m_desk.CurrentBalls();
    ChoiceTable table;
    table.cueBall = {balls[kCueBall].position.x, balls[kCueBall].position.y};
    for (int i = 0; i < kObjectBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        table.balls[k] = {balls[k].position.x, balls[k].position.y};
        // Balls out of play get kPocketedEarlier whatever their own status.
        table.statuses[k] = balls[k].inPlay ? balls[k].status : kPocketedEarlier;
    }
    return shotChoices(table, m_desk.m_nMyGroup, m_desk.m_engine->Layout());
}

void CDeskKeys::OpenChoices() {
    // m_choices and the list rows run in parallel, so a row's index picks its choice.
    m_choices = ShotChoices();
    SceneShotChoices& list = m_desk.m_shotChoices;
    list = {};
    list.shown = true;
    for (const ShotChoice& c : m_choices)
        list.rows.push_back(platform::gbk::fromUtf8(shotChoiceText(c)));
    if (list.rows.empty())
        list.rows.push_back(prompts::noShotChoices());
    m_view.Render();
}

void CDeskKeys::CloseChoices() {
    m_choices.clear();
    m_desk.m_shotChoices = {};
    m_view.Render();
}

bool CDeskKeys::ChoiceListKey(int key, bool autoRepeat) {
    SceneShotChoices& list = m_desk.m_shotChoices;
    const int count = static_cast<int>(m_choices.size());
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Selection clamps at both ends: with three choices and row 2 selected, Down keeps 2.
        if (count > 0)
            list.selected = std::clamp(list.selected + (key == Qt::Key_Up ? -1 : 1), 0, count - 1);
        m_view.Render();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_L:
        CloseChoices();
        return true;
    default:
        break;
    }
    if (!isStrikeKey(key))
        return false;
    // A held strike key is consumed without choosing.
    if (autoRepeat)
        return true;
    // Choosing only aims: power, tip and the strike stay the player's.
    if (list.selected >= 0 && list.selected < count) {
        const ShotChoice chosen = m_choices[static_cast<std::size_t>(list.selected)];
        // The list is closed before aiming, so the render inside AimAlong already shows it gone.
        m_choices.clear();
        m_desk.m_shotChoices = {};
        m_input.AimAlong(pointerAngleOfWorld(chosen.angle));
        return true;
    }
    // A selection outside the choices just closes the list.
    CloseChoices();
    return true;
}

} // namespace desk::control
