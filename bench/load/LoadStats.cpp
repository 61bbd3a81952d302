/*
 * Turns raw measurements into the run's summary. Summarize sorts latency samples and takes
 * nearest-rank percentiles in milliseconds. CLoadReport combines those with the counters and the
 * process figures. Text renders aligned lines and leaves out some figures that are still -1, while
 * Json writes every figure under flat, fixed keys.
 */
#include "bench/load/LoadStats.h"

#include <algorithm>
#include <cmath>

namespace load {

namespace {

// Nearest rank on samples already sorted: the rank is ceil(p·n), clamped to 1…n, and the sample at
// index rank−1 is taken. With 200 samples, p99 is rank 198, index 197. With 3 samples, p50 is
// ceil(1.5) = 2, the middle one. p = 1 gives the largest sample, and empty input gives 0.
double percentileMs(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    const std::size_t i = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    // Samples are in microseconds, so 1500 us reads as 1.5 ms.
    return static_cast<double>(sorted[i]) / 1000.0;
}

} // namespace

// Takes the samples by value so that sorting leaves the caller's vector alone; a caller passing
// with std::move avoids the copy.
CLatency Summarize(std::vector<int64_t> samplesUs) {
    std::sort(samplesUs.begin(), samplesUs.end());
    CLatency l;
    l.count = static_cast<int64_t>(samplesUs.size());
    l.p50Ms = percentileMs(samplesUs, 0.50);
    l.p99Ms = percentileMs(samplesUs, 0.99);
    l.maxMs = percentileMs(samplesUs, 1.0);
    return l;
}

// Memory growth from the empty server to the full one, spread over the most tables open at once.
// 50000 KB empty, 62000 KB full and 120 tables give 100 KB per table. The result is -1 when memory
// was not measured or no table was reached.
double CLoadReport::KbPerTable() const {
    if (serverRssEmptyKb < 0 || serverRssFullKb < 0 || counters.tablesPeak <= 0)
        return -1;
    return static_cast<double>(serverRssFullKb - serverRssEmptyKb) /
           static_cast<double>(counters.tablesPeak);
}

QString CLoadReport::Text() const {
    const CLoadCounters& c = counters;
    QString s;
    // Each label is padded to one column so the values line up. Rates and times use fixed
    // decimals.
    s += QStringLiteral("tables %1 (+%2 watchers each), a shot every %3 s per table\n")
             .arg(tables)
             .arg(watchersPerTable)
             .arg(paceS);
    s += QStringLiteral("concurrent tables reached  %1\n").arg(c.tablesPeak);
    s += QStringLiteral("logins                     %1 in %2 s: %3 /s\n")
             .arg(c.loginsDone)
             .arg(rampS, 0, 'f', 1)
             .arg(loginsPerS, 0, 'f', 0);
    s += QStringLiteral("judged shots               %1 /s over %2 s\n")
             .arg(shotsPerS, 0, 'f', 1)
             .arg(windowS, 0, 'f', 1);
    s += QStringLiteral("verdict latency            p50 %1 ms  p99 %2 ms  max %3 ms  (%4 shots)\n")
             .arg(verdict.p50Ms, 0, 'f', 2)
             .arg(verdict.p99Ms, 0, 'f', 2)
             .arg(verdict.maxMs, 0, 'f', 2)
             .arg(verdict.count);
    // Whether the memory line shows figures depends on the empty figure alone. The CPU line below
    // is left out while its figure is still -1.
    if (serverRssEmptyKb >= 0)
        s += QStringLiteral("server memory              %1 KB empty, %2 KB full: %3 KB per table\n")
                 .arg(serverRssEmptyKb)
                 .arg(serverRssFullKb)
                 .arg(KbPerTable(), 0, 'f', 1);
    else
        s += QStringLiteral("server memory              unknown (no server pid)\n");
    if (serverCpuPercent >= 0)
        s += QStringLiteral("server CPU                 %1 % of one core over the window, "
                            "%2 ms per judged shot\n")
                 .arg(serverCpuPercent, 0, 'f', 1)
                 .arg(serverCpuMsPerShot, 0, 'f', 2);
    s +=
        QStringLiteral("generator CPU              %1 % of one core over the window, %2 s in all\n")
            .arg(ownCpuPercent, 0, 'f', 1)
            .arg(ownCpuTotalS, 0, 'f', 1);
    // Printed when either wait figure is known; the unknown one then shows as -1.0.
    if (serverWaitPercent >= 0 || ownWaitPercent >= 0)
        s +=
            QStringLiteral("waiting for a processor    server %1 %, generator %2 % of the window\n")
                .arg(serverWaitPercent, 0, 'f', 1)
                .arg(ownWaitPercent, 0, 'f', 1);
    s +=
        QStringLiteral("disconnects / reconnects   %1 / %2\n").arg(c.disconnects).arg(c.reconnects);
    s += QStringLiteral("disagreeing verdicts       %1\n").arg(c.disagreements);
    s += QStringLiteral("verdicts for a rebuild     %1\n").arg(c.rebuildVerdicts);
    s += QStringLiteral("tables out of step         %1\n").arg(c.outOfStep);
    s += QStringLiteral("tables ended by the server %1\n").arg(c.tablesEndedEarly);
    s += QStringLiteral("errors                     %1\n").arg(c.errors);
    s += QStringLiteral("result                     %1\n").arg(verdictOfRun);
    return s;
}

// Keys stay flat so that CLobbyReport::Json can add its own beside them. Unmeasured figures keep
// their -1 here rather than being left out.
QJsonObject CLoadReport::Json() const {
    const CLoadCounters& c = counters;
    return QJsonObject{
        {QStringLiteral("tables"), tables},
        {QStringLiteral("watchersPerTable"), watchersPerTable},
        {QStringLiteral("paceS"), paceS},
        {QStringLiteral("tablesReached"), static_cast<double>(c.tablesPeak)},
        {QStringLiteral("logins"), static_cast<double>(c.loginsDone)},
        {QStringLiteral("loginsPerS"), loginsPerS},
        {QStringLiteral("windowS"), windowS},
        {QStringLiteral("shotsPerS"), shotsPerS},
        {QStringLiteral("verdictShots"), static_cast<double>(verdict.count)},
        {QStringLiteral("verdictP50Ms"), verdict.p50Ms},
        {QStringLiteral("verdictP99Ms"), verdict.p99Ms},
        {QStringLiteral("verdictMaxMs"), verdict.maxMs},
        {QStringLiteral("serverRssEmptyKb"), static_cast<double>(serverRssEmptyKb)},
        {QStringLiteral("serverRssFullKb"), static_cast<double>(serverRssFullKb)},
        {QStringLiteral("serverKbPerTable"), KbPerTable()},
        {QStringLiteral("serverCpuPercent"), serverCpuPercent},
        {QStringLiteral("serverCpuMsPerShot"), serverCpuMsPerShot},
        {QStringLiteral("ownCpuPercent"), ownCpuPercent},
        {QStringLiteral("serverWaitPercent"), serverWaitPercent},
        {QStringLiteral("ownWaitPercent"), ownWaitPercent},
        {QStringLiteral("ownCpuTotalS"), ownCpuTotalS},
        {QStringLiteral("disconnects"), static_cast<double>(c.disconnects)},
        {QStringLiteral("reconnects"), static_cast<double>(c.reconnects)},
        {QStringLiteral("disagreements"), static_cast<double>(c.disagreements)},
        {QStringLiteral("rebuildVerdicts"), static_cast<double>(c.rebuildVerdicts)},
        {QStringLiteral("outOfStep"), static_cast<double>(c.outOfStep)},
        {QStringLiteral("tablesEndedEarly"), static_cast<double>(c.tablesEndedEarly)},
        {QStringLiteral("errors"), static_cast<double>(c.errors)},
        {QStringLiteral("result"), verdictOfRun},
    };
}

} // namespace load
