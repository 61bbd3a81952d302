/*
 * Starts a lobby and its table servers for a load run. SetUp ensures the accounts, writes the
 * lobby's config and secret file into the run's folder and starts the lobby. Once the lobby
 * reports its address, SpawnServers starts each table server pointed at the lobby's control
 * endpoint. WatchRegistrations then tails the lobby's log until it has counted a registration for
 * every server and each server has reported its own address. `ready` comes once at that point, and
 * a timer bounds the wait.
 */
#include "bench/load/CLobbyStage.h"

#include "bench/load/LoadScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>

namespace load {

namespace {

constexpr int kRegistrationTickMs = 50;
constexpr int kRegistrationBoundMs = 15000;
// Persons in one room by default: thirty tables of two players and one
// watcher, as the lobby's default rooms hold.
constexpr int kRoomPersons = 90;
constexpr int kRoomsMax = 99; // what one lobby lists
constexpr int kRoomTablesMax = 500;

// The program beside this one (the build's bin folder, or an install's).
QString Beside(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

bool WriteLoadFile(const QString& path, const QByteArray& bytes, bool secret) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A secret is written where only its owner can read it, as the lobby demands.
    if (secret && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // Permissions are narrowed before any byte is written; the result is true only when every byte
    // went in.
    return f.write(bytes) == bytes.size();
}

QByteArray LoadServerConfig(int connections, int tables, uint32_t rackSeed) {
    // Limits get headroom above the run's needs: 64 more connections and 8 more tables. rackSeed
    // is stored as a JSON number, a double, which holds any uint32_t exactly.
    const QJsonObject config{
        {QStringLiteral("maxConnections"), connections + 64},
        {QStringLiteral("maxTables"), tables + 8},
        {QStringLiteral("rackSeed"), static_cast<double>(rackSeed)},
        {QStringLiteral("seed"), 7},
    };
    return QJsonDocument(config).toJson();
}

CLobbyStage::CLobbyStage(const CLoadOptions& options, QString dir, std::function<void()> ready,
                         std::function<void(const QString&)> failed)
    : m_options(options), m_sDir(std::move(dir)), m_ready(std::move(ready)),
      m_failed(std::move(failed)) {
    m_registrations.setInterval(kRegistrationTickMs);
    connect(&m_registrations, &QTimer::timeout, this, [this] { WatchRegistrations(); });
}

CLobbyStage::~CLobbyStage() {
    m_registrations.stop();
    m_servers.clear();
    m_lobby.reset();
}

bool CLobbyStage::SetUp() {
    const QString db = m_options.lobbyDb.isEmpty()
                           ? QDir(m_sDir).filePath(QStringLiteral("lobby.db"))
                           : m_options.lobbyDb;
    const CAccountSetup accounts = EnsureAccounts(db, m_options.Players());
    if (!accounts.error.isEmpty()) {
        m_failed(QStringLiteral("the accounts: %1").arg(accounts.error));
        return false;
    }
    m_accounts = accounts;

    // The rooms: ninety persons each, or as many as 99 rooms need.
    const int perRoom = m_options.roomTables > 0
                            ? m_options.roomTables
                            : std::max(std::max(1, kRoomPersons / (kWatcher + m_options.watchers)),
                                       (m_options.tables + kRoomsMax - 1) / kRoomsMax);
    // With two players and one watcher per table, the default is max(90 / 3, ceil(tables / 99)):
    // 100 tables make 4 rooms of 30, and 4000 tables make 98 rooms of 41. A given roomTables is
    // used as is, so it can yield more than 99 rooms.
    const int rooms = (m_options.tables + perRoom - 1) / perRoom;
    if (perRoom > kRoomTablesMax || rooms > kRoomsMax) {
        m_failed(QStringLiteral("%1 tables do not fit %2 rooms of %3 tables")
                     .arg(m_options.tables)
                     .arg(kRoomsMax)
                     .arg(kRoomTablesMax));
        return false;
    }
    QJsonArray roomList;
    // Rooms are numbered from 1 and each holds perRoom tables, so spare tables sit at the end.
    for (int r = 1; r <= rooms; ++r)
        roomList.append(QJsonObject{{QStringLiteral("id"), r},
                                    {QStringLiteral("name"), QStringLiteral("load %1").arg(r)},
                                    {QStringLiteral("tables"), perRoom}});
    m_sSecretFile = QDir(m_sDir).filePath(QStringLiteral("table-servers.secret"));
    // The secret shared by the lobby and its servers is two random 64-bit numbers in hex, written
    // with a newline.
    const QByteArray secret = QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                              QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    // With port 0 in the config, the address the servers use comes from the callback the started
    // lobby calls, SpawnServers.
    const QJsonObject config{
        {QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), 0},
        {QStringLiteral("database"),
         QJsonObject{{QStringLiteral("driver"), QStringLiteral("sqlite")},
                     {QStringLiteral("path"), QFileInfo(db).absoluteFilePath()}}},
        {QStringLiteral("secretFile"), m_sSecretFile},
        {QStringLiteral("rooms"), roomList},
    };
    const QString configPath = QDir(m_sDir).filePath(QStringLiteral("lobby.json"));
    if (!WriteLoadFile(m_sSecretFile, secret + '\n', true) ||
        !WriteLoadFile(configPath, QJsonDocument(config).toJson(), false)) {
        m_failed(QStringLiteral("cannot write the lobby's config"));
        return false;
    }
    // Its log tells when the table servers have registered.
    m_sLobbyLog = m_options.lobbyLog.isEmpty() ? QDir(m_sDir).filePath(QStringLiteral("lobby.log"))
                                               : m_options.lobbyLog;
    m_lobby = std::make_unique<CSpawnedProcess>(
        QStringLiteral("the lobby"),
        [this](const QString& host, long port) { SpawnServers(host, port); }, m_failed);
    m_lobby->Start(m_options.lobbyProgram.isEmpty() ? Beside(QStringLiteral("billiards-lobby"))
                                                    : m_options.lobbyProgram,
                   {QStringLiteral("--config"), configPath}, m_sLobbyLog);
    return true;
}

void CLobbyStage::SpawnServers(const QString& lobbyHost, long lobbyPort) {
    // m_url is the lobby's address for clients; the servers are given its /control path.
    m_url = QUrl(QStringLiteral("ws://%1:%2").arg(lobbyHost).arg(lobbyPort));
    const QString control = QStringLiteral("ws://%1:%2/control").arg(lobbyHost).arg(lobbyPort);
    for (int k = 1; k <= m_options.servers; ++k) {
        // Any one server may be handed every table.
        const QString configPath = QDir(m_sDir).filePath(QStringLiteral("server-%1.json").arg(k));
        if (!WriteLoadFile(
                configPath,
                LoadServerConfig(m_options.Players(), m_options.tables, m_options.rackSeed), false))
            return m_failed(QStringLiteral("cannot write a server's config"));
        QString log = m_options.serverLog;
        // With several servers, each log name gets its server's number, so the servers do not
        // share one file.
        if (!log.isEmpty() && m_options.servers > 1)
            log += QStringLiteral(".%1").arg(k);
        auto server = std::make_unique<CServerProcess>();
        CServerProcess& s = *server;
        // The lambda keeps a reference to the server's heap object, which stays put when its
        // unique_ptr moves into m_servers. The name it sets is where players reach this server.
        s.process = std::make_unique<CSpawnedProcess>(
            QStringLiteral("table server %1").arg(k),
            [&s](const QString& host, long port) {
                s.name = QStringLiteral("%1:%2").arg(host).arg(port);
            },
            m_failed);
        // Each server gets port 0 and a distinct name, and registers with the lobby using the
        // shared secret file.
        s.process->Start(m_options.spawnServer,
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--config"),
                          configPath, QStringLiteral("--lobby"), control,
                          QStringLiteral("--secret-file"), m_sSecretFile, QStringLiteral("--name"),
                          QStringLiteral("load-%1").arg(k)},
                         log);
        m_servers.push_back(std::move(server));
    }
    m_registrations.start();
    // If polling is still on after 15 s, the setup fails with the count registered so far.
    QTimer::singleShot(kRegistrationBoundMs, this, [this] {
        if (m_registrations.isActive())
            m_failed(QStringLiteral("%1 of %2 table servers registered with the lobby")
                         .arg(m_nRegistered)
                         .arg(m_options.servers));
    });
}

// Sits before every server is registered would all go to the first one.
void CLobbyStage::WatchRegistrations() {
    // The log is reopened each tick and read from where the last tick stopped; a failed open or
    // seek just waits for the next tick.
    QFile f(m_sLobbyLog);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(m_nLogOffset))
        return;
    m_logTail += f.readAll();
    m_nLogOffset = f.pos();
    // Only complete lines are counted. A partial last line stays in m_logTail until its newline
    // arrives, so a registration split across reads counts once.
    const qsizetype end = m_logTail.lastIndexOf('\n');
    if (end < 0)
        return;
    for (const QByteArray& line : m_logTail.left(end).split('\n'))
        m_nRegistered += line.contains(": registered from ") ? 1 : 0;
    m_logTail.remove(0, end + 1);
    const bool named = std::all_of(m_servers.begin(), m_servers.end(),
                                   [](const auto& s) { return !s->name.isEmpty(); });
    // Polling stops before `ready`, so `ready` is called once. Each server must also have reported
    // its address, since the players need it.
    if (m_nRegistered >= m_options.servers && named) {
        m_registrations.stop();
        m_ready();
    }
}

} // namespace load
