#pragma once
// A program this run starts and stops: the lobby, a table server. It says
// where it listens with a line "listening HOST:PORT" on standard output;
// its log goes to a file or nowhere. Stopped (SIGTERM, then SIGKILL) with
// the object, and sent SIGTERM when this process dies in any other way.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace load {

// The address of a line "listening HOST:PORT"; false, with nothing set, for
// any other line.
bool ListeningAddress(const QByteArray& line, QString& host, long& port);

class CSpawnedProcess final : public QObject {
public:
    // `listening` once with the address; `failed` once if it cannot start,
    // does not say where it listens within the start bound, or ends early.
    CSpawnedProcess(QString name, std::function<void(const QString& host, long port)> listening,
                    std::function<void(const QString& why)> failed);
    ~CSpawnedProcess() override;
    CSpawnedProcess(const CSpawnedProcess&) = delete;
    CSpawnedProcess& operator=(const CSpawnedProcess&) = delete;

    void Start(const QString& program, const QStringList& args, const QString& logFile);
    void Stop();
    qint64 Pid() const { return m_process.processId(); }
    const QString& Name() const { return m_sName; }

private:
    void Output();

    QString m_sName;
    std::function<void(const QString&, long)> m_listening;
    std::function<void(const QString&)> m_failed;
    QProcess m_process;
    QByteArray m_out;
    bool m_bListening = false;
    bool m_bStopping = false;
};

} // namespace load
