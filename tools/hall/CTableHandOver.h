#pragma once
// Hands a table to the Billiards program: the command-line hall and the hall
// window do it the same way. Prepare finds the program and the resource
// packs and makes the game folder's path short enough for the program; each
// HandOver then turns a table (the lobby's, or one made from the options)
// into the call list, brings the program up on the bus and sends the list.
// The object lives as long as the hall: the program reads its files through
// the game folder's link, and follows its hall off the bus.

#include "tools/hall/CGameFolderPath.h"
#include "tools/hall/CHallOptions.h"
#include "tools/hall/CHallSession.h"
#include "tools/hall/HallRecords.h"
#include "tools/hall/LobbyTable.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hall {

class CTableHandOver : public QObject {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString&)>;

    // `events` gets the program's AgreeOrNot events as lines (the command
    // line prints them); `log` what the hall does.
    CTableHandOver(QDBusConnection bus, LineSink events, LineSink log);
    ~CTableHandOver() override;

    // The program (`options.program`, else Billiards beside `binDir`) and
    // the resource packs (`options.resourceDir`, else ../res from `binDir`);
    // makes the game folder's path. False with `error` set when it cannot.
    bool Prepare(const CHallOptions& options, const QString& binDir, std::string& error);
    // The game folder as the program is handed it, and the link made for a
    // path too long (empty when none): a signal that ends the hall removes it.
    const QString& Resources() const { return m_resources; }
    const QString& FolderLink() const { return m_folder.Link(); }

    // The lobby's table into `options` and persons, then HandOver. The
    // options are the table's afterwards (server, desk, seat, room).
    bool HandOverLobbyTable(const CLobbyTable& table, CHallOptions& options, std::string& error);
    // Brings the program up and hands it the table of `options` with
    // `persons`, then the open table's calls. False with `error` set at the
    // first step that fails.
    bool HandOver(const CHallOptions& options, const std::vector<CPersonRecord>& persons,
                  std::string& error);

    // Asks the player at the open table to `inviter`'s team `joinedId`
    // (Join_Team); the program answers with AgreeOrNot.
    bool Join(const QString& inviter, std::int32_t joinedId, std::string& error);

signals:
    // The program left the bus: its table has ended.
    void ProgramGone();
    // The player at the open table agreed (isagree 1) to join `joinedId`.
    void AgreeOrNot(short roomno, short isagree, int joinedId);

private:
    QDBusConnection m_bus;
    LineSink m_events;
    LineSink m_log;
    QString m_program;
    QString m_resources;
    CGameFolderPath m_folder;
    // One per table: a program that has ended leaves with its session.
    std::unique_ptr<CHallSession> m_session;
};

} // namespace hall
