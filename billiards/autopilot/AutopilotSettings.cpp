#include "billiards/autopilot/AutopilotSettings.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

namespace autopilot {

namespace {

// A pace from the environment, or `fallback` when unset or out of range.
int paceFromEnvironment(const char* name, int fallback, int most) {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue(name, &ok);
    return ok && ms >= 0 && ms <= most ? ms : fallback;
}

} // namespace

std::optional<AutopilotSettings> autopilotSettingsFromEnvironment() {
    if (qgetenv("BILLIARDS_AUTOPILOT").trimmed() != "1")
        return std::nullopt;
    AutopilotSettings s;
    bool ok = false;
    const int level = qEnvironmentVariableIntValue("BILLIARDS_AUTOPILOT_LEVEL", &ok);
    if (ok && level >= 1 && level <= 5)
        s.level = level;
    s.keys = qgetenv("BILLIARDS_AUTOPILOT_KEYS").trimmed() == "1";
    s.thinkMs = paceFromEnvironment("BILLIARDS_AUTOPILOT_THINK_MS", s.thinkMs, 10000);
    s.stepMs = paceFromEnvironment("BILLIARDS_AUTOPILOT_STEP_MS", s.stepMs, 1000);
    // Each game its own errors, as a person's.
    s.seed = QRandomGenerator::global()->generate();
    s.log = true;
    return s;
}

} // namespace autopilot
