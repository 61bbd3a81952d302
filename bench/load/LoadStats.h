#pragma once
// What a load run counts, and its report: plain text for people, JSON for
// scripts.

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace load {

struct CLoadCounters {
    int64_t loginsDone = 0;
    int64_t shotsJudged = 0;     // verdicts received by their shooters
    int64_t disagreements = 0;   // a verdict or position not the pilot's
    int64_t rebuildVerdicts = 0; // the pilot's but for a rebuild after a reconnect
    int64_t outOfStep = 0;       // tables that left the script
    int64_t disconnects = 0;
    int64_t reconnects = 0;
    int64_t tablesEndedEarly = 0; // ended by the server before the run did
    int64_t errors = 0;           // sends refused, logins never answered
    int64_t tablesPlaying = 0;    // now
    int64_t tablesPeak = 0;

    // A run is sound when shots were judged, every table of `tables` played
    // and nothing disagreed, fell out of step or was refused.
    bool Sound(int64_t tables) const {
        return shotsJudged > 0 && disagreements == 0 && outOfStep == 0 && errors == 0 &&
               tablesPeak >= tables;
    }
};

// Percentiles of latency samples in microseconds; nearest rank.
struct CLatency {
    int64_t count = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
};
CLatency Summarize(std::vector<int64_t> samplesUs);

struct CLoadReport {
    int tables = 0;
    int watchersPerTable = 0;
    double paceS = 0;
    double rampS = 0;
    double loginsPerS = 0;
    double windowS = 0;
    double shotsPerS = 0;
    CLatency verdict;
    CLoadCounters counters;
    int64_t serverRssEmptyKb = -1;
    int64_t serverRssFullKb = -1;
    double serverCpuPercent = -1;   // over the window
    double serverCpuMsPerShot = -1; // its CPU time over the window per judged shot
    double serverWaitPercent = -1;  // ready to run but without a processor, over the window
    double ownCpuPercent = 0;       // the generator, over the window
    double ownWaitPercent = -1;
    double ownCpuTotalS = 0;
    QString verdictOfRun; // "ok", or what went wrong

    double KbPerTable() const;
    QString Text() const;
    QJsonObject Json() const;
};

} // namespace load
