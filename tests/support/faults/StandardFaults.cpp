#include "tests/support/faults/StandardFaults.h"

namespace faults {

std::vector<CFaultPlan> StandardFaults() {
    std::vector<CFaultPlan> all(8);
    all[0].name = QStringLiteral("None");
    all[1].name = QStringLiteral("Latency");
    all[1].latencyMs = 80;
    all[1].jitterMs = 60;
    all[2].name = QStringLiteral("Slicing");
    all[2].slice = true;
    all[3].name = QStringLiteral("SlowLink");
    all[3].bytesPerSecond = 4096;
    // The one-off faults are switched on here; each game draws its message.
    all[4].name = QStringLiteral("FlippedByte");
    all[4].flipAtDown = 1;
    all[4].flipAtUp = 1;
    all[5].name = QStringLiteral("ResetMidMessage");
    all[5].resetAtDown = 1;
    all[6].name = QStringLiteral("BlackHole5s");
    all[6].blackHoleAtDown = 1;
    all[6].blackHoleMs = 5000;
    // Longer than a client's 45 s receive watchdog: it reconnects.
    all[7].name = QStringLiteral("BlackHole48s");
    all[7].blackHoleAtDown = 1;
    all[7].blackHoleMs = 48000;
    return all;
}

} // namespace faults
