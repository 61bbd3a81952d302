/*
 * Runs a child program through QProcess and waits for it to say where it listens. Output gathers
 * standard output until the first line beginning "listening ", which ListeningAddress parses
 * before the listening callback fires. A failure to start, an exit that Stop did not ask for, or
 * no such line within ten seconds goes to the failed callback instead. Stop sets m_bStopping
 * first, so the exit it causes is not reported as a failure.
 */
#include "bench/load/CSpawnedProcess.h"

#include <QTimer>
#include <csignal>
#include <sys/prctl.h>

namespace load {

namespace {
constexpr int kStartBoundMs = 10000;
constexpr int kOutputMax = 4096; // what is read while looking for the address
} // namespace

bool ListeningAddress(const QByteArray& line, QString& host, long& port) {
    if (!line.startsWith("listening "))
        return false;
    const QByteArray where = line.mid(10).trimmed();
    const qsizetype colon = where.lastIndexOf(':');
    bool ok = false;
    const long number = colon > 0 ? where.mid(colon + 1).toLong(&ok) : 0;
    if (!ok || number <= 0 || number > 65535)
        return false;
    host = QString::fromLatin1(where.left(colon));
    port = number;
    return true;
}

CSpawnedProcess::CSpawnedProcess(QString name, std::function<void(const QString&, long)> listening,
                                 std::function<void(const QString&)> failed)
    : m_sName(std::move(name)), m_listening(std::move(listening)), m_failed(std::move(failed)) {
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { Output(); });
    // Any exit that Stop did not ask for counts as a failure, whatever its code.
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        if (!m_bStopping)
            m_failed(QStringLiteral("%1 exited (%2)").arg(m_sName).arg(code));
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            m_failed(QStringLiteral("%1 could not be started").arg(m_sName));
    });
}

CSpawnedProcess::~CSpawnedProcess() {
    Stop();
}

void CSpawnedProcess::Start(const QString& program, const QStringList& args,
                            const QString& logFile) {
    m_process.setStandardErrorFile(logFile.isEmpty() ? QProcess::nullDevice() : logFile);
    // A run killed or interrupted leaves no lobby or server behind.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, args);
    QTimer::singleShot(kStartBoundMs, this, [this] {
        if (!m_bListening && !m_bStopping)
            m_failed(QStringLiteral("%1 did not say where it listens").arg(m_sName));
    });
}

void CSpawnedProcess::Stop() {
    m_bStopping = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // SIGTERM gets five seconds before SIGKILL. Blocking here means the child has ended before the
    // object that owns it goes.
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

void CSpawnedProcess::Output() {
    const QByteArray more = m_process.readAllStandardOutput();
    // Reading everything drains the pipe even once the address is known. m_out takes no more once
    // it has passed kOutputMax bytes.
    if (m_bListening || m_out.size() > kOutputMax)
        return;
    m_out += more;
    const QList<QByteArray> lines = m_out.split('\n');
    // The last piece is a line not yet ended.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("listening "))
            continue;
        // Set before parsing, so the start timer stays quiet when the address is not understood
        // and the failure is reported here.
        m_bListening = true;
        QString host;
        long port = 0;
        if (!ListeningAddress(lines[i], host, port))
            return m_failed(QStringLiteral("%1 listens at an address not understood").arg(m_sName));
        return m_listening(host, port);
    }
}

} // namespace load
