#pragma once
// Runs the bot program for each bot the lobby seats, against its table's
// server, and stops it when the bot's seat is freed. What the bot prints
// goes to the lobby's log, each line marked with the bot it came from.

#include "tools/lobby/service/IBotRunner.h"

#include <QObject>
#include <QProcess>
#include <map>
#include <memory>

namespace lobby {

class CBotLauncher : public QObject, public IBotRunner {
public:
    explicit CBotLauncher(QString program);
    ~CBotLauncher() override;

    bool Start(const CBotStart& bot) override;
    void Stop(const QByteArray& grant) override;
    std::size_t Running() const { return m_bots.size(); }
    // The program beside the running executable.
    static QString DefaultProgram();

private:
    QString m_program;
    std::map<QByteArray, std::unique_ptr<QProcess>> m_bots;
};

} // namespace lobby
