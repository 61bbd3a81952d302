#pragma once
// A load run through the lobby: the lobby and its table servers (started
// here, or a lobby already running), a pilot on a server of its own (the
// lobby's servers admit only granted logins) dealing from the same rack
// seed, then every player signed in, seated by the lobby and logged in at
// the table server his grant names, where the scripted tables play as in a
// direct run. Every table server's tables are counted apart.

#include "bench/load/CLoadOptions.h"
#include "bench/load/CLoadTable.h"
#include "bench/load/CLobbySeater.h"
#include "bench/load/CLobbyStage.h"
#include "bench/load/CPilotTable.h"
#include "bench/load/CSpawnedProcess.h"
#include "bench/load/LobbyReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace load {

class CLobbyRun final : public QObject, private ILobbySeaterOwner {
public:
    // `finished` gets the report once, whatever happened.
    CLobbyRun(const CLoadOptions& options, std::function<void(const CLobbyReport&)> finished);
    ~CLobbyRun() override;

    void Start();

private:
    // A table server the lobby sends players to, and its tables' figures.
    struct CServer {
        QString name;   // HOST:PORT as the grants name it
        qint64 pid = 0; // 0: unknown (a running lobby's server)
        CLoadShared shared;
        int64_t shotsAtWindowStart = 0;
        double cpuAtWindowStart = -1;
        int64_t rssEmptyKb = -1;
    };

    void StageReady();
    void StartPilot();
    void PilotDone(const std::vector<CGameScript>& games, const QString& error);
    void OnTableSeated(const CSeatedTable& table) override;
    void OnSignInsDone() override;
    void ReportSignIns();
    void Ramp();
    void StartWindow();
    void EndWindow();
    void Fail(const QString& why);
    void Finish();
    CServer& ServerAt(const QString& host, long port);
    qint64 LobbyPid() const;
    CLoadCounters Totals() const;

    CLoadOptions m_options;
    std::function<void(const CLobbyReport&)> m_finished;
    CLobbyReport m_report;
    QTemporaryDir m_dir;
    QUrl m_lobbyUrl;
    std::unique_ptr<CLobbyStage> m_stage;
    std::vector<std::unique_ptr<CServer>> m_servers;
    std::unique_ptr<CSpawnedProcess> m_pilotServer;
    std::unique_ptr<CPilotTable> m_pilot;
    std::vector<CGameScript> m_games;
    std::unique_ptr<CLobbySeater> m_seater;
    std::vector<std::unique_ptr<CLoadTable>> m_tables;
    QTimer m_rampTimer;
    QTimer m_hardBound;
    QElapsedTimer m_clock;
    qint64 m_nRampStartMs = 0;
    qint64 m_nLastLoginMs = 0;
    qint64 m_nWindowStartMs = 0;
    double m_nLobbyCpuAtSignIn = -1;
    double m_nLobbyWaitAtSignIn = -1;
    double m_nLobbyCpuAtWindowStart = -1;
    double m_nOwnCpuAtWindowStart = 0;
    bool m_bSignInsReported = false;
    bool m_bWindowStarted = false;
    bool m_bFinished = false;
};

} // namespace load
