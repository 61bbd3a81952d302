// billiards-lobby started as an operator or a script starts it: a config
// file, a SQLite database, "listening HOST:PORT" read back, players and a
// table server on loopback, and SIGTERM.
#include "game/lobbyproto/ControlAuth.h"
#include "tests/support/faults/CChildProcess.h"
#include "tests/support/tools/lobby/CLobbyClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using faults::CChildProcess;
using lobby::test::CLobbyClient;

// Written to the secret file, and used by the table server below to answer the control challenge.
const QByteArray kSecret = "shared by the table servers";
const QString kPassword = u"correct horse"_s;

class LobbyProgram : public ::testing::Test {
protected:
    // The file is written first and then made readable and writable by its owner only.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Writes the secret, with a trailing newline, and the config, then starts the lobby binary on
    // the config. It waits up to 20 s for a first line on stdout or for the process to exit. The
    // address comes from "listening HOST:PORT", where the host must be a dotted address. If no
    // such line appears, the assertion prints stderr.
    void Start(const QByteArray& config) {
        Write(u"secret"_s, kSecret + "\n");
        Write(u"lobby.json"_s, config);
        m_lobby = std::make_unique<CChildProcess>(
            QStringLiteral(LOBBY_BIN), QStringList{u"--config"_s, m_dir.filePath(u"lobby.json"_s)});
        ASSERT_TRUE(m_lobby->Started());
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return m_lobby->Out().contains(u'\n') || m_lobby->Finished(); }, 20000));
        const auto match = QRegularExpression(u"listening ([\\d.]+:\\d+)"_s).match(m_lobby->Out());
        ASSERT_TRUE(match.hasMatch()) << m_lobby->Err().toStdString();
        m_address = match.captured(1);
    }

    // A fresh temporary directory for each test; a second Start in the same test reuses it, so the
    // database file is still there.
    QTemporaryDir m_dir;
    std::unique_ptr<CChildProcess> m_lobby;
    QString m_address;
};

// Port 0 lets the system choose a free port, which Start reads back from the lobby's output.
constexpr const char* kConfig =
    R"({"address":"127.0.0.1","port":0,"secretFile":"secret","database":{"path":"lobby.db"}})";

TEST_F(LobbyProgram, ServesPlayersAndTableServersThenStopsCleanly) {
    Start(kConfig);
    CLobbyClient tableServer(u"ws://"_s + m_address + u"/control"_s);
    // The table server must answer the challenge's nonce with a MAC made from the shared secret
    // before it is Registered.
    const auto challenge = tableServer.NextAs<lobbyproto::Challenge>();
    ASSERT_TRUE(challenge);
    tableServer.Send(lobbyproto::Register{u"east"_s, u"127.0.0.1"_s, 7100, 20,
                                          lobbyproto::ControlMac(kSecret, challenge->nonce)});
    ASSERT_TRUE(tableServer.NextAs<lobbyproto::Registered>());

    CLobbyClient player(u"ws://"_s + m_address + u"/"_s);
    player.Send(lobbyproto::SignUp{u"lee"_s, kPassword, u"小李"_s, 1, 3}, 1);
    ASSERT_TRUE(player.Next(u"signedup"_s));
    player.Send(lobbyproto::SignIn{u"lee"_s, u"wrong password"_s}, 2);
    ASSERT_TRUE(player.Next(u"error"_s));
    // The sign-in as "LEE" succeeds with the account signed up as "lee", so user names match
    // without regard to case.
    player.Send(lobbyproto::SignIn{u"LEE"_s, kPassword}, 3);
    const auto welcome = player.NextAs<lobbyproto::Welcome>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->me.nick, u"小李"_s);
    ASSERT_EQ(welcome->rooms.size(), 2u) << "the default rooms";
    player.Send(lobbyproto::Enter{welcome->rooms[0].room}, 4);
    ASSERT_TRUE(player.Next(u"room"_s));
    // The lobby turns a sit into a Grant sent to the table server. Only after Granted does the
    // player get a seat, and it carries the registered server's port, 7100.
    player.Send(lobbyproto::Sit{5, 1, {}}, 5);
    const auto grant = tableServer.NextAs<lobbyproto::Grant>();
    ASSERT_TRUE(grant);
    tableServer.Send(lobbyproto::Granted{grant->grant});
    const auto seat = player.NextAs<lobbyproto::SeatGiven>();
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->seat.port, 7100);

    // On SIGTERM, the lobby must exit with code 0 and close both connections.
    m_lobby->Terminate();
    ASSERT_TRUE(test_support::waitUntil([&] { return m_lobby->Finished(); }, 20000));
    EXPECT_EQ(m_lobby->ExitCode(), 0) << m_lobby->Err().toStdString();
    EXPECT_TRUE(player.WaitClosed());
    EXPECT_TRUE(tableServer.WaitClosed());
    const QString log = m_lobby->Err();
    EXPECT_TRUE(log.contains(u"signed in: person"_s)) << log.toStdString();
    // The log must hold no password, no secret and no grant, whether raw or in hex.
    EXPECT_FALSE(log.contains(kPassword));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kSecret)));
    EXPECT_FALSE(log.contains(QString::fromLatin1(grant->grant.toHex())));

    // The account outlives the process.
    Start(kConfig);
    CLobbyClient again(u"ws://"_s + m_address + u"/"_s);
    again.Send(lobbyproto::SignIn{u"lee"_s, kPassword}, 1);
    ASSERT_TRUE(again.Next(u"welcome"_s)) << m_lobby->Err().toStdString();
}

// The client trusts only the test certificate. A plain ws connection, and a wss one without that
// certificate, both fail.
TEST_F(LobbyProgram, WithACertificateItSpeaksTlsOnly) {
    const QString dir = QStringLiteral(LOBBY_TLS_DIR);
    Start(QStringLiteral(R"({"address":"127.0.0.1","port":0,"secretFile":"secret",
        "database":{"path":"lobby.db"},"certificate":"%1/lobby-test-cert.pem",
        "key":"%1/lobby-test-key.pem"})")
              .arg(dir)
              .toUtf8());
    const QList<QSslCertificate> ours = QSslCertificate::fromPath(dir + u"/lobby-test-cert.pem"_s);
    ASSERT_EQ(ours.size(), 1);
    CLobbyClient player(u"wss://"_s + m_address + u"/"_s, ours);
    ASSERT_TRUE(player.Connected()) << m_lobby->Err().toStdString();
    player.Send(lobbyproto::SignUp{u"lee"_s, kPassword, u"小李"_s, 1, 3}, 1);
    ASSERT_TRUE(player.Next(u"signedup"_s));
    // Nobody gets in without TLS, nor over TLS to a lobby he cannot trust.
    CLobbyClient plain(u"ws://"_s + m_address + u"/"_s);
    EXPECT_FALSE(plain.Connected());
    CLobbyClient untrusting(u"wss://"_s + m_address + u"/"_s);
    EXPECT_FALSE(untrusting.Connected());
}

TEST_F(LobbyProgram, RefusesABadConfig) {
    // "prot" is not a known key. The lobby exits with code 2 and names the key on stderr. Start is
    // not used here, since no listening line ever comes.
    Write(u"lobby.json"_s, R"({"secretFile":"secret","database":{"path":"x"},"prot":1})");
    CChildProcess lobby(QStringLiteral(LOBBY_BIN),
                        QStringList{u"--config"_s, m_dir.filePath(u"lobby.json"_s)});
    ASSERT_TRUE(lobby.Started());
    ASSERT_TRUE(test_support::waitUntil([&] { return lobby.Finished(); }, 20000));
    EXPECT_EQ(lobby.ExitCode(), 2);
    EXPECT_TRUE(lobby.Err().contains(u"prot"_s));
}

} // namespace
