#include "billiards/app/CommandLine.h"

namespace billiards {

namespace {

bool isSwitchChar(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('/');
}

bool equalsNoCase(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

StartMode parseStartMode(const QStringList& arguments) {
    const QString line = arguments.join(QLatin1Char(' '));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!isSwitchChar(line[i]))
            continue;
        const QStringView rest = QStringView(line).mid(i + 1);
        if (equalsNoCase(rest, "UnregServer"))
            return StartMode::Unregister;
        if (equalsNoCase(rest, "RegServer"))
            return StartMode::Register;
    }
    for (const QString& a : arguments) {
        if (a.isEmpty() || !isSwitchChar(a[0]))
            continue;
        const QStringView flag = QStringView(a).mid(1);
        if (equalsNoCase(flag, "Embedding") || equalsNoCase(flag, "Automation"))
            return StartMode::Serve;
    }
    return StartMode::PlainLaunch;
}

} // namespace billiards
