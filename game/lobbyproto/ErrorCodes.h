#pragma once
// Every way the lobby refuses a request, with the code a program reads and
// the text a player sees.

#include "game/lobbyproto/PlayerMessages.h"

#include <QString>

namespace lobbyproto {

enum class ErrorCode {
    BadMessage,
    UnknownType,
    NotSignedIn,
    WrongPassword,
    UserTaken,
    TooManyTries,
    NoRoom,
    NoTable,
    SeatTaken,
    PrivateTable,
    NoWatchers,
    NoServer,
    TooFast,
    SignedInElsewhere,
    ServerBusy,
    NotAtTable,
};

QString CodeName(ErrorCode);
QString ErrorText(ErrorCode);
std::optional<ErrorCode> CodeFromName(const QString&);

// The error message for `code`; `detail` (what exactly was wrong with a
// message) follows the text when given.
Error MakeError(ErrorCode code, const QString& detail = {});

} // namespace lobbyproto
