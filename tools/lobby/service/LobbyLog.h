#pragma once
// One line per event worth keeping (connections, sign-ins, seats, results,
// table servers, bots) on standard error, where the journal collects it.
// Never a password, the shared secret or a whole grant id.

#include <QByteArray>
#include <QString>
#include <functional>

namespace lobby {

void LogLine(const QString& line);

// Every line also goes to `sink` while it is installed (empty: none).
using LogSink = std::function<void(const QString&)>;
void SetLogSink(LogSink sink);
void SetLogToStderr(bool on);

// The first hex digits of a grant: enough to follow it through the logs,
// too few to use it.
QString GrantPrefix(const QByteArray& grant);

} // namespace lobby
