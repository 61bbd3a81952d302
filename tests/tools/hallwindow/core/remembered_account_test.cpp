// What the sign-in page starts with: the settings keep the server, TLS
// switch, user and room; the password lives only in the secret store, and
// only while `remember` is ticked.
#include "tests/tools/hallwindow/core/CFakeSecretStore.h"
#include "tools/hallwindow/core/CRememberedAccount.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hallwindow {
namespace {

using namespace Qt::StringLiterals;

struct RememberedAccount : ::testing::Test {
    QTemporaryDir dir;
    test::CFakeSecretStore secrets;
    QString File() const { return dir.filePath(u"hall.conf"_s); }
    CRememberedAccount Memory() { return CRememberedAccount(secrets, File()); }
    QByteArray Settings() const {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RememberedAccount, NothingKeptStartsEmpty) {
    const Account a = Memory().Load();
    EXPECT_TRUE(a.server.isEmpty());
    EXPECT_TRUE(a.user.isEmpty());
    EXPECT_TRUE(a.password.isEmpty());
    EXPECT_FALSE(a.remember);
    EXPECT_FALSE(a.tls);
    EXPECT_EQ(Memory().Room(), 0);
}

TEST_F(RememberedAccount, ThePasswordOnlyInTheSecretStoreAndOnlyWhenAskedFor) {
    Memory().Keep(Account{u"lobby.example:7000"_s, true, u"lee"_s, u"correct horse"_s, true});
    Memory().KeepRoom(2);
    Account a = Memory().Load();
    EXPECT_EQ(a.server, u"lobby.example:7000"_s);
    EXPECT_TRUE(a.tls);
    EXPECT_EQ(a.user, u"lee"_s);
    EXPECT_TRUE(a.remember);
    EXPECT_EQ(a.password, u"correct horse"_s);
    EXPECT_EQ(Memory().Room(), 2);
    EXPECT_FALSE(Settings().isEmpty());
    EXPECT_FALSE(Settings().contains("correct horse")) << Settings().toStdString();

    // The store lost it (another desktop, a cleared keyring): the tick
    // stays, the password is typed again.
    secrets.kept.clear();
    a = Memory().Load();
    EXPECT_TRUE(a.remember);
    EXPECT_TRUE(a.password.isEmpty());

    // Un-ticked: forgotten at once, and not offered again.
    Memory().Keep(Account{u"lobby.example:7000"_s, true, u"lee"_s, u"correct horse"_s, true});
    Memory().Forget(Account{u"lobby.example:7000"_s, true, u"lee"_s, QString(), false});
    EXPECT_TRUE(secrets.kept.empty());
    a = Memory().Load();
    EXPECT_FALSE(a.remember);
    EXPECT_TRUE(a.password.isEmpty());
    EXPECT_EQ(a.user, u"lee"_s) << "the user is still remembered";
}

TEST_F(RememberedAccount, APasswordKeptForAnotherUserIsNotOffered) {
    secrets.Store(u"lobby.example:7000"_s, u"ann"_s, u"ann's password"_s);
    Memory().Keep(Account{u"lobby.example:7000"_s, false, u"lee"_s, u"correct horse"_s, true});
    EXPECT_EQ(Memory().Load().password, u"correct horse"_s);
    Memory().Keep(Account{u"other:7000"_s, false, u"lee"_s, u"x"_s, false});
    EXPECT_TRUE(Memory().Load().password.isEmpty());
    EXPECT_EQ(secrets.kept.size(), 2u) << "un-ticking forgets that server's password only";
}

} // namespace
} // namespace hallwindow
