/*
 * Finds the table program and hands tables to it. Prepare runs once: it fixes the program path and
 * the resource folder, and when m_folder had to make a link, the link stands in for that folder.
 * HandOverLobbyTable turns a lobby table into options and person records and then calls HandOver.
 * HandOver builds the call list with those resources, starts a fresh CHallSession, and sends the
 * table's calls followed by the open-table calls. Join goes through the latest session, so it
 * fails until a HandOver has made one. The session's ProgramGone and AgreeOrNot signals are passed
 * on as this object's own.
 */
#include "tools/hall/CTableHandOver.h"

#include "tools/hall/HallTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace hall {

CTableHandOver::CTableHandOver(QDBusConnection bus, LineSink events, LineSink log)
    : m_bus(std::move(bus)), m_events(std::move(events)), m_log(std::move(log)) {}

CTableHandOver::~CTableHandOver() = default;

bool CTableHandOver::Prepare(const CHallOptions& options, const QString& binDir,
                             std::string& error) {
    const QDir bin(binDir);
    m_program = options.program.empty() ? bin.filePath(QStringLiteral("Billiards"))
                                        : QString::fromStdString(options.program);
    QString resources = options.resourceDir.empty()
                            ? QDir::cleanPath(bin.filePath(QStringLiteral("../res")))
                            : QString::fromStdString(options.resourceDir);
    // A missing skin pack only adds a warning to the log, and the hand-over goes on without it.
    if (!QFileInfo::exists(QDir(resources).filePath(QLatin1String(kSkinPackName))))
        m_log(QStringLiteral("warning: no %1 in %2; the table will have no skin")
                  .arg(QLatin1String(kSkinPackName), resources));
    if (!m_folder.Make(resources, error))
        return false;
    // When m_folder made a link, the program is handed m_folder.Path() in place of the folder it
    // was given.
    if (!m_folder.Link().isEmpty()) {
        m_log(QStringLiteral("the game folder's path is too long for the program; it reads it "
                             "through %1")
                  .arg(m_folder.Path()));
        resources = m_folder.Path();
    }
    m_resources = resources;
    return true;
}

bool CTableHandOver::HandOverLobbyTable(const CLobbyTable& table, CHallOptions& options,
                                        std::string& error) {
    std::vector<CPersonRecord> persons;
    if (!TakeLobbyTable(table, options, persons, error))
        return false;
    const lobbyproto::SeatInfo& s = table.seat;
    m_log(QStringLiteral("the lobby gave table %1 of room %2 (%3 seat %4) on %5:%6, desk %7")
              .arg(s.table)
              .arg(s.room)
              .arg(s.watch ? QStringLiteral("watching") : QStringLiteral("at"))
              .arg(s.seat)
              .arg(s.host)
              .arg(s.port)
              .arg(s.desk));
    // The grant's expiry, in milliseconds since the epoch, is checked only after the program is up
    // and the calls are sent. That way the time spent bringing the program up counts against the
    // grant.
    if (!HandOver(options, persons, error))
        return false;
    // The table server admits the login only on an unexpired grant: a
    // program that was slow to come up is told apart from a refusal.
    if (QDateTime::currentMSecsSinceEpoch() > s.expires)
        m_log(QStringLiteral("warning: the lobby's grant for this seat expired before the table "
                             "was open; the table server will refuse the login"));
    return true;
}

bool CTableHandOver::HandOver(const CHallOptions& options,
                              const std::vector<CPersonRecord>& persons, std::string& error) {
    std::vector<HallCall> calls;
    if (!tableCalls(options, persons, m_resources, calls, error))
        return false;
    // The session of an earlier table goes first: its program has left.
    m_session.reset();
    m_session = std::make_unique<CHallSession>(m_bus, m_events, m_log);
    connect(m_session.get(), &CHallSession::ProgramGone, this, &CTableHandOver::ProgramGone);
    connect(m_session.get(), &CHallSession::AgreeOrNot, this, &CTableHandOver::AgreeOrNot);
    // The three steps run in order and stop at the first one that fails. The new session stays in
    // m_session even then, so a later Join still goes to it.
    if (!m_session->BringUp(m_program, options.waitSeconds * 1000, error) ||
        !m_session->Send(calls, error) || !m_session->Send(openTableCalls(options), error))
        return false;
    m_log(QStringLiteral("table handed over"));
    return true;
}

bool CTableHandOver::Join(const QString& inviter, std::int32_t joinedId, std::string& error) {
    if (!m_session) {
        error = "no table has been handed over";
        return false;
    }
    return m_session->Send({joinTeamCall(CHallInvite{inviter.toStdString(), joinedId})}, error);
}

} // namespace hall
