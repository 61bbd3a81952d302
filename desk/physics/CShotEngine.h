#pragma once
// The simulation core of one desk: table, balls, physics world and the shot
// loop, with no window, thread or clock of its own.
//
// A host places balls (from the ball records it is given), strikes, and then
// calls step() until a report says the shot is finished, acting on each
// report's events in order; finishShot() then does the end-of-shot handling
// and records()/judge() give what the shooter reports. The desk control runs
// the steps on its shot worker (see ShotRunner.h for the pacing); the table
// server, bots and tools call runShot(), which does all of it at once.
//
// The same placements and strike give bit-identical results on every run and
// in every process of the same build: the engine's random generator is
// re-seeded at each strike and the world is always built in one order.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/SphereRecords.h"
#include "desk/model/Vec3.h"
#include "desk/physics/CPhysicsParams.h"
#include "desk/physics/IContactListener.h"
#include "desk/physics/ShotReport.h"
#include "desk/rules/CShotJudge.h"

#include <array>
#include <functional>
#include <memory>

namespace desk {

// The engine's world stays behind this header: nothing that only runs shots
// compiles the physics engine's own headers.
class CPhysicsWorld;

inline constexpr int kDetectStep = 250;
inline constexpr int kMaxShotSteps = 1001;
inline constexpr int32_t kMaxPower = 2000;
inline constexpr int32_t kStrongShotPower = 500;

struct BallView {
    Vec3 position;
    Rotation rotation{};
    bool inPlay = false;
    int16_t status = kOnTable;
    bool touchedCushion = false;
};

struct ShotOutcome {
    SphereRecords balls{};
    JudgeRecord judge{};
    int steps = 0;
};

class CShotEngine final : private IContactListener {
public:
    explicit CShotEngine(const CViewGeometry& view = CViewGeometry());
    ~CShotEngine();
    CShotEngine(const CShotEngine&) = delete;
    CShotEngine& operator=(const CShotEngine&) = delete;

    // --- settings -------------------------------------------------------
    // The local player's group (−1 open table, 0 solids, 1 stripes); the
    // shot record is evaluated with it. Other values count as an open table.
    void SetMyGroup(int group);
    int MyGroup() const { return m_nMyGroup; }
    CPhysicsParams& Params() { return m_params; }
    const CPhysicsParams& Params() const { return m_params; }
    const CViewGeometry& View() const { return m_view; }
    const CTableLayout& Layout() const { return m_layout; }

    // --- placements (window thread, no shot running) ---------------------
    // A new rack or a rebuilt table (StartOneHand, StartOneHandInRecover):
    // every ball in play with its record's position and status and the start
    // orientation; the world is rebuilt, so every body starts enabled.
    void PlaceRack(const SphereRecords& records);
    // The authoritative state after a shot (EndCrash): positions, statuses and
    // the transmitted orientations; the cue ball's body is enabled unless it
    // was pocketed (status 2).
    void PlaceFromRecords(const SphereRecords& records);
    // Every ball leaves play (StartGame).
    void RemoveAllFromPlay();
    // The cue ball in hand at (x, y), in play and enabled (BallMoving); with
    // `onTable` its status becomes 0 as well (BallMoved).
    void PlaceCueBall(double x, double y, bool onTable);
    // Every ball at the table centre, in play (end of a game).
    void GatherAtCentre();
    // Rebuilds the physics world; every ball keeps its pose.
    void Rebuild();

    // --- the shot -------------------------------------------------------
    // Strikes the cue ball (speed clamped to 0 … 2000) and starts the shot.
    // Returns true when the strong-shot sound is due (speed above 500).
    bool Strike(const desk::Strike& strike);
    // One step of the running shot. The report lives until the next call.
    // Without a running shot nothing is stepped and the report is finished.
    const StepReport& Step(LoopKind kind = LoopKind::Worker);
    // The end-of-shot handling: rebuild, complete the shot record and the
    // statuses (pocketed balls become 2), put every ball to rest on the bed,
    // out of the other balls and the cushions.
    void FinishShot();
    bool Running() const { return m_bRunning; }
    int StepCount() const { return m_nStepCount; }
    double CueAngle() const { return m_cueAngle; }
    double TipOffset() const { return m_tipOffset; }

    // Strike, every step of the shot loop and the end-of-shot handling on the
    // calling thread, without pacing. `onStep` sees each report.
    using StepObserver = std::function<void(const StepReport&)>;
    ShotOutcome RunShot(const desk::Strike& strike, const StepObserver& onStep = {});

    // --- state ------------------------------------------------------------
    BallView Ball(int index) const;
    ScreenPoint ScreenPosition(int index) const;
    const BallStatuses& Statuses() const { return m_statuses; }
    const JudgeRecord& Judge() const { return m_judge.Record(); }
    // The sixteen records of the current state (what End_On* report).
    SphereRecords Records() const;
    bool IsLegalTarget(int index) const;

    // For tests and tools that need the engine's own view of the world
    // (they include desk/physics/CPhysicsWorld.h).
    const CPhysicsWorld& World() const { return *m_world; }
    CPhysicsWorld& World() { return *m_world; }

private:
    void OnCushionContact(int ball) override;
    void OnBallContact(int first, int second) override;
    bool FollowDrawApplies(bool touchedNothingBefore) const;
    void ProcessBall(int i, bool followDraw, LoopKind kind);
    bool HasLeftTheTable(int i, const Vec3& p) const;
    void SeparateRestingBalls();
    void StepWorld();
    void PutAt(int i, double x, double y);
    void AddEvent(ShotEvent::Kind kind, int value = 0);

    CTableLayout m_layout;
    CViewGeometry m_view;
    CPhysicsParams m_params;
    std::unique_ptr<CPhysicsWorld> m_world;
    CShotJudge m_judge;
    Rect m_cushionBounds;

    std::array<bool, kBallCount> m_inPlay{};
    std::array<bool, kBallCount> m_touchedCushion{};
    BallStatuses m_statuses{};
    int m_nMyGroup = kOpenTable;
    bool m_bRunning = false;
    bool m_bCueBallFree = true;
    int m_nStepCount = 0;
    unsigned long m_nShuffleSeed = 0; // this engine's place in ODE's generator
    double m_cueAngle = 0;
    double m_tipOffset = 0;
    StepReport m_report;
};

// Frees what the physics engine keeps for the calling thread. A thread that
// stepped shots (the desk's shot worker) calls it before it ends.
void releaseShotThread();

// Whether shots stepped on several threads at once each give the bits of a
// lone shot: the engine's random generator, which every strike re-seeds, must
// be the calling thread's own (desk_physics_thread_random linked into the
// program).
bool shotsMayRunInParallel();

} // namespace desk
