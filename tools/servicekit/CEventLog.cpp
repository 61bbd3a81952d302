/*
 * Writes each line to standard error after the local time with milliseconds, flushing at once,
 * then hands the bare line, without the time, to the sink if one is installed.
 */
#include "tools/servicekit/CEventLog.h"

#include <QDateTime>
#include <cstdio>

namespace servicekit {

void CEventLog::Line(const QString& line) const {
    if (m_stderr) {
        const QByteArray text =
            (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + line)
                .toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
        std::fflush(stderr);
    }
    if (m_sink)
        m_sink(line);
}

} // namespace servicekit
