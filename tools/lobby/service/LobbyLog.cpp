/*
 * Routes lobby log lines through one process-wide event log, created on first use.
 */
#include "tools/lobby/service/LobbyLog.h"

#include "tools/servicekit/CEventLog.h"

namespace lobby {

namespace {
servicekit::CEventLog& Log() {
    static servicekit::CEventLog log;
    return log;
}
} // namespace

void LogLine(const QString& line) {
    Log().Line(line);
}

void SetLogSink(LogSink sink) {
    Log().SetSink(std::move(sink));
}

void SetLogToStderr(bool on) {
    Log().SetToStderr(on);
}

QString GrantPrefix(const QByteArray& grant) {
    // Only the first four bytes are shown, as eight hex digits and an ellipsis.
    return QString::fromLatin1(grant.left(4).toHex()) + QStringLiteral("…");
}

} // namespace lobby
