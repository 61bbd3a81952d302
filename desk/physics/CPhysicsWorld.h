#pragma once
// The ODE world of one desk: global settings, a top space with five
// sub-spaces (left, right, top and bottom cushions, the bed), the 24 cushion
// boxes, the bed box, one contact group and the sixteen ball bodies.
//
// Everything is created in one fixed order, at construction and at every
// rebuild alike: the engine's pair walk and its constraint order depend on the
// order of insertion, and two desks must step the same shot identically.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/Vec3.h"
#include "desk/physics/CushionBoxes.h"
#include "desk/physics/IContactListener.h"
#include "desk/physics/OdeHandles.h"

#include <array>

namespace desk {

inline constexpr double kStepSeconds = 0.05;

enum class SubSpace { Left, Right, Top, Bottom, Bed };
inline constexpr int kSubSpaceCount = 5;

class CPhysicsWorld {
public:
    // Balls start at their rest placement with the start orientation.
    CPhysicsWorld(const CTableLayout& layout, double ballDensity);
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Destroys the contact group and all spaces with their contents and the
    // ball bodies, then creates everything again as at construction. Each
    // ball keeps its position and orientation; the fresh bodies are enabled
    // and at rest, their mass from `ballDensity`.
    void Rebuild(double ballDensity);

    // One collision pass over the top space, creating this step's contact joints.
    void Collide(IContactListener& listener);
    // One fixed step of the world, then the contact joints are dropped.
    void Step();

    dBodyID Body(int ball) const { return m_bodies.at(static_cast<std::size_t>(ball)).get(); }
    dGeomID Sphere(int ball) const { return m_spheres.at(static_cast<std::size_t>(ball)).get(); }

    Vec3 Position(int ball) const;
    desk::Rotation Rotation(int ball) const;
    Vec3 LinearVelocity(int ball) const;
    Vec3 AngularVelocity(int ball) const;
    // Puts the ball at (x, y, z) without touching its velocity or state.
    void SetPosition(int ball, double x, double y, double z);
    void SetRotation(int ball, const desk::Rotation& r);
    void SetLinearVelocity(int ball, const Vec3& v);
    void SetAngularVelocity(int ball, const Vec3& w);
    bool IsEnabled(int ball) const;
    void Enable(int ball);
    // Switches both the body and its sphere off, so the ball neither moves
    // nor collides until it is enabled again.
    void Disable(int ball);
    void DisableBody(int ball);
    void EnableGeometry(int ball);
    bool AnyBodyEnabled() const;

    double BallMass(int ball) const;

    // For tests: the geometry as built.
    dSpaceID TopSpace() const { return m_top.get(); }
    dSpaceID SubSpace(SubSpace s) const { return m_sub.at(static_cast<std::size_t>(s)).get(); }
    dWorldID World() const { return m_world.get(); }
    const std::array<BoxSpec, kCushionBoxCount>& Cushions() const { return m_cushionSpecs; }

private:
    struct Pose {
        Vec3 position;
        desk::Rotation rotation{};
    };

    void ApplyWorldSettings();
    void BuildStatic();
    void BuildBalls(const std::array<Pose, kBallCount>& poses, double ballDensity);
    void DestroyAll();
    void Contact(dGeomID o1, dGeomID o2, IContactListener& listener);
    static int BallOf(dGeomID g);
    static void NearCallback(void* data, dGeomID o1, dGeomID o2);

    std::array<BoxSpec, kCushionBoxCount> m_cushionSpecs;

    // Declared so that destruction runs balls, boxes, contact group,
    // sub-spaces, top space, world, and the world's stepping last.
    ode::ThreadingHandle m_threading;
    ode::WorldHandle m_world;
    ode::SpaceHandle m_top;
    std::array<ode::SpaceHandle, kSubSpaceCount> m_sub;
    ode::JointGroupHandle m_contacts;
    std::array<ode::GeomHandle, kCushionBoxCount> m_boxes;
    ode::GeomHandle m_bed;
    std::array<ode::BodyHandle, kBallCount> m_bodies;
    std::array<ode::GeomHandle, kBallCount> m_spheres;

    IContactListener* m_listener = nullptr; // during collide() only
    // What the engine writes the points of one pair into. Cleared once: the
    // engine writes every field of each point it reports except the unused
    // fourth lanes of its vectors, which so stay zero as in a cleared array.
    static constexpr int kMaxContactsPerPair = 4;
    std::array<dContactGeom, kMaxContactsPerPair> m_points{};
};

} // namespace desk
