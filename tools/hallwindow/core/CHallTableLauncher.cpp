/*
 * Hands each lobby table to the game program through one CTableHandOver, preparing the game folder
 * before the first table only, and turns the hand-over's ProgramGone and AgreeOrNot signals into
 * the closed and agreed hooks the director set.
 */
#include "tools/hallwindow/core/CHallTableLauncher.h"

namespace hallwindow {

CHallTableLauncher::CHallTableLauncher(QDBusConnection bus, hall::CHallOptions options,
                                       QString binDir, LineSink log, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_binDir(std::move(binDir)),
      m_log(std::move(log)), m_handOver(std::move(bus), m_log, m_log) {
    // A hook not yet set is skipped, so a signal that arrives before SetHooks is dropped.
    connect(&m_handOver, &hall::CTableHandOver::ProgramGone, this, [this] {
        if (m_hooks.closed)
            m_hooks.closed();
    });
    // Only isagree == 1 counts as agreement; any other value is ignored, as is the first argument.
    connect(&m_handOver, &hall::CTableHandOver::AgreeOrNot, this,
            [this](short, short isagree, int joinedId) {
                if (isagree == 1 && m_hooks.agreed)
                    m_hooks.agreed(joinedId);
            });
}

bool CHallTableLauncher::Launch(const hall::CLobbyTable& table, std::string& error) {
    // The game folder once, for every table of the hall.
    if (!m_bPrepared && !m_handOver.Prepare(m_options, m_binDir, error))
        return false;
    // Set only once Prepare has succeeded, so a failed preparation is tried again with the next
    // table.
    m_bPrepared = true;
    // A copy, so nothing HandOverLobbyTable does to the options it gets can reach m_options.
    hall::CHallOptions options = m_options;
    return m_handOver.HandOverLobbyTable(table, options, error);
}

bool CHallTableLauncher::PassInvitation(const QString& fromUser, int joinedId, std::string& error) {
    return m_handOver.Join(fromUser, joinedId, error);
}

} // namespace hallwindow
