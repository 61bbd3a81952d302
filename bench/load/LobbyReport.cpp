/*
 * Extends the direct run's report with lobby figures. Text and Json each start from CLoadReport's
 * own output for all servers together. They then append the lobby's sign-in, sit-to-login and
 * resource figures, and finally one block per table server in perServer's order.
 */
#include "bench/load/LobbyReport.h"

namespace load {

namespace {

// One latency in the fixed form the lobby lines share: the three percentiles to two decimals, then
// the sample count.
QString LatencyText(const CLatency& l) {
    return QStringLiteral("p50 %1 ms  p99 %2 ms  max %3 ms  (%4)")
        .arg(l.p50Ms, 0, 'f', 2)
        .arg(l.p99Ms, 0, 'f', 2)
        .arg(l.maxMs, 0, 'f', 2)
        .arg(l.count);
}

// Writes prefix + "P50Ms", "P99Ms" and "MaxMs", so the prefix "sit" gives sitP50Ms and the like.
// The count is not written.
void PutLatency(QJsonObject& o, const QString& prefix, const CLatency& l) {
    o[prefix + QStringLiteral("P50Ms")] = l.p50Ms;
    o[prefix + QStringLiteral("P99Ms")] = l.p99Ms;
    o[prefix + QStringLiteral("MaxMs")] = l.maxMs;
}

} // namespace

// Same rule as CLoadReport::KbPerTable, but for one server: -1 when either memory figure is
// missing or the server held no table.
double CServerFigures::KbPerTable() const {
    if (rssEmptyKb < 0 || rssFullKb < 0 || tablesPeak <= 0)
        return -1;
    return static_cast<double>(rssFullKb - rssEmptyKb) / static_cast<double>(tablesPeak);
}

QString CLobbyReport::Text() const {
    QString s = load.Text();
    s += QStringLiteral("lobby, %1 table server(s)\n").arg(servers);
    // The accounts line appears only when this run had to make accounts.
    if (accountsCreated > 0)
        s += QStringLiteral("accounts made              %1 in %2 s\n")
                 .arg(accountsCreated)
                 .arg(accountSetupS, 0, 'f', 1);
    s += QStringLiteral("sign-ins                   %1 in %2 s: %3 /s, %4\n")
             .arg(signIns)
             .arg(signInS, 0, 'f', 1)
             .arg(signInsPerS, 0, 'f', 1)
             .arg(LatencyText(signIn));
    // Left out while the lobby's CPU over the sign-in phase was not measured (-1).
    if (lobbyCpuSignInPercent >= 0)
        s += QStringLiteral("lobby CPU while signing in %1 % of one core, %2 ms per sign-in, "
                            "its main thread %3 % waiting for a processor, %4 KB resident after\n")
                 .arg(lobbyCpuSignInPercent, 0, 'f', 1)
                 .arg(lobbyCpuMsPerSignIn, 0, 'f', 1)
                 .arg(lobbyWaitSignInPercent, 0, 'f', 1)
                 .arg(lobbyRssSignedInKb);
    s += QStringLiteral("sit → seat                 %1\n").arg(LatencyText(sit));
    s += QStringLiteral("seat → table login         %1\n").arg(LatencyText(seatToLogin));
    s += QStringLiteral("sit → table login          %1\n").arg(LatencyText(sitToLogin));
    if (lobbyCpuPercent >= 0)
        s += QStringLiteral("lobby over the window      %1 % of one core, %2 KB resident\n")
                 .arg(lobbyCpuPercent, 0, 'f', 1)
                 .arg(lobbyRssEndKb);
    // The first failure's text is added in parentheses only when there is one.
    s += QStringLiteral("lobby refusals tried again %1, players lost %2%3\n")
             .arg(retries)
             .arg(failedPlayers)
             .arg(firstFailure.isEmpty() ? QString()
                                         : QStringLiteral(" (first: %1)").arg(firstFailure));
    // Servers are numbered from 1, in perServer's order, matching the s1, s2 keys written by Json.
    for (std::size_t i = 0; i < perServer.size(); ++i) {
        const CServerFigures& f = perServer[i];
        s += QStringLiteral("server %1 (%2)  tables %3, %4 shots/s, verdict %5\n")
                 .arg(i + 1)
                 .arg(f.name)
                 .arg(f.tablesPeak)
                 .arg(f.shotsPerS, 0, 'f', 1)
                 .arg(LatencyText(f.verdict));
        // Shown only when the server's memory at the end of the window was measured.
        if (f.rssFullKb >= 0)
            s += QStringLiteral("           %1 KB empty, %2 KB full: %3 KB per table, CPU %4 %\n")
                     .arg(f.rssEmptyKb)
                     .arg(f.rssFullKb)
                     .arg(f.KbPerTable(), 0, 'f', 1)
                     .arg(f.cpuPercent, 0, 'f', 1);
    }
    return s;
}

// Adds the lobby figures as top-level keys of the load report's object.
QJsonObject CLobbyReport::Json() const {
    QJsonObject o = load.Json();
    o[QStringLiteral("servers")] = servers;
    o[QStringLiteral("accountsCreated")] = accountsCreated;
    o[QStringLiteral("accountSetupS")] = accountSetupS;
    o[QStringLiteral("signIns")] = static_cast<double>(signIns);
    o[QStringLiteral("signInS")] = signInS;
    o[QStringLiteral("signInsPerS")] = signInsPerS;
    PutLatency(o, QStringLiteral("signIn"), signIn);
    o[QStringLiteral("lobbyCpuSignInPercent")] = lobbyCpuSignInPercent;
    o[QStringLiteral("lobbyCpuMsPerSignIn")] = lobbyCpuMsPerSignIn;
    o[QStringLiteral("lobbyWaitSignInPercent")] = lobbyWaitSignInPercent;
    o[QStringLiteral("lobbyRssSignedInKb")] = static_cast<double>(lobbyRssSignedInKb);
    PutLatency(o, QStringLiteral("sit"), sit);
    PutLatency(o, QStringLiteral("seatToLogin"), seatToLogin);
    PutLatency(o, QStringLiteral("sitToLogin"), sitToLogin);
    o[QStringLiteral("lobbyCpuPercent")] = lobbyCpuPercent;
    o[QStringLiteral("lobbyRssEndKb")] = static_cast<double>(lobbyRssEndKb);
    o[QStringLiteral("lobbyRetries")] = static_cast<double>(retries);
    o[QStringLiteral("failedPlayers")] = static_cast<double>(failedPlayers);
    for (std::size_t i = 0; i < perServer.size(); ++i) {
        const CServerFigures& f = perServer[i];
        // Per-server keys take the prefix s1, s2 and so on; for example, s2VerdictP99Ms is the
        // second server's p99 verdict latency.
        const QString k = QStringLiteral("s%1").arg(i + 1);
        o[k + QStringLiteral("Tables")] = static_cast<double>(f.tablesPeak);
        o[k + QStringLiteral("ShotsPerS")] = f.shotsPerS;
        PutLatency(o, k + QStringLiteral("Verdict"), f.verdict);
        o[k + QStringLiteral("KbPerTable")] = f.KbPerTable();
        o[k + QStringLiteral("CpuPercent")] = f.cpuPercent;
    }
    return o;
}

} // namespace load
