#pragma once
// The faults the system is run through: the default test plays one short
// game through each, the fault runner many.

#include "tests/support/faults/CFaultProxy.h"

#include <vector>

namespace faults {

// None first, as the yardstick.
std::vector<CFaultPlan> StandardFaults();

} // namespace faults
