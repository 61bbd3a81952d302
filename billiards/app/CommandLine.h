#pragma once
// What a start of the program is for, read from its command line.
//
// The registration switches count only as the last thing on the line: the
// line (the arguments joined by blanks) is searched for '-' or '/', and the
// whole rest after it, in any case, must be "RegServer" or "UnregServer";
// otherwise the search goes on from the next '-' or '/'. "-Embedding" or
// "-Automation" (any case, '-' or '/') as an argument of its own means the
// bus started the program for a hall. "--help", "-h", "-?" or "/?" anywhere
// asks for the switches and nothing else. Anything else is a plain launch.

#include <QStringList>

namespace billiards {

enum class StartMode {
    Unregister,  // remove the registration, exit
    Register,    // register, exit
    Serve,       // register, claim the bus name and wait for the hall
    PlainLaunch, // register, exit: nobody but the hall can use the program
    Help         // print what the switches do, exit; nothing is registered
};

// `arguments` without the program itself.
StartMode parseStartMode(const QStringList& arguments);

// What --help prints; `serviceFile` is where -RegServer writes.
QString startHelp(const QString& serviceFile);

} // namespace billiards
