#include "desk/physics/CShotEngine.h"

#include "desk/model/Units.h"
#include "desk/physics/CPhysicsWorld.h"
#include "desk/physics/RestingOverlaps.h"
#include "desk/physics/VelocityRule.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace desk {

namespace {

// Any fixed value will do: what matters is that every strike starts the
// engine's constraint shuffling from the same point.
constexpr unsigned long kStrikeSeed = 0x5EED;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kStraightAhead = 0.5235988; // 30°

// An angle brought into (−2π, 0].
double intoMinusTwoPiZero(double a) {
    a = std::fmod(a, kTwoPi);
    if (a > 0)
        a -= kTwoPi;
    return a;
}

// What a shot decides (the follow/draw test, where a pocketed ball waits)
// is measured on the design window, so that the outcome is the same on every
// client whatever the size of its desk.
const CViewGeometry kOutcomeView{};

} // namespace

CShotEngine::CShotEngine(const CViewGeometry& view)
    : m_view(view), m_world(std::make_unique<CPhysicsWorld>(m_layout, m_params.BallDensity())),
      m_cushionBounds(cushionBounds(m_world->Cushions())) {
    m_statuses.fill(kOnTable);
    m_report.events.reserve(32);
}

CShotEngine::~CShotEngine() = default;

void CShotEngine::SetMyGroup(int group) {
    m_nMyGroup = normalGroup(group);
}

bool CShotEngine::IsLegalTarget(int index) const {
    return desk::isLegalTarget(index, m_nMyGroup, m_statuses);
}

void CShotEngine::AddEvent(ShotEvent::Kind kind, int value) {
    m_report.events.push_back({kind, value});
}

void CShotEngine::PutAt(int i, double x, double y) {
    m_world->SetPosition(i, x, y, kBallRadius);
    m_world->SetLinearVelocity(i, {});
    m_world->SetAngularVelocity(i, {});
}

// ---- placements ------------------------------------------------------------

void CShotEngine::PlaceRack(const SphereRecords& records) {
    ode::ensureReady();
    m_bRunning = false;
    m_nStepCount = 0;
    for (int i = 0; i < kBallCount; ++i) {
        const BallPlacement p = placementFrom(records[static_cast<std::size_t>(i)]);
        m_inPlay[static_cast<std::size_t>(i)] = true;
        m_statuses[static_cast<std::size_t>(i)] = p.status;
        m_touchedCushion[static_cast<std::size_t>(i)] = false;
        PutAt(i, p.x, p.y);
        m_world->SetRotation(i, startOrientation());
    }
    m_world->Rebuild(m_params.BallDensity());
}

void CShotEngine::PlaceFromRecords(const SphereRecords& records) {
    ode::ensureReady();
    for (int i = 0; i < kBallCount; ++i) {
        const BallPlacement p = placementFrom(records[static_cast<std::size_t>(i)]);
        m_inPlay[static_cast<std::size_t>(i)] = true;
        m_statuses[static_cast<std::size_t>(i)] = p.status;
        PutAt(i, p.x, p.y);
        m_world->SetRotation(i, p.rotation);
    }
    if (m_statuses[kCueBall] != kPocketedThisShot)
        m_world->Enable(kCueBall);
}

void CShotEngine::RemoveAllFromPlay() {
    m_inPlay.fill(false);
}

void CShotEngine::PlaceCueBall(double x, double y, bool onTable) {
    ode::ensureReady();
    m_world->Enable(kCueBall);
    PutAt(kCueBall, x, y);
    m_inPlay[kCueBall] = true;
    if (onTable)
        m_statuses[kCueBall] = kOnTable;
}

void CShotEngine::GatherAtCentre() {
    ode::ensureReady();
    for (int i = 0; i < kBallCount; ++i) {
        PutAt(i, 0, 0);
        m_inPlay[static_cast<std::size_t>(i)] = true;
    }
}

void CShotEngine::Rebuild() {
    ode::ensureReady();
    m_world->Rebuild(m_params.BallDensity());
}

// ---- the shot ----------------------------------------------------------------

bool CShotEngine::Strike(const desk::Strike& s) {
    ode::ensureReady();
    m_bCueBallFree = true;
    const bool strong = s.speed > kStrongShotPower;
    const double speed = std::clamp<int32_t>(s.speed, 0, kMaxPower);
    for (auto& status : m_statuses)
        if (status == kPocketedThisShot)
            status = kPocketedEarlier;
    m_statuses[kCueBall] = kOnTable;
    m_judge.Reset();
    m_touchedCushion.fill(false);
    m_cueAngle = fromInterface(s.arc);
    m_tipOffset = fromInterface(s.tip);

    // Put the balls at the head of the top space in index order, so the pair
    // walk of this shot does not depend on which ball happened to move last,
    // and restart the constraint shuffling from the same seed.
    for (int i = 0; i < kBallCount; ++i) {
        const Vec3 p = m_world->Position(i);
        m_world->SetPosition(i, p.x, p.y, p.z);
    }
    m_nShuffleSeed = kStrikeSeed;

    // The cue ball on the table is always enabled by its placement; a host
    // that strikes without placing it again must not lose the shot.
    if (m_inPlay[kCueBall] && !m_world->IsEnabled(kCueBall))
        m_world->Enable(kCueBall);
    // The force acts during the next world step only: an impulse of
    // speed × 0.05 in the direction of the cue.
    dBodyAddForce(m_world->Body(kCueBall), std::cos(m_cueAngle) * speed,
                  std::sin(m_cueAngle) * speed, 0);

    m_nStepCount = 0;
    m_bRunning = true;
    return strong;
}

void CShotEngine::OnCushionContact(int ball) {
    if (ball >= 0 && ball < kBallCount)
        m_touchedCushion[static_cast<std::size_t>(ball)] = true;
}

void CShotEngine::OnBallContact(int first, int second) {
    if (first != kCueBall && second != kCueBall)
        return;
    m_bCueBallFree = false;
    m_judge.CueTouched(first == kCueBall ? second : first, m_nMyGroup, m_statuses);
    AddEvent(ShotEvent::Kind::PlaySound, static_cast<int>(Sound::CueContact));
}

bool CShotEngine::FollowDrawApplies(bool touchedNothingBefore) const {
    if (m_tipOffset == 0 || !touchedNothingBefore || m_judge.CueTouchedNothing())
        return false;
    const int first = m_judge.Record().m_nFirst_Touch;
    if (first < 0 || first >= kBallCount)
        return false;
    // Measured on whole pixels of the design window, as the desk sees the
    // balls there. Never on this desk's own window: a smaller one rounds
    // differently, and every client must come to the same end of a shot.
    const Vec3 ball = m_world->Position(first);
    const Vec3 cue = m_world->Position(kCueBall);
    const ScreenPoint ballPx = kOutcomeView.WorldToScreen(ball.x, ball.y);
    const ScreenPoint cuePx = kOutcomeView.WorldToScreen(cue.x, cue.y);
    const double dxPx = std::floor(cuePx.x) - std::floor(ballPx.x);
    const double dyPx = std::floor(cuePx.y) - std::floor(ballPx.y);
    const double dx = dxPx * CViewGeometry::VisibleWidth() / kOutcomeView.Width();
    const double dy = -dyPx * CViewGeometry::VisibleHeight() / kOutcomeView.Height();
    const double back = intoMinusTwoPiZero(std::atan2(dy, dx));
    const double expected = intoMinusTwoPiZero(m_cueAngle - std::numbers::pi);
    return std::fabs(back - expected) <= kStraightAhead;
}

void CShotEngine::ProcessBall(int i, bool followDraw, LoopKind kind) {
    const auto k = static_cast<std::size_t>(i);
    const bool processed =
        m_inPlay[k] && (kind == LoopKind::Synchronous || m_statuses[k] == kOnTable);
    if (!processed) {
        m_world->Disable(i);
        return;
    }

    const Vec3 p = m_world->Position(i);
    int pocket = m_layout.PocketAt(p.x, p.y);
    if (pocket < 0 && HasLeftTheTable(i, p)) {
        // Beyond every cushion: a fast ball that skirted a corner pocket
        // without ending a step in its zone got out behind it, where the
        // outermost layers of its two rails end. The pocket takes it, and it
        // is put in the middle of the pocket, so that a cue ball's record
        // shows it there as every pocketed cue ball's does.
        pocket = m_layout.NearestPocket(p.x, p.y);
        const Rect& zone = m_layout.PocketZone(pocket);
        m_world->SetPosition(i, (zone.left + zone.right) / 2, (zone.bottom + zone.top) / 2,
                             kBallRadius);
    }
    if (pocket >= 0) {
        m_judge.Pocketed(i);
        if (i == kCueBall) {
            m_inPlay[k] = false;
            AddEvent(ShotEvent::Kind::CueBallGone);
            AddEvent(ShotEvent::Kind::PlaySound, static_cast<int>(Sound::CuePocketed));
        } else {
            const WorldPoint tray = kOutcomeView.TraySlot(i);
            m_world->SetPosition(i, tray.x, tray.y, kBallRadius);
            m_world->SetRotation(i, startOrientation());
            AddEvent(ShotEvent::Kind::PlaySound, static_cast<int>(Sound::BallPocketed));
        }
        AddEvent(ShotEvent::Kind::PocketLight, pocket);
        m_world->SetLinearVelocity(i, {});
        m_world->SetAngularVelocity(i, {});
        m_world->Disable(i);
    } else {
        m_world->SetPosition(i, p.x, p.y, kBallRadius);
    }

    VelocityContext ctx;
    ctx.cueBall = i == kCueBall;
    ctx.cueBallFree = m_bCueBallFree;
    ctx.touchedCushion = m_touchedCushion[k];
    ctx.followDraw = followDraw;
    ctx.tipOffset = m_tipOffset;
    if (followDraw && ctx.cueBall)
        ctx.firstBallVelocity = m_world->LinearVelocity(m_judge.Record().m_nFirst_Touch);
    const BallMotion next =
        nextMotion({m_world->LinearVelocity(i), m_world->AngularVelocity(i)}, ctx);
    m_world->SetLinearVelocity(i, next.linear);
    m_world->SetAngularVelocity(i, next.angular);
}

bool CShotEngine::HasLeftTheTable(int i, const Vec3& p) const {
    // A ball pocketed earlier, in this shot or before, waits in its tray
    // slot below the table and has not left it.
    const bool onTable = m_statuses[static_cast<std::size_t>(i)] == kOnTable && !m_judge.IsGone(i);
    return onTable && !m_cushionBounds.Contains(p.x, p.y);
}

// The world step shuffles its constraints with ODE's generator: each engine
// keeps its own place in the sequence, so a shot gives the same bits whatever
// other engine stepped in between. Where the generator is one seed for the
// whole process, engines on several threads take turns; where each thread
// has its own (shotsMayRunInParallel), they step at once.
void CShotEngine::StepWorld() {
    static std::mutex generator;
    std::unique_lock lock(generator, std::defer_lock);
    if (!shotsMayRunInParallel())
        lock.lock();
    dRandSetSeed(m_nShuffleSeed);
    m_world->Step();
    m_nShuffleSeed = dRandGetSeed();
}

const StepReport& CShotEngine::Step(LoopKind kind) {
    ode::ensureReady();
    m_report.events.clear();
    m_report.finished = false;
    if (!m_bRunning) {
        m_report.step = 0;
        m_report.moving = false;
        m_report.finished = true;
        return m_report;
    }

    if (kind == LoopKind::Synchronous && m_nStepCount == kDetectStep - 1)
        AddEvent(ShotEvent::Kind::DetectRequest);

    const bool touchedNothingBefore = m_judge.CueTouchedNothing();
    m_world->Collide(*this);
    const bool followDraw = FollowDrawApplies(touchedNothingBefore);
    StepWorld();

    ++m_nStepCount;
    if (kind == LoopKind::Worker && m_nStepCount == kDetectStep)
        AddEvent(ShotEvent::Kind::DetectRequest);

    for (int i = 0; i < kBallCount; ++i)
        ProcessBall(i, followDraw, kind);

    m_report.step = m_nStepCount;
    m_report.moving = m_world->AnyBodyEnabled();
    if (!m_report.moving || m_nStepCount >= kMaxShotSteps) {
        m_report.finished = true;
        m_nStepCount = 0;
        m_bRunning = false;
    }
    return m_report;
}

void CShotEngine::FinishShot() {
    ode::ensureReady();
    m_bRunning = false;
    m_nStepCount = 0;
    m_world->Rebuild(m_params.BallDensity());
    m_judge.Complete(m_nMyGroup, m_touchedCushion, m_statuses);
    for (int i = 0; i < kBallCount; ++i) {
        m_world->DisableBody(i);
        m_touchedCushion[static_cast<std::size_t>(i)] = false;
        const Vec3 p = m_world->Position(i);
        m_world->SetPosition(i, p.x, p.y, kBallRadius);
    }
    SeparateRestingBalls();
}

void CShotEngine::SeparateRestingBalls() {
    RestingBalls balls;
    for (int i = 0; i < kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vec3 p = m_world->Position(i);
        balls.centres[k] = {p.x, p.y};
        balls.onTable[k] = m_inPlay[k] && m_statuses[k] == kOnTable;
    }
    const RestingBalls before = balls;
    if (!separateResting(balls, m_world->Cushions()))
        return;
    for (int i = 0; i < kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (balls.centres[k].x != before.centres[k].x || balls.centres[k].y != before.centres[k].y)
            m_world->SetPosition(i, balls.centres[k].x, balls.centres[k].y, kBallRadius);
    }
}

ShotOutcome CShotEngine::RunShot(const desk::Strike& s, const StepObserver& onStep) {
    Strike(s);
    ShotOutcome out;
    for (;;) {
        const StepReport& r = Step(LoopKind::Worker);
        if (onStep)
            onStep(r);
        if (r.finished) {
            out.steps = r.step;
            break;
        }
    }
    FinishShot();
    out.balls = Records();
    out.judge = Judge();
    return out;
}

// ---- state -------------------------------------------------------------------

BallView CShotEngine::Ball(int index) const {
    const auto k = static_cast<std::size_t>(index);
    BallView v;
    v.position = m_world->Position(index);
    v.rotation = m_world->Rotation(index);
    v.inPlay = m_inPlay.at(k);
    v.status = m_statuses.at(k);
    v.touchedCushion = m_touchedCushion.at(k);
    return v;
}

ScreenPoint CShotEngine::ScreenPosition(int index) const {
    const Vec3 p = m_world->Position(index);
    return m_view.WorldToScreen(p.x, p.y);
}

SphereRecords CShotEngine::Records() const {
    SphereRecords out{};
    for (int i = 0; i < kBallCount; ++i) {
        const Vec3 p = m_world->Position(i);
        out[static_cast<std::size_t>(i)] = makeSphereRecord(
            i, p.x, p.y, m_statuses[static_cast<std::size_t>(i)], m_world->Rotation(i));
    }
    return out;
}

void releaseShotThread() {
    ode::releaseThread();
}

bool shotsMayRunInParallel() {
    return ode::randomPerThread();
}

} // namespace desk
