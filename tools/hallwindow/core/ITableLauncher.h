#pragma once
// How the hall window's director hands a table of the lobby to the table
// program, and hears back from it: the real one goes over the session bus
// (CHallTableLauncher), the tests record.

#include "tools/hall/LobbyTable.h"

#include <QString>
#include <functional>
#include <string>

namespace hallwindow {

class ITableLauncher {
public:
    struct Hooks {
        // The program has left: the table is closed.
        std::function<void()> closed;
        // The player at the open table agreed to the invitation passed to
        // him as `joinedId` (the invitation's table number).
        std::function<void(int joinedId)> agreed;
    };

    virtual ~ITableLauncher() = default;

    virtual void SetHooks(Hooks hooks) = 0;
    // Opens `table` in the program. False with `error` set when it cannot.
    virtual bool Launch(const hall::CLobbyTable& table, std::string& error) = 0;
    // Shows the player at the open table that `fromUser` asks him to table
    // `joinedId`.
    virtual bool PassInvitation(const QString& fromUser, int joinedId, std::string& error) = 0;
};

} // namespace hallwindow
