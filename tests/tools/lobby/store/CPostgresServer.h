#pragma once
// A PostgreSQL server of the test's own: a new cluster in a temporary folder,
// reached through a unix socket in that folder only, stopped when the object
// goes. PostgreSQL refuses to run as root, so under root it runs as the
// system's postgres user, which then owns the folder.

#include <QString>
#include <QTemporaryDir>

class CPostgresServer {
public:
    CPostgresServer();
    ~CPostgresServer();
    CPostgresServer(const CPostgresServer&) = delete;
    CPostgresServer& operator=(const CPostgresServer&) = delete;

    // Why the server cannot be had on this machine (no binaries, no user to
    // run them as); empty when it can.
    static QString Missing();

    // Starts it; false with `error` holding the server's own words.
    bool Start(QString& error);

    QString SocketDir() const { return m_dir.path(); }
    QString DataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    static QString User() { return QStringLiteral("postgres"); }
    int Port() const { return 5432; } // names the socket file; no TCP port is opened

private:
    bool Run(const QString& program, const QStringList& args, QString& error);

    QTemporaryDir m_dir;
    bool m_started = false;
};
