/*
 * Passes the server's log calls to one process-wide event log, built on first use, so every caller
 * shares its sink and stderr switch.
 */
#include "tools/server/ServerLog.h"

#include "tools/servicekit/CEventLog.h"

namespace server {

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

} // namespace server
