#pragma once
// A service's event log: one line per event on standard error, after the
// local time with milliseconds (the journal collects it under systemd), and
// to a sink that tests and tools may install to see the lines too.

#include <QString>
#include <functional>

namespace servicekit {

using LogSink = std::function<void(const QString&)>;

class CEventLog {
public:
    void Line(const QString& line) const;
    // Every line also goes to `sink` while it is installed (empty: none).
    void SetSink(LogSink sink) { m_sink = std::move(sink); }
    // Whether lines go to standard error (on by default).
    void SetToStderr(bool on) { m_stderr = on; }

private:
    LogSink m_sink;
    bool m_stderr = true;
};

} // namespace servicekit
