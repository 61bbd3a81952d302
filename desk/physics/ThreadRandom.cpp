// The physics engine's random generator, one per thread.
//
// The engine keeps one generator for the whole process; the constraint
// solver draws from it to reorder the contacts of every step, and a strike
// re-seeds it so that a shot gives the same bits every time. Shots stepped on
// several threads at once would draw from each other's sequence. These
// definitions take the place of the engine's own (the engine calls its
// generator through the dynamic symbol table, where the program's definitions
// come first) with the very same sequence, kept per thread.
//
// Linked into a program only as an object of its own
// (desk_physics_thread_random): shotsMayRunInParallel() tells whether it took
// effect.

#include <cstdint>
#include <ode/ode.h>

namespace {
thread_local uint32_t tSeed = 0;
} // namespace

extern "C" {

unsigned long dRand() {
    tSeed = 1664525U * tSeed + 1013904223U;
    return tSeed;
}

unsigned long dRandGetSeed() {
    return tSeed;
}

void dRandSetSeed(unsigned long s) {
    tSeed = static_cast<uint32_t>(s);
}

} // extern "C"
