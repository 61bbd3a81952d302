// Without a secret service on the session bus (as in CI) the store keeps
// nothing, finds nothing, forgets nothing, and does not crash.
#include "tools/hallwindow/core/CLibSecretStore.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace hallwindow {
namespace {

using namespace Qt::StringLiterals;

TEST(LibSecretStore, WithoutASecretServiceEveryCallFailsQuietly) {
    if (CLibSecretStore::Available())
        GTEST_SKIP() << "this session bus has a secret service; the test would touch it";
    QStringList log;
    CLibSecretStore store([&](const QString& line) { log << line; });
    EXPECT_FALSE(store.Store(u"127.0.0.1:7000"_s, u"lee"_s, u"correct horse"_s));
    EXPECT_FALSE(store.Lookup(u"127.0.0.1:7000"_s, u"lee"_s));
    store.Clear(u"127.0.0.1:7000"_s, u"lee"_s);
    EXPECT_FALSE(log.isEmpty()) << "the hall's log says why nothing was kept";
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(u"correct horse"_s)) << line.toStdString();
}

} // namespace
} // namespace hallwindow
