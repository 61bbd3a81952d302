#include "billiards/autopilot/AutopilotSettings.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

namespace autopilot {

std::optional<AutopilotSettings> autopilotSettingsFromEnvironment() {
    if (qgetenv("BILLIARDS_AUTOPILOT").trimmed() != "1")
        return std::nullopt;
    AutopilotSettings s;
    bool ok = false;
    const int level = qEnvironmentVariableIntValue("BILLIARDS_AUTOPILOT_LEVEL", &ok);
    if (ok && level >= 1 && level <= 5)
        s.level = level;
    s.keys = qgetenv("BILLIARDS_AUTOPILOT_KEYS").trimmed() == "1";
    // Each game its own errors, as a person's.
    s.seed = QRandomGenerator::global()->generate();
    s.log = true;
    return s;
}

} // namespace autopilot
