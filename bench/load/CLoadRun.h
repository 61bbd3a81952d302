#pragma once
// A whole load run: the server (started here or already running), the
// pilot that records the script, the tables brought in at the connect rate,
// the measuring window once they all play, and the report. Every phase is
// bounded; the run as a whole by the hard bound.

#include "bench/load/CLoadOptions.h"
#include "bench/load/CLoadTable.h"
#include "bench/load/CPilotTable.h"
#include "bench/load/LoadStats.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace load {

class CLoadRun : public QObject {
public:
    // `finished` gets the report once, whatever happened.
    CLoadRun(const CLoadOptions& options, std::function<void(const CLoadReport&)> finished);
    ~CLoadRun() override;

    void Start();

private:
    void SpawnServer();
    void ServerOutput();
    void StartPilot();
    void PilotDone(const std::vector<CGameScript>& games, const QString& error);
    void Ramp();
    void StartWindow();
    void EndWindow();
    void Fail(const QString& why);
    void Finish();
    int64_t ServerPid() const;

    CLoadOptions m_options;
    std::function<void(const CLoadReport&)> m_finished;
    CLoadReport m_report;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    QByteArray m_serverOut;
    std::unique_ptr<CPilotTable> m_pilot;
    std::vector<CGameScript> m_games;
    CLoadShared m_shared;
    std::vector<std::unique_ptr<CLoadTable>> m_tables;
    QTimer m_rampTimer;
    QTimer m_hardBound;
    QElapsedTimer m_clock;
    std::size_t m_nTablesStarted = 0;
    qint64 m_nRampStartMs = 0;
    qint64 m_nLastLoginMs = 0;
    qint64 m_nWindowStartMs = 0;
    int64_t m_nShotsAtWindowStart = 0;
    double m_nServerCpuAtWindowStart = -1;
    double m_nOwnCpuAtWindowStart = 0;
    double m_nServerWaitAtWindowStart = -1;
    double m_nOwnWaitAtWindowStart = -1;
    bool m_bWindowStarted = false;
    bool m_bFinished = false;
};

} // namespace load
