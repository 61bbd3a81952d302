/*
 * Starts ODE once per process and once per calling thread, and builds the world and simple spaces
 * the desk uses; call ensureReady on a thread before it touches the engine, and releaseThread
 * undoes only the per-thread part so a later ensureReady allocates again.
 */
#include "desk/physics/OdeHandles.h"

#include <mutex>

namespace desk::ode {

namespace {
thread_local bool threadReady = false;
} // namespace

void ensureReady() {
    static std::once_flag once;
    std::call_once(once, [] { dInitODE2(0); });
    if (!threadReady) {
        dAllocateODEDataForThread(dAllocateMaskAll);
        threadReady = true;
    }
}

void releaseThread() {
    dCleanupODEAllDataForThread();
    threadReady = false;
}

WorldHandle makeWorld(ThreadingHandle& threading) {
    threading.reset(dThreadingAllocateSelfThreadedImplementation());
    WorldHandle world(dWorldCreate());
    dWorldSetStepThreadingImplementation(
        world.get(), dThreadingImplementationGetFunctions(threading.get()), threading.get());
    return world;
}

SpaceHandle makeSimpleSpace(dSpaceID parent) {
    SpaceHandle space(dSimpleSpaceCreate(parent));
    // Cleanup mode 0 keeps ODE from destroying the geoms inside when the space is destroyed.
    dSpaceSetCleanup(space.get(), 0);
    return space;
}

} // namespace desk::ode
