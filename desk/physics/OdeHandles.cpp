#include "desk/physics/OdeHandles.h"

#include <mutex>
#include <thread>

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

bool randomPerThread() {
    static const bool perThread = [] {
        // The engine's own use: an integer drawn through the engine must move
        // the seed this thread sees, and a seed set on another thread must not.
        const unsigned long saved = dRandGetSeed();
        dRandSetSeed(5);
        dRandInt(16);
        const bool drawsHere = dRandGetSeed() == 1664525UL * 5 + 1013904223UL;
        std::thread([] { dRandSetSeed(99); }).join();
        const bool ownSeed = dRandGetSeed() == 1664525UL * 5 + 1013904223UL;
        dRandSetSeed(saved);
        return drawsHere && ownSeed;
    }();
    return perThread;
}

SpaceHandle makeSimpleSpace(dSpaceID parent) {
    SpaceHandle space(dSimpleSpaceCreate(parent));
    dSpaceSetCleanup(space.get(), 0);
    return space;
}

} // namespace desk::ode
