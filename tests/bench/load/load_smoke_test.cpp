// A short load run against a server started for it: the tables play the
// pilot's game, every verdict is the pilot's, and the figures are sane.

#include "bench/load/CLoadRun.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <optional>

namespace load {
namespace {

// Three roles per table (two seats and one watcher) give 4 * 3 logins. The report comes only
// through the callback, which the wait below polls.
TEST(LoadSmoke, ScriptedTablesAreJudgedAsThePilotWas) {
    CLoadOptions o;
    o.spawnServer = QStringLiteral(SERVER_BIN);
    o.tables = 4;
    o.watchers = 1;
    o.paceS = 0.1;
    o.durationS = 1.5;
    // The 45000 ms wait below is kept above this 40 s bound.
    o.hardBoundS = 40;
    std::optional<CLoadReport> report;
    CLoadRun run(o, [&](const CLoadReport& r) { report = r; });
    run.Start();
    ASSERT_TRUE(test_support::waitUntil([&] { return report.has_value(); }, 45000));
    const CLoadReport& r = *report;
    SCOPED_TRACE(r.Text().toStdString());
    EXPECT_EQ(r.verdictOfRun, QStringLiteral("ok"));
    EXPECT_EQ(r.counters.tablesPeak, 4);
    EXPECT_EQ(r.counters.loginsDone, 4 * 3);
    EXPECT_GT(r.counters.shotsJudged, 0);
    EXPECT_GT(r.shotsPerS, 0);
    EXPECT_EQ(r.counters.disagreements, 0);
    EXPECT_EQ(r.counters.outOfStep, 0);
    EXPECT_EQ(r.counters.errors, 0);
    EXPECT_EQ(r.counters.disconnects, 0);
    // Each judged shot adds exactly one sample to the verdict latencies.
    EXPECT_EQ(r.verdict.count, r.counters.shotsJudged);
    EXPECT_GT(r.verdict.p50Ms, 0);
    EXPECT_LE(r.verdict.p50Ms, r.verdict.p99Ms);
    EXPECT_LE(r.verdict.p99Ms, r.verdict.maxMs);
    EXPECT_GT(r.serverRssEmptyKb, 0);
    // The resident memory measured with tables running is expected to be at least the idle figure.
    EXPECT_GE(r.serverRssFullKb, r.serverRssEmptyKb);
}

// A missing server binary must still yield a report whose verdict starts with "failed", and it
// must arrive inside the 15 s wait.
TEST(LoadSmoke, AServerThatIsNotThereFailsWithinTheBound) {
    CLoadOptions o;
    o.spawnServer = QStringLiteral("/nonexistent/billiards-server");
    o.hardBoundS = 5;
    std::optional<CLoadReport> report;
    CLoadRun run(o, [&](const CLoadReport& r) { report = r; });
    run.Start();
    ASSERT_TRUE(test_support::waitUntil([&] { return report.has_value(); }, 15000));
    EXPECT_TRUE(report->verdictOfRun.startsWith(QStringLiteral("failed")))
        << report->verdictOfRun.toStdString();
}

} // namespace
} // namespace load
