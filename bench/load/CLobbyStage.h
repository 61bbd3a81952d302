#pragma once
// The lobby and its table servers started for a lobby run: the accounts
// made in its database first, a generated config (SQLite, a shared secret
// in a file only its owner reads, the rooms), then the servers registered
// with it, every one dealing every rack from the run's rack seed. Ready once
// the lobby's log shows every server registered: sits before that would all
// go to the first one. Everything it started stops with it.

#include "bench/load/CLoadOptions.h"
#include "bench/load/CSpawnedProcess.h"
#include "bench/load/LobbyAccounts.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace load {

// A table server's config for a load run: limits raised for `connections`
// and `tables`, every rack dealt from `rackSeed`.
QByteArray LoadServerConfig(int connections, int tables, uint32_t rackSeed);
// Writes a file; a secret only its owner may read.
bool WriteLoadFile(const QString& path, const QByteArray& bytes, bool secret);

class CLobbyStage final : public QObject {
public:
    struct CServerProcess {
        QString name; // HOST:PORT where its players reach it
        std::unique_ptr<CSpawnedProcess> process;
    };

    // `ready` once every server is registered; `failed` once otherwise.
    CLobbyStage(const CLoadOptions& options, QString dir, std::function<void()> ready,
                std::function<void(const QString&)> failed);
    ~CLobbyStage() override;

    // False (with `failed` told) when nothing could be started.
    bool SetUp();
    const QUrl& Url() const { return m_url; }
    qint64 LobbyPid() const { return m_lobby ? m_lobby->Pid() : 0; }
    const std::vector<std::unique_ptr<CServerProcess>>& Servers() const { return m_servers; }
    const CAccountSetup& Accounts() const { return m_accounts; }

private:
    void SpawnServers(const QString& lobbyHost, long lobbyPort);
    void WatchRegistrations();

    CLoadOptions m_options;
    QString m_sDir;
    std::function<void()> m_ready;
    std::function<void(const QString&)> m_failed;
    CAccountSetup m_accounts;
    QString m_sSecretFile;
    QString m_sLobbyLog;
    qint64 m_nLogOffset = 0;
    QByteArray m_logTail;
    int m_nRegistered = 0;
    QTimer m_registrations;
    QUrl m_url;
    std::unique_ptr<CSpawnedProcess> m_lobby;
    std::vector<std::unique_ptr<CServerProcess>> m_servers;
};

} // namespace load
