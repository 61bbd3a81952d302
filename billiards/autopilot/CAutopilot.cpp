#include "billiards/autopilot/CAutopilot.h"

#include "desk/control/Aiming.h"
#include "desk/control/DeskScene.h"
#include "desk/control/IDeskSite.h"
#include "desk/model/SphereRecords.h"
#include "desk/records/DeskStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace autopilot {

namespace {

using desk::control::DeskScene;

bool IsPlayStatus(int16_t status) {
    return desk::IsAiming(status) || status == desk::DeskStatus::BallInHand;
}

desk::WorldPoint CueOf(const DeskScene& scene) {
    const desk::Vec3& p = scene.balls[desk::kCueBall].position;
    return {p.x, p.y};
}

// The position as the desk shows it: the balls where they are drawn.
brain::ShotRequest RequestFor(const DeskScene& scene, int16_t loc) {
    desk::SphereRecords records{};
    for (int i = 0; i < desk::kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const desk::control::SceneBall& b = scene.balls[k];
        records[k] = desk::makeSphereRecord(i, b.position.x, b.position.y, b.status, b.rotation);
    }
    brain::ShotRequest r;
    r.isBreak = scene.status == desk::DeskStatus::BreakAiming;
    r.ballInHand = scene.status == desk::DeskStatus::BallInHand;
    r.position = r.isBreak ? referee::CTablePosition::Rack(records)
                           : referee::CTablePosition::AfterShot(records);
    r.myGroup = r.isBreak ? desk::kOpenTable : scene.myGroup;
    const int chances = scene.players[static_cast<std::size_t>(loc & 1)].chances;
    r.chances = std::max(1, chances);
    return r;
}

} // namespace

CAutopilot::CAutopilot(QWidget* deskWidget, desk::IDesk& desk, int16_t loc,
                       const AutopilotSettings& settings)
    : QObject(deskWidget), m_pWidget(deskWidget), m_desk(desk),
      m_pSite(qobject_cast<desk::control::IDeskSite*>(deskWidget)), m_nLoc(loc),
      m_settings(settings), m_brain(std::make_unique<brain::CShotBrain>(brain::BrainSettings{
                                settings.level, settings.seed, brain::kDefaultSimulationBudget})) {
    m_poll.setInterval(std::max(1, settings.pollMs));
    connect(&m_poll, &QTimer::timeout, this, &CAutopilot::Poll);
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &CAutopilot::NextStep);
    if (m_pSite)
        m_poll.start();
}

CAutopilot::~CAutopilot() = default;

CAutopilot* CAutopilot::AttachIfEnabled(QWidget* deskWidget, desk::IDesk& desk, int16_t loc) {
    const std::optional<AutopilotSettings> settings = autopilotSettingsFromEnvironment();
    if (!settings || !deskWidget)
        return nullptr;
    if (!qobject_cast<desk::control::IDeskSite*>(deskWidget)) {
        std::fputs("autopilot: the desk shows nothing to play from; left off\n", stderr);
        return nullptr;
    }
    // Owned by the desk widget: it goes with the desk.
    return new CAutopilot(deskWidget, desk, loc, *settings);
}

bool CAutopilot::IsMyTurn(const DeskScene& scene) const {
    if (scene.watching || scene.shotRunning)
        return false;
    // The start button is the local player's whoever's turn it was.
    if (scene.status == desk::DeskStatus::BeforeGame)
        return !scene.players[static_cast<std::size_t>(m_nLoc & 1)].ready;
    return scene.turnLoc == m_nLoc && IsPlayStatus(scene.status);
}

void CAutopilot::Poll() {
    // A modal box keeps a person's hands off the desk until he has read and
    // closed it; the box of a network fault holds the reconnect back until
    // then.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        Abandon();
        AnswerBox(qobject_cast<QMessageBox*>(modal));
        return;
    }
    m_pBox = nullptr;
    const DeskScene scene = m_pSite->CurrentScene();
    if (scene.status != desk::DeskStatus::BeforeGame)
        m_sinceStartClick.invalidate();
    const bool mine = IsMyTurn(scene);
    // A table rebuilt under the same status (a recovery) is a new turn; the
    // cue ball in hand moves with the autopilot's own pointer.
    const desk::WorldPoint cue = CueOf(scene);
    const bool moved = m_turnStatus && desk::IsAiming(scene.status) &&
                       (cue.x != m_turnCue.x || cue.y != m_turnCue.y);
    if (!mine || moved || (m_turnStatus && *m_turnStatus != scene.status)) {
        Abandon();
        if (!mine)
            return;
    }
    if (m_choice.valid()) {
        if (m_choice.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            Planned(m_choice.get());
        return;
    }
    if (m_turnStatus)
        return;
    if (scene.status == desk::DeskStatus::BeforeGame)
        AgreeToStart(scene);
    else
        Think(scene);
}

// A click on the start button each time it is shown: the desk answers
// AgreeStart and the host marks the player ready once the server has it.
// Until then the button stays up, and a person clicks again after a while:
// a click before the other player sat down, or one lost with a broken
// connection, never reaches the server.
void CAutopilot::AgreeToStart(const DeskScene& scene) {
    if (m_sinceStartClick.isValid() && m_sinceStartClick.elapsed() < m_settings.startRetryMs)
        return;
    m_sinceStartClick.start();
    m_turnStatus = scene.status;
    m_sinceTurn.start();
    int16_t width = 0;
    int16_t height = 0;
    m_desk.GetTableSize(&width, &height);
    const desk::control::PixelRect button =
        desk::control::CInputRegions(width, height).StartButton();
    const PixelPoint centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    m_steps.clear();
    m_nNextStep = 0;
    if (m_settings.keys) {
        m_steps.push_back({Step::Kind::Key, centre, {Qt::Key_Return, false}});
    } else {
        AddMoves(centre);
        m_steps.push_back({Step::Kind::Click, centre});
    }
    m_stepTimer.start(std::max(0, m_settings.thinkMs));
}

void CAutopilot::Think(const DeskScene& scene) {
    m_turnStatus = scene.status;
    m_turnCue = CueOf(scene);
    m_sinceTurn.start();
    brain::CShotBrain* brainOf = m_brain.get();
    m_choice = std::async(std::launch::async, [brainOf, request = RequestFor(scene, m_nLoc)] {
        QElapsedTimer clock;
        clock.start();
        Thought t{brainOf->Choose(request), 0};
        t.us = clock.nsecsElapsed() / 1000;
        return t;
    });
}

void CAutopilot::Planned(const Thought& thought) {
    const brain::ShotChoice& choice = thought.choice;
    if (!m_turnStatus || m_nNextStep < m_steps.size())
        return;
    const DeskScene scene = m_pSite->CurrentScene();
    PlannedTurn plan;
    plan.status = *m_turnStatus;
    plan.choice = choice;
    plan.thinkingUs = thought.us;
    int16_t width = 0;
    int16_t height = 0;
    m_desk.GetTableSize(&width, &height);

    m_steps.clear();
    m_nNextStep = 0;
    if (m_settings.keys) {
        PlanKeys(plan, scene, width, height);
    } else if (plan.status == desk::DeskStatus::BallInHand) {
        if (!choice.placement)
            return;
        desk::BallCentres objectBalls{};
        for (int i = 0; i < desk::kObjectBallCount; ++i) {
            const desk::Vec3& p = scene.balls[static_cast<std::size_t>(i)].position;
            objectBalls[static_cast<std::size_t>(i)] = {p.x, p.y};
        }
        const desk::WorldPoint spot{choice.placement->x / 1e6, choice.placement->y / 1e6};
        plan.placement = placementPixelFor(width, height, objectBalls, spot);
        if (plan.placement) {
            AddMoves(*plan.placement);
            m_steps.push_back({Step::Kind::Click, *plan.placement});
        }
    } else {
        plan.strike = strikeGesturesFor(width, height, m_turnCue, choice.strike);
        m_steps.push_back({Step::Kind::Move, plan.strike->spin});
        m_steps.push_back({Step::Kind::Click, plan.strike->spin});
        m_steps.push_back({Step::Kind::Move, plan.strike->powerBar});
        m_steps.push_back({Step::Kind::Click, plan.strike->powerBar});
        AddMoves(plan.strike->aim);
        m_steps.push_back({Step::Kind::Click, plan.strike->aim});
    }
    if (m_settings.log)
        std::fprintf(stderr, "autopilot: status %d, thought %lld ms (%d simulations)%s\n",
                     int(plan.status), static_cast<long long>(plan.thinkingUs / 1000),
                     choice.simulations, m_steps.empty() ? ", nothing to do" : "");
    if (onPlanned)
        onPlanned(plan);
    if (m_steps.empty())
        return;
    const int64_t wait = std::max<int64_t>(0, m_settings.thinkMs - m_sinceTurn.elapsed());
    m_stepTimer.start(static_cast<int>(wait));
}

bool CAutopilot::PlanKeys(PlannedTurn& plan, const DeskScene& scene, int width, int height) {
    const brain::ShotChoice& choice = plan.choice;
    const auto press = [this](const std::vector<KeyPress>& keys) {
        for (const KeyPress& k : keys)
            m_steps.push_back({Step::Kind::Key, m_pointer, k});
    };
    if (plan.status != desk::DeskStatus::BallInHand) {
        KeyDesk now;
        now.aimAngle = desk::control::pointerAngleOfWorld(scene.cue.angle);
        now.power = scene.power;
        now.spinMark = scene.spinMark;
        plan.keyStrike = strikeKeysFor(width, height, now, choice.strike);
        press(plan.keyStrike->keys);
        return true;
    }
    if (!choice.placement)
        return false;
    desk::BallCentres objectBalls{};
    for (int i = 0; i < desk::kObjectBallCount; ++i) {
        const desk::Vec3& p = scene.balls[static_cast<std::size_t>(i)].position;
        objectBalls[static_cast<std::size_t>(i)] = {p.x, p.y};
    }
    const desk::WorldPoint spot{choice.placement->x / 1e6, choice.placement->y / 1e6};
    const std::optional<PixelPoint> target = placementPixelFor(width, height, objectBalls, spot);
    if (!target)
        return false;
    std::optional<PixelPoint> ballAt;
    const desk::control::SceneBall& cue = scene.balls[desk::kCueBall];
    if (cue.shown && cue.placedByHand) {
        const desk::ScreenPoint s =
            desk::CViewGeometry(width, height).WorldToScreen(cue.position.x, cue.position.y);
        ballAt = PixelPoint{int(std::lround(s.x)), int(std::lround(s.y))};
    }
    plan.placementKeys = placementKeysFor(width, height, objectBalls, ballAt, *target);
    if (!plan.placementKeys)
        return false;
    press(*plan.placementKeys);
    return true;
}

// A message box is closed with its default button once it has been up for
// a moment; other modal dialogs (leaving the table) are a person's own.
void CAutopilot::AnswerBox(QMessageBox* box) {
    if (!box)
        return;
    if (box != m_pBox) {
        m_pBox = box;
        m_sinceBox.start();
        return;
    }
    if (m_sinceBox.elapsed() < m_settings.thinkMs)
        return;
    QAbstractButton* button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (m_settings.log)
        std::fprintf(stderr, "autopilot: closed the box \"%s\"\n", qPrintable(box->text()));
    m_pBox = nullptr;
    if (button)
        button->click();
    else
        box->reject();
}

// A hand moves in a few strides, not in one jump.
void CAutopilot::AddMoves(PixelPoint to) {
    const int n = std::max(1, m_settings.moveSteps);
    const PixelPoint from = m_steps.empty() ? m_pointer : m_steps.back().at;
    for (int i = 1; i <= n; ++i)
        m_steps.push_back({Step::Kind::Move,
                           {from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n}});
}

void CAutopilot::NextStep() {
    const DeskScene scene = m_pSite->CurrentScene();
    if (!m_turnStatus || !IsMyTurn(scene) || scene.status != *m_turnStatus ||
        m_nNextStep >= m_steps.size()) {
        Abandon();
        return;
    }
    const Step step = m_steps[m_nNextStep++];
    // Sending an event may end in anything the desk's host does (even the
    // desk's end): nothing of this object is touched after the last one.
    const bool last = m_nNextStep == m_steps.size();
    if (last && *m_turnStatus != desk::DeskStatus::BeforeGame) {
        ++m_nTurns;
        m_nTurnMs += m_sinceTurn.elapsed();
        if (m_settings.log)
            std::fprintf(stderr, "autopilot: played in %lld ms\n",
                         static_cast<long long>(m_sinceTurn.elapsed()));
    }
    if (last) {
        // A click the desk takes moves its status on at once; one it does
        // not take leaves the turn to be thought over at the next poll.
        m_steps.clear();
        m_nNextStep = 0;
        m_turnStatus.reset();
    } else {
        const bool key = m_steps[m_nNextStep].kind == Step::Kind::Key;
        m_stepTimer.start(std::max(0, key ? m_settings.keyStepMs : m_settings.stepMs));
    }
    if (step.kind == Step::Kind::Key) {
        SendKey(step.key);
    } else if (step.kind == Step::Kind::Move) {
        Send(QEvent::MouseMove, step.at, false);
    } else {
        // Pressed and let go at once: the power stays what the bar was set
        // to, since holding the button would swing it.
        const QPointer<CAutopilot> alive(this);
        Send(QEvent::MouseButtonPress, step.at, true);
        if (alive)
            Send(QEvent::MouseButtonRelease, step.at, false);
    }
}

void CAutopilot::Send(int type, PixelPoint at, bool pressed) {
    m_pointer = at;
    const QPointF local(at.x, at.y);
    const auto eventType = static_cast<QEvent::Type>(type);
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, local, m_pWidget->mapToGlobal(local), button,
                      pressed ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pWidget, &event);
}

void CAutopilot::SendKey(KeyPress key) {
    const Qt::KeyboardModifiers modifiers = key.shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QPointer<CAutopilot> alive(this);
    QKeyEvent press(QEvent::KeyPress, key.key, modifiers);
    QCoreApplication::sendEvent(m_pWidget, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, key.key, modifiers);
    QCoreApplication::sendEvent(m_pWidget, &release);
}

void CAutopilot::Abandon() {
    m_stepTimer.stop();
    m_steps.clear();
    m_nNextStep = 0;
    m_turnStatus.reset();
    // A choice still in the making is dropped when it is ready.
    if (m_choice.valid() && m_choice.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_choice.get();
}

} // namespace autopilot
