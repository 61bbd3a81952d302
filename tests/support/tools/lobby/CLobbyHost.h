#pragma once
// A lobby as its operators run it, in processes on loopback: billiards-lobby
// on a SQLite file in a folder of the test's own, and table servers that
// register with it under a shared secret. The process tests of the lobby and
// of the hall window start their players against it.

#include "tests/support/WaitUntil.h"
#include "tests/support/faults/CChildProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <map>
#include <memory>

namespace lobby::test {

class CLobbyHost {
public:
    struct Setup {
        QString lobbyBin;
        QString serverBin;
        QStringList servers{QStringLiteral("east"), QStringLiteral("west")};
        int shotsPerGame = 6; // the server decides a game on the balls left after this many
    };

    // Starts the lobby and its servers; Ready() says whether all came up.
    explicit CLobbyHost(Setup setup) : m_setup(std::move(setup)) {
        Write(QStringLiteral("secret"), "the table servers' secret\n");
        Write(QStringLiteral("server.json"), "{\"reconnectGraceMs\": 60000, \"maxShotsPerGame\": " +
                                                 QByteArray::number(m_setup.shotsPerGame) + "}");
        if (!StartLobby(0))
            return;
        for (const QString& name : m_setup.servers) {
            auto server = std::make_unique<faults::CChildProcess>(
                m_setup.serverBin,
                QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--config"), Path(QStringLiteral("server.json")),
                            QStringLiteral("--lobby"),
                            QStringLiteral("ws://") + m_address + QStringLiteral("/control"),
                            QStringLiteral("--secret-file"), Path(QStringLiteral("secret")),
                            QStringLiteral("--name"), name});
            if (!server->Started() ||
                !test_support::waitUntil([&] { return server->Out().contains(u'\n'); }, 20000))
                return;
            m_servers[name] = std::move(server);
        }
        m_bReady = Registered(int(m_setup.servers.size()));
    }

    bool Ready() const { return m_bReady; }
    // HOST:PORT of the lobby's players' port.
    const QString& Address() const { return m_address; }
    QString Url() const { return QStringLiteral("ws://") + m_address + QStringLiteral("/"); }
    faults::CChildProcess& Lobby() { return *m_lobby; }
    const std::map<QString, std::unique_ptr<faults::CChildProcess>>& Servers() const {
        return m_servers;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // Every server named has registered with the lobby now running.
    bool Registered(int servers) {
        return test_support::waitUntil(
            [&] { return m_lobby->Err().count(QStringLiteral(": registered from")) >= servers; },
            30000);
    }

    // Kills the lobby as a power cut would and starts it again where it was.
    bool KillAndRestartLobby() {
        m_lobbyLogs += m_lobby->Err() + QStringLiteral("--- killed\n");
        ::kill(pid_t(m_lobby->Pid()), SIGKILL);
        if (!test_support::waitUntil([&] { return m_lobby->Finished(); }, 10000))
            return false;
        return StartLobby(quint16(m_address.section(u':', 1).toUInt()));
    }

    // The server players reach at HOST:PORT.
    faults::CChildProcess* ServerAt(const QString& address) {
        for (auto& [name, server] : m_servers)
            if (server->Out().contains(QStringLiteral("listening ") + address))
                return server.get();
        return nullptr;
    }

    // Everything the lobby and the servers logged, for a failed test.
    QString Logs() {
        QString all = QStringLiteral("--- lobby log\n") + m_lobbyLogs +
                      (m_lobby ? m_lobby->Err() : QString());
        for (const auto& [name, server] : m_servers)
            all += QStringLiteral("--- table server ") + name + u'\n' + server->Err();
        return all;
    }

private:
    // The lobby on `port` (0: any free one, then kept for a restart).
    bool StartLobby(quint16 port) {
        Write(QStringLiteral("lobby.json"),
              "{\"address\": \"127.0.0.1\", \"port\": " + QByteArray::number(port) +
                  ", \"secretFile\": \"secret\", \"database\": {\"path\": \"lobby.db\"}}");
        m_lobby = std::make_unique<faults::CChildProcess>(
            m_setup.lobbyBin,
            QStringList{QStringLiteral("--config"), Path(QStringLiteral("lobby.json"))});
        if (!m_lobby->Started() ||
            !test_support::waitUntil(
                [&] { return m_lobby->Out().contains(u'\n') || m_lobby->Finished(); }, 20000))
            return false;
        const auto m =
            QRegularExpression(QStringLiteral("listening ([\\d.]+:\\d+)")).match(m_lobby->Out());
        if (!m.hasMatch())
            return false;
        m_address = m.captured(1);
        return true;
    }

    Setup m_setup;
    QTemporaryDir m_dir;
    std::unique_ptr<faults::CChildProcess> m_lobby;
    QString m_address;
    QString m_lobbyLogs; // of lobbies killed before
    std::map<QString, std::unique_ptr<faults::CChildProcess>> m_servers;
    bool m_bReady = false;
};

} // namespace lobby::test
