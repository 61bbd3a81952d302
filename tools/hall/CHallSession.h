#pragma once
// The hall's side of the bus: brings Billiards.StartGame up (through the
// bus's activation, or by starting the program itself), hands it the table,
// reports its AgreeOrNot events and tells when the program has left the bus.

#include "tools/hall/HallTable.h"

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace hall {

inline constexpr const char* kServiceName = "Billiards.StartGame";
inline constexpr const char* kObjectPath = "/StartGame";
inline constexpr const char* kInterfaceName = "Billiards.IStartGame";
// How long one call may take: ShowWindow opens the whole table window.
inline constexpr int kCallTimeoutMs = 60000;

class CHallSession : public QObject {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString&)>;

    // `events` gets one line per AgreeOrNot; `log` gets what the hall does and
    // what went wrong.
    CHallSession(QDBusConnection bus, LineSink events, LineSink log);
    ~CHallSession() override;

    // Makes sure the program is on the bus: already there, started by the
    // bus, or started here as `program -Embedding` and waited for up to
    // `waitMs`. False with `error` set when it does not appear.
    bool BringUp(const QString& program, int waitMs, std::string& error);

    // Subscribes to the program's events and its leaving, then sends `calls`
    // in order, each waiting for its reply. False at the first call that
    // fails, with `error` naming it.
    bool Send(const std::vector<HallCall>& calls, std::string& error);

signals:
    // The program left the bus (its name has no owner any more).
    void ProgramGone();
    // The player agreed (isagree 1) to join the team `joinedId` a Join_Team
    // call asked him to.
    void AgreeOrNot(short roomno, short isagree, int joinedId);

private slots:
    // NOLINTNEXTLINE(readability-identifier-naming): reached by name through SLOT()
    void onAgreeOrNot(short roomno, short isagree, int joinedId);

private:
    bool StartProgram(const QString& program, int waitMs, std::string& error);
    bool Subscribe(std::string& error);

    QDBusConnection m_bus;
    LineSink m_events;
    LineSink m_log;
    std::unique_ptr<QProcess> m_child; // the program when the hall started it
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    bool m_bSubscribed = false;
};

} // namespace hall
