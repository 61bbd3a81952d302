/*
 * Reads a desk control's balls as sphere records and counts how many differ from a verdict's
 * records, for the socket trace.
 */
#include "billiards/tablewnd/DeskBalls.h"

#include "desk/control/DeskScene.h"
#include "desk/control/IDeskSite.h"

#include <QWidget>
#include <cstdlib>

namespace billiards::tablewnd {

std::optional<desk::SphereRecords> settledBalls(QWidget* deskWidget) {
    // A widget that is not a desk site gives no balls, the same as a shot that is still running.
    auto* site = qobject_cast<desk::control::IDeskSite*>(deskWidget);
    if (!site || site->IsShotRunning())
        return std::nullopt;
    const desk::control::DeskScene scene = site->CurrentScene();
    // Record slots past the scene's last ball stay value-initialised, and scene balls beyond the
    // record count are dropped.
    desk::SphereRecords out{};
    for (std::size_t i = 0; i < out.size() && i < scene.balls.size(); ++i) {
        const desk::control::SceneBall& b = scene.balls[i];
        out[i] = desk::makeSphereRecord(int(i), b.position.x, b.position.y, b.status, b.rotation);
    }
    return out;
}

int differing(const std::optional<desk::SphereRecords>& balls, const desk::SphereRecords& verdict,
              bool exact) {
    if (!balls)
        return -1;
    // With a verdict at x 100: a desk ball at 101 differs when exact but not otherwise, and one at
    // 102 differs either way.
    const int32_t slack = exact ? 0 : 1;
    int n = 0;
    for (std::size_t i = 0; i < verdict.size(); ++i) {
        const ::SphereRecord& a = (*balls)[i];
        const ::SphereRecord& v = verdict[i];
        // A ball the verdict has off the table is compared by status only; its place is not
        // checked.
        const bool onTable = v.m_nStatus == desk::kOnTable;
        const bool status =
            exact ? a.m_nStatus != v.m_nStatus : (a.m_nStatus == desk::kOnTable) != onTable;
        const bool place =
            onTable && (std::abs(a.m_nX - v.m_nX) > slack || std::abs(a.m_nY - v.m_nY) > slack);
        // A ball that differs in both status and place counts once.
        n += status || place ? 1 : 0;
    }
    return n;
}

} // namespace billiards::tablewnd
