/*
 * Runs a throwaway PostgreSQL cluster for a test. Missing reports whether the fixed-path binaries
 * and, under root, the postgres account and runuser exist. Start, under root, gives the temporary
 * folder to that account, then runs initdb and pg_ctl start. The destructor stops the cluster only
 * if Start succeeded. Every program goes through Run, which under root wraps it in runuser and
 * waits a bounded time.
 */
#include "CPostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin");
// Each child program gets this long to finish; a timeout counts as a failure, just like a nonzero
// exit.
constexpr int kStepMs = 120000;

bool IsRoot() {
    return geteuid() == 0;
}

} // namespace

// Under root the postgres user must reach the folder, and the socket's path
// must stay short: /tmp, whatever TMPDIR says.
CPostgresServer::CPostgresServer()
    : m_dir((IsRoot() ? QStringLiteral("/tmp") : QDir::tempPath()) +
            QStringLiteral("/lobby-pg-XXXXXX")) {}

CPostgresServer::~CPostgresServer() {
    if (m_started) {
        QString ignored;
        // Immediate mode skips a clean shutdown because the cluster goes away with the folder; the
        // error is dropped since a destructor cannot report it.
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), DataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")},
            ignored);
    }
}

QString CPostgresServer::Missing() {
    for (const char* tool : {"initdb", "pg_ctl", "postgres"}) {
        if (!QFileInfo(kBin + QLatin1Char('/') + QLatin1String(tool)).isExecutable())
            return QStringLiteral("PostgreSQL's server programs are not installed (%1/%2); "
                                  "./run.sh setup installs them")
                .arg(kBin, QLatin1String(tool));
    }
    // These are checked only under root, matching the cases where Run and Start switch to the
    // postgres account.
    if (IsRoot() && (getpwnam("postgres") == nullptr ||
                     !QFileInfo(QStringLiteral("/usr/sbin/runuser")).isExecutable()))
        return QStringLiteral("running as root, PostgreSQL needs the postgres user and runuser");
    return {};
}

bool CPostgresServer::Run(const QString& program, const QStringList& args, QString& error) {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    // Merging the channels lets the failure message read stdout and stderr together in one
    // readAll.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = kBin + QLatin1Char('/') + program;
    // Under root every tool runs as User(), not only the server, so the files initdb writes belong
    // to the account that later starts the server.
    if (IsRoot())
        process.start(QStringLiteral("/usr/sbin/runuser"),
                      QStringList{QStringLiteral("-u"), User(), QStringLiteral("--"), path} + args);
    else
        process.start(path, args);
    if (!process.waitForFinished(kStepMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error =
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool CPostgresServer::Start(QString& error) {
    if (!m_dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    if (IsRoot()) {
        const passwd* user = getpwnam("postgres");
        // The folder must belong to postgres before initdb; otherwise initdb, running under
        // runuser, cannot create the data folder inside it.
        if (user == nullptr ||
            chown(QFile::encodeName(m_dir.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            error = QStringLiteral("the folder cannot be handed to the postgres user");
            return false;
        }
    }
    // No fsync: the cluster lives as long as the test, and the store's
    // durability is PostgreSQL's own business.
    if (!Run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), DataDir(), QStringLiteral("-U"), User(), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("-N")},
             error))
        return false;
    // An empty listen_addresses opens no TCP socket, and -k places the unix socket inside the
    // temporary folder.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -p %2 -c fsync=off")
                                .arg(SocketDir())
                                .arg(Port());
    // With -w -t 60, pg_ctl waits up to sixty seconds for the server to accept connections, which
    // is inside Run's own limit.
    if (!Run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), DataDir(), QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
              QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
              QStringLiteral("start")},
             error)) {
        // pg_ctl's own output seldom says why startup failed, so the server log is appended to the
        // error.
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            error += QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // This is set only after a confirmed start, so the destructor never runs stop on a cluster
    // that never came up.
    m_started = true;
    return true;
}
