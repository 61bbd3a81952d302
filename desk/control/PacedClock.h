#pragma once
// The clock a shot is shown by when it is shown faster than real time: its
// time runs `times` as fast as the real clock's and its pauses are that much
// shorter. The shot loop reads nothing else from a clock, so the steps and
// the position they end in are those of the real-time run.

#include "desk/physics/ShotRunner.h"

#include <memory>

namespace desk::control {

// `inner` itself for a pace of 1 or less.
std::shared_ptr<IShotClock> PacedClock(std::shared_ptr<IShotClock> inner, int times);

} // namespace desk::control
