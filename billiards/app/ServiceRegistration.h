#pragma once
// Registration with the session bus: a service file that tells the bus to
// start the program (with -Embedding) when a hall asks for
// Billiards.StartGame. It lives in the user's data folder, where the session
// bus looks for services: $XDG_DATA_HOME/dbus-1/services (default
// ~/.local/share/dbus-1/services).

#include <QString>

namespace billiards {

// The folder and the file, from the current environment.
QString serviceDirectory();
QString serviceFilePath();

// The file's text for the program at `programPath` (absolute).
QString serviceFileText(const QString& programPath);

// Writes (replacing) or removes the file; false when the file system says no.
// Removing a file that is not there succeeds.
bool registerService(const QString& programPath);
bool unregisterService();

} // namespace billiards
