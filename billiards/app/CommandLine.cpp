/*
 * Turns the arguments into a StartMode using three passes with a fixed precedence: a help switch
 * anywhere wins, then a registration switch at the end of the joined line, then -Embedding or
 * -Automation as an argument of its own. A line that matches none of these is a plain launch.
 * startHelp describes the same rules to the user, so the two must change together.
 */
#include "billiards/app/CommandLine.h"

namespace billiards {

namespace {

// Both the dash and the slash form are accepted, so "/RegServer" counts as "-RegServer".
bool isSwitchChar(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('/');
}

// Compares the whole view, not a prefix: "-Embeddings" does not match "Embedding".
bool equalsNoCase(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

StartMode parseStartMode(const QStringList& arguments) {
    // Asking what the program does must not change the registration.
    for (const QString& a : arguments)
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("-?") ||
            a == QLatin1String("/?"))
            return StartMode::Help;
    // Joining removes argument boundaries. For ["x", "-RegServer"] the line is "x -RegServer"; at
    // the '-' the rest is "RegServer", so the result is Register. For ["-RegServer", "-Embedding"]
    // neither rest matches, so the third pass returns Serve.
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
    // Here each argument must start with the switch character itself; an argument like
    // "x-Embedding" does not count.
    for (const QString& a : arguments) {
        if (a.isEmpty() || !isSwitchChar(a[0]))
            continue;
        const QStringView flag = QStringView(a).mid(1);
        if (equalsNoCase(flag, "Embedding") || equalsNoCase(flag, "Automation"))
            return StartMode::Serve;
    }
    return StartMode::PlainLaunch;
}

// `%1` becomes `serviceFile`; the text has no other placeholders.
QString startHelp(const QString& serviceFile) {
    return QStringLiteral(
               "usage: Billiards [-RegServer | -UnregServer | -Embedding | -Automation | --help]\n"
               "\n"
               "The table program of the game hall. The hall starts it over the session bus\n"
               "and hands it a table; started by a person it shows nothing.\n"
               "\n"
               "  -RegServer     write the per-user bus service file that starts this program\n"
               "                 for a hall, then exit:\n"
               "                 %1\n"
               "  -UnregServer   remove that file, then exit\n"
               "  -Embedding, -Automation\n"
               "                 serve a hall: claim Billiards.StartGame on the session bus\n"
               "                 and wait for its calls (the bus starts the program so)\n"
               "  -h, --help     print this text and exit; nothing is registered\n"
               "\n"
               "Switches take '-' or '/' in any case; -RegServer and -UnregServer count only\n"
               "as the last word on the line. A start without a switch registers again and\n"
               "exits. An installed package brings the service file for every user; the\n"
               "per-user file, once written, takes its place.\n")
        .arg(serviceFile);
}

} // namespace billiards
