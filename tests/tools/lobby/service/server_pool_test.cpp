#include "tools/lobby/service/CServerPool.h"

#include <gtest/gtest.h>

namespace lobby {
namespace {

using namespace Qt::StringLiterals;

// Tables spread over the servers: each new one goes to the server with the
// fewest in use, at its smallest free desk, and a returned desk is reused.
TEST(ServerPool, SpreadsTablesAndReusesDesks) {
    CServerPool pool;
    EXPECT_FALSE(pool.TakeDesk());
    const int a = pool.Register(u"a"_s, u"127.0.0.1"_s, 7100, 3);
    const int b = pool.Register(u"b"_s, u"127.0.0.1"_s, 7101, 1);
    struct Step {
        int server;
        int desk;
    };
    const Step expected[] = {{a, 1}, {b, 1}, {a, 2}, {a, 3}};
    for (const Step& e : expected) {
        const auto d = pool.TakeDesk();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->server, e.server);
        EXPECT_EQ(d->desk, e.desk);
    }
    EXPECT_FALSE(pool.TakeDesk()) << "every desk is in use";
    EXPECT_FALSE(pool.HasFreeDesk());
    pool.ReturnDesk({a, 2});
    const auto again = pool.TakeDesk();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->server, a);
    EXPECT_EQ(again->desk, 2);
}

// A server that registers again under its name keeps its number and its
// desks; one that is offline gets no new tables.
TEST(ServerPool, KnownByNameAcrossReconnections) {
    CServerPool pool;
    const int a = pool.Register(u"a"_s, u"h1"_s, 7100, 2);
    ASSERT_TRUE(pool.TakeDesk());
    pool.SetOffline(a);
    EXPECT_FALSE(pool.TakeDesk());
    EXPECT_EQ(pool.Register(u"a"_s, u"h2"_s, 7200, 2), a);
    EXPECT_EQ(pool.Find(a)->host, u"h2"_s);
    const auto d = pool.TakeDesk();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->desk, 2) << "desk 1 is still in use from before the drop";
}

// Desks the server reports in use (its tables outlived the lobby's memory of
// them) go to no new table, count towards its load, and are free again once
// it reports them so.
TEST(ServerPool, DesksTheServerReportsInUseAreNotHandedOut) {
    CServerPool pool;
    const int a = pool.Register(u"a"_s, u"h"_s, 7100, 3, {1, 3});
    const int b = pool.Register(u"b"_s, u"h"_s, 7101, 3);
    struct Step {
        int server;
        int desk;
    };
    // a has two busy already: b gets the next two, then a its only free desk.
    const Step expected[] = {{b, 1}, {b, 2}, {a, 2}, {b, 3}};
    for (const Step& e : expected) {
        const auto d = pool.TakeDesk();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->server, e.server);
        EXPECT_EQ(d->desk, e.desk);
    }
    EXPECT_FALSE(pool.TakeDesk()) << "a's reserved desks fill it";
    EXPECT_FALSE(pool.HasFreeDesk());

    pool.ReportDesk(a, 3, false);
    const auto freed = pool.TakeDesk();
    ASSERT_TRUE(freed);
    EXPECT_EQ(freed->server, a);
    EXPECT_EQ(freed->desk, 3);

    // A desk of the lobby's own table that the server still reports in use
    // stays busy after the table returns it, until the server frees it too.
    pool.ReportDesk(a, 2, true);
    pool.ReturnDesk({a, 2});
    EXPECT_FALSE(pool.TakeDesk());
    pool.ReportDesk(a, 2, false);
    const auto again = pool.TakeDesk();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->desk, 2);
}

// A registration says which desks are in use now: what an earlier one
// reported is forgotten.
TEST(ServerPool, ARegistrationReplacesTheDesksReported) {
    CServerPool pool;
    const int a = pool.Register(u"a"_s, u"h"_s, 7100, 2, {1, 2});
    EXPECT_FALSE(pool.TakeDesk());
    pool.SetOffline(a);
    EXPECT_EQ(pool.Register(u"a"_s, u"h"_s, 7100, 2, {2}), a);
    const auto d = pool.TakeDesk();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->desk, 1);
}

} // namespace
} // namespace lobby
