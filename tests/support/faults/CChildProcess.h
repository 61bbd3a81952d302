#pragma once
// A child process (a server or a bot) whose standard output and error are
// collected as they come, with the few readings the system tests make of
// them. It is killed when it goes, if it still runs.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace faults {

class CChildProcess {
public:
    CChildProcess(const QString& program, const QStringList& args) {
        m_process.setProgram(program);
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_out += QString::fromUtf8(m_process.readAllStandardOutput()); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_err += QString::fromUtf8(m_process.readAllStandardError()); });
        m_process.start();
    }
    ~CChildProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool Started() { return m_process.waitForStarted(10000); }
    bool Finished() const { return m_process.state() == QProcess::NotRunning; }
    void Terminate() { m_process.terminate(); }
    void Kill() { m_process.kill(); }
    int ExitCode() const { return m_process.exitCode(); }
    // It ended by itself with a crash or a failure code.
    bool Failed() const {
        return Finished() &&
               (m_process.exitStatus() == QProcess::CrashExit || m_process.exitCode() != 0);
    }
    qint64 Pid() const { return m_process.processId(); }
    const QString& Out() const { return m_out; }
    const QString& Err() const { return m_err; }

    // Lines of standard output that start with `prefix`.
    int Count(const char* prefix) const {
        int n = 0;
        for (const QString& line : m_out.split(u'\n'))
            n += line.startsWith(QLatin1String(prefix));
        return n;
    }
    // The last complete line that starts with `prefix`.
    QString LastLine(const char* prefix) const {
        const QStringList lines = m_out.left(m_out.lastIndexOf(u'\n')).split(u'\n');
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->startsWith(QLatin1String(prefix)))
                return *it;
        return {};
    }
    // A number from a bot's summary line: "summary games=2 compared=40 …".
    int Summary(const QString& key) const {
        const QRegularExpression re(QStringLiteral("summary .*\\b%1=(-?\\d+)").arg(key));
        const auto m = re.match(m_out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};

} // namespace faults
