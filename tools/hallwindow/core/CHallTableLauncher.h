#pragma once
// The table launcher of the hall window: hands each table the lobby gives to
// the Billiards program over the session bus, the way the command-line hall
// does (CTableHandOver), and reports when the program has left the bus and
// when the player agreed there to an invitation.

#include "tools/hall/CHallOptions.h"
#include "tools/hall/CTableHandOver.h"
#include "tools/hallwindow/core/ITableLauncher.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

namespace hallwindow {

class CHallTableLauncher : public QObject, public ITableLauncher {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString&)>;

    // `options`: the program, the resource folder, how long the program may
    // take to come up, and the rest a table's options start from. `binDir`:
    // where the hall's program lies (Billiards and ../res are found from it).
    CHallTableLauncher(QDBusConnection bus, hall::CHallOptions options, QString binDir,
                       LineSink log, QObject* parent = nullptr);

    void SetHooks(Hooks hooks) override { m_hooks = std::move(hooks); }
    bool Launch(const hall::CLobbyTable& table, std::string& error) override;
    bool PassInvitation(const QString& fromUser, int joinedId, std::string& error) override;

private:
    hall::CHallOptions m_options;
    QString m_binDir;
    LineSink m_log;
    hall::CTableHandOver m_handOver;
    bool m_bPrepared = false;
    Hooks m_hooks;
};

} // namespace hallwindow
