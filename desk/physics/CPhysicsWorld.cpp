#include "desk/physics/CPhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace desk {

namespace {

// A ball is switched off after one idle step. This engine counts the idle
// checks it makes at the start of each step and disables on the N-th, where
// the interface the desk was designed on disabled on the (N+1)-th; 2 here is
// that 1. It matters at the strike: the cue ball is at rest when the check
// runs, and with 1 it would be switched off before its force ever acted.
constexpr int kIdleStepsBeforeDisable = 2;

SubSpace subSpaceOf(Rail rail) {
    switch (rail) {
    case Rail::Left:
        return SubSpace::Left;
    case Rail::Right:
        return SubSpace::Right;
    case Rail::TopLeft:
    case Rail::TopRight:
        return SubSpace::Top;
    case Rail::BottomLeft:
    case Rail::BottomRight:
        return SubSpace::Bottom;
    }
    return SubSpace::Bed;
}

// Each surface is set on cleared parameters, at compile time, so that every
// world (even one made while the program starts) has them.
constexpr dSurfaceParameters ballBallSurface() {
    dSurfaceParameters s{};
    s.mode = dContactBounce;
    s.mu = 1.0;
    s.bounce = 0.96;
    s.bounce_vel = 0.001;
    return s;
}

constexpr dSurfaceParameters ballCushionSurface() {
    dSurfaceParameters s{};
    s.mode = dContactBounce;
    s.mu = 1.0;
    s.bounce = 0.8;
    s.bounce_vel = 0.001;
    return s;
}

// Infinite friction makes the balls roll on the bed without sliding; the
// rolling resistance is applied by the shot loop, not by the engine.
constexpr dSurfaceParameters ballBedSurface() {
    dSurfaceParameters s{};
    s.mode = dContactBounce | dContactSoftERP | dContactSoftCFM;
    s.mu = dInfinity;
    s.bounce = 0.1;
    s.bounce_vel = 0.001;
    s.soft_erp = 0.08;
    s.soft_cfm = 0.001;
    return s;
}

constexpr dSurfaceParameters kBallBallSurface = ballBallSurface();
constexpr dSurfaceParameters kBallCushionSurface = ballCushionSurface();
constexpr dSurfaceParameters kBallBedSurface = ballBedSurface();

} // namespace

CPhysicsWorld::CPhysicsWorld(const CTableLayout& layout, double ballDensity)
    : m_cushionSpecs(cushionBoxes(layout)) {
    ode::ensureReady();
    // A world steps through the engine's one process-wide stepping scheme
    // unless it has one of its own, and that one may serve a single thread
    // at a time: worlds stepped on several threads at once each need theirs.
    // It steps alike on its one thread.
    m_threading.reset(dThreadingAllocateSelfThreadedImplementation());
    m_world.reset(dWorldCreate());
    dWorldSetStepThreadingImplementation(
        m_world.get(), dThreadingImplementationGetFunctions(m_threading.get()), m_threading.get());
    ApplyWorldSettings();
    BuildStatic();
    std::array<Pose, kBallCount> poses{};
    for (int i = 0; i < kBallCount; ++i) {
        const BallPosition rest = restPosition(i);
        poses[static_cast<std::size_t>(i)] = {{rest.x, rest.y, kBallRadius}, startOrientation()};
    }
    BuildBalls(poses, ballDensity);
}

CPhysicsWorld::~CPhysicsWorld() {
    DestroyAll();
}

void CPhysicsWorld::ApplyWorldSettings() {
    dWorldID w = m_world.get();
    dWorldSetGravity(w, 0, 0, -9.81);
    dWorldSetERP(w, 0.08);
    dWorldSetCFM(w, 0.00001);
    dWorldSetAutoDisableFlag(w, 1);
    dWorldSetAutoDisableLinearThreshold(w, 0.01);
    dWorldSetAutoDisableAngularThreshold(w, 0.01);
    dWorldSetAutoDisableSteps(w, kIdleStepsBeforeDisable);
    dWorldSetContactMaxCorrectingVel(w, 100);
}

void CPhysicsWorld::BuildStatic() {
    m_top = ode::makeSimpleSpace(nullptr);
    for (auto& sub : m_sub)
        sub = ode::makeSimpleSpace(m_top.get());
    m_contacts.reset(dJointGroupCreate(0));
    for (std::size_t k = 0; k < m_cushionSpecs.size(); ++k) {
        const BoxSpec& b = m_cushionSpecs[k];
        m_boxes[k].reset(dCreateBox(SubSpace(subSpaceOf(b.rail)), b.sx, b.sy, b.sz));
        dGeomSetPosition(m_boxes[k].get(), b.cx, b.cy, b.cz);
    }
    const BoxSpec bed = bedBox();
    m_bed.reset(dCreateBox(SubSpace(SubSpace::Bed), bed.sx, bed.sy, bed.sz));
    dGeomSetPosition(m_bed.get(), bed.cx, bed.cy, bed.cz);
}

void CPhysicsWorld::BuildBalls(const std::array<Pose, kBallCount>& poses, double ballDensity) {
    for (int i = 0; i < kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        dBodyID b = dBodyCreate(m_world.get());
        m_bodies[k].reset(b);
        dBodySetAutoDisableFlag(b, 1);
        dBodySetGravityMode(b, 1);
        dBodySetAutoDisableLinearThreshold(b, 0.01);
        dBodySetAutoDisableAngularThreshold(b, 0.01);
        dBodySetAutoDisableSteps(b, kIdleStepsBeforeDisable);
        dBodySetFiniteRotationMode(b, 1);
        dBodySetData(b, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        dMass mass;
        dMassSetZero(&mass);
        dMassSetSphere(&mass, ballDensity, kBallRadius);
        dBodySetMass(b, &mass);

        dGeomID g = dCreateSphere(m_top.get(), kBallRadius);
        m_spheres[k].reset(g);
        dGeomSetBody(g, b);
        dGeomSetData(g, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
        const Pose& p = poses[k];
        dGeomSetPosition(g, p.position.x, p.position.y, p.position.z);
        SetRotation(i, p.rotation);
    }
}

void CPhysicsWorld::DestroyAll() {
    for (auto& s : m_spheres)
        s.reset();
    for (auto& b : m_bodies)
        b.reset();
    m_bed.reset();
    for (auto& b : m_boxes)
        b.reset();
    m_contacts.reset();
    for (auto& s : m_sub)
        s.reset();
    m_top.reset();
}

void CPhysicsWorld::Rebuild(double ballDensity) {
    ode::ensureReady();
    std::array<Pose, kBallCount> poses{};
    for (int i = 0; i < kBallCount; ++i)
        poses[static_cast<std::size_t>(i)] = {Position(i), Rotation(i)};
    DestroyAll();
    ApplyWorldSettings();
    BuildStatic();
    BuildBalls(poses, ballDensity);
}

int CPhysicsWorld::BallOf(dGeomID g) {
    // Each sphere carries its ball's index + 1; boxes and spaces carry none.
    return static_cast<int>(reinterpret_cast<intptr_t>(dGeomGetData(g))) - 1;
}

void CPhysicsWorld::NearCallback(void* data, dGeomID o1, dGeomID o2) {
    auto* self = static_cast<CPhysicsWorld*>(data);
    const bool space1 = dGeomIsSpace(o1) != 0;
    const bool space2 = dGeomIsSpace(o2) != 0;
    if (space1 && space2)
        return; // two sub-spaces hold only static boxes: nothing can move there
    if (space1 || space2) {
        // A ball against a sub-space: test it against the boxes inside,
        // whichever of the two comes first in the engine's pair.
        dSpaceCollide2(o1, o2, data, &CPhysicsWorld::NearCallback);
        return;
    }
    self->Contact(o1, o2, *self->m_listener);
}

void CPhysicsWorld::Contact(dGeomID o1, dGeomID o2, IContactListener& listener) {
    const int ball1 = BallOf(o1);
    const int ball2 = BallOf(o2);
    if (ball1 < 0 && ball2 < 0)
        return;
    // Most pairs of a step give no contact, so nothing is cleared per pair:
    // the engine fills the geometry of each point it finds, and each joint's
    // contact starts as a copy of a cleared one with its surface set. The
    // joint gets the very bytes a freshly cleared array of contacts gave.
    const int n = dCollide(o1, o2, kMaxContactsPerPair, m_points.data(), sizeof(dContactGeom));
    for (int c = 0; c < n; ++c) {
        dContact ct;
        ct.geom = m_points[static_cast<std::size_t>(c)];
        std::fill(std::begin(ct.fdir1), std::end(ct.fdir1), dReal(0));
        if (ball1 < 0 || ball2 < 0) {
            const dGeomID box = ball1 < 0 ? o1 : o2;
            if (box == m_bed.get()) {
                ct.surface = kBallBedSurface;
            } else {
                listener.OnCushionContact(ball1 < 0 ? ball2 : ball1);
                ct.surface = kBallCushionSurface;
            }
        } else {
            ct.surface = kBallBallSurface;
            listener.OnBallContact(ball1, ball2);
        }
        dJointID j = dJointCreateContact(m_world.get(), m_contacts.get(), &ct);
        dJointAttach(j, dGeomGetBody(o1), dGeomGetBody(o2));
    }
}

void CPhysicsWorld::Collide(IContactListener& listener) {
    m_listener = &listener;
    dSpaceCollide(m_top.get(), this, &CPhysicsWorld::NearCallback);
    m_listener = nullptr;
}

void CPhysicsWorld::Step() {
    dWorldQuickStep(m_world.get(), kStepSeconds);
    dJointGroupEmpty(m_contacts.get());
}

Vec3 CPhysicsWorld::Position(int ball) const {
    const dReal* p = dBodyGetPosition(Body(ball));
    return {p[0], p[1], p[2]};
}

desk::Rotation CPhysicsWorld::Rotation(int ball) const {
    const dReal* r = dBodyGetRotation(Body(ball));
    desk::Rotation out{};
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = r[k];
    return out;
}

Vec3 CPhysicsWorld::LinearVelocity(int ball) const {
    const dReal* v = dBodyGetLinearVel(Body(ball));
    return {v[0], v[1], v[2]};
}

Vec3 CPhysicsWorld::AngularVelocity(int ball) const {
    const dReal* w = dBodyGetAngularVel(Body(ball));
    return {w[0], w[1], w[2]};
}

void CPhysicsWorld::SetPosition(int ball, double x, double y, double z) {
    dBodySetPosition(Body(ball), x, y, z);
}

void CPhysicsWorld::SetRotation(int ball, const desk::Rotation& r) {
    dMatrix3 m;
    for (std::size_t k = 0; k < r.size(); ++k)
        m[k] = r[k];
    // The engine turns the matrix into a unit quaternion, so a rotation read
    // from a record (quantised, or simply wrong) still leaves a proper one.
    dBodySetRotation(Body(ball), m);
}

void CPhysicsWorld::SetLinearVelocity(int ball, const Vec3& v) {
    dBodySetLinearVel(Body(ball), v.x, v.y, v.z);
}

void CPhysicsWorld::SetAngularVelocity(int ball, const Vec3& w) {
    dBodySetAngularVel(Body(ball), w.x, w.y, w.z);
}

bool CPhysicsWorld::IsEnabled(int ball) const {
    return dBodyIsEnabled(Body(ball)) != 0;
}

void CPhysicsWorld::Enable(int ball) {
    dBodyEnable(Body(ball));
    dGeomEnable(Sphere(ball));
}

void CPhysicsWorld::Disable(int ball) {
    dBodyDisable(Body(ball));
    dGeomDisable(Sphere(ball));
}

void CPhysicsWorld::DisableBody(int ball) {
    dBodyDisable(Body(ball));
}

void CPhysicsWorld::EnableGeometry(int ball) {
    dGeomEnable(Sphere(ball));
}

bool CPhysicsWorld::AnyBodyEnabled() const {
    for (const auto& b : m_bodies)
        if (dBodyIsEnabled(b.get()))
            return true;
    return false;
}

double CPhysicsWorld::BallMass(int ball) const {
    dMass m;
    dBodyGetMass(Body(ball), &m);
    return m.mass;
}

} // namespace desk
