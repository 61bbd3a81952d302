// The load accounts: made once in the lobby's database and kept, only the
// missing ones made again, and every one signs in with the load password
// through the lobby's own store.

#include "bench/load/LobbyAccounts.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

namespace load {
namespace {

TEST(LobbyAccounts, OnlyTheMissingAreMadeAndAllSignIn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lobby.db"));
    const CAccountSetup first = EnsureAccounts(path, 3);
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.created, 3);
    const CAccountSetup second = EnsureAccounts(path, 5);
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_EQ(second.created, 2);

    lobby::CStoreConfig config;
    config.path = path;
    QString error;
    auto store = lobby::CLobbyStore::Open(config, error);
    ASSERT_TRUE(store) << error.toStdString();
    // One made in each call: the hash they share checks the password.
    for (const int n : {0, 4}) {
        const auto person = store->SignIn(LoadUser(n), LoadPassword(), QStringLiteral("10.0.0.1"));
        ASSERT_TRUE(std::holds_alternative<lobbyproto::Person>(person)) << n;
        EXPECT_EQ(std::get<lobbyproto::Person>(person).user, LoadUser(n));
    }
    const auto wrong =
        store->SignIn(LoadUser(1), QStringLiteral("not-the-password"), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(std::holds_alternative<lobbyproto::ErrorCode>(wrong));
    EXPECT_EQ(std::get<lobbyproto::ErrorCode>(wrong), lobbyproto::ErrorCode::WrongPassword);
}

TEST(LobbyAccounts, ADatabaseThatCannotBeOpenedIsReported) {
    const CAccountSetup setup = EnsureAccounts(QStringLiteral("/nonexistent/folder/lobby.db"), 2);
    EXPECT_FALSE(setup.error.isEmpty());
    EXPECT_EQ(setup.created, 0);
}

} // namespace
} // namespace load
