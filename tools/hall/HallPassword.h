#pragma once
// The lobby password of a lobby-mode hall: from a file only its owner can
// read, or typed on the terminal without echo. It is never printed: errors
// say what is wrong with it, never what it is.

#include <QString>
#include <string>

namespace hall {

// A password file larger than this is refused unread.
inline constexpr long long kMaxPasswordFileBytes = 4096;

// The first line of `path` (its line end dropped). Refused when the file is
// not a regular file, when its group or others have any permission on it,
// when it is larger than kMaxPasswordFileBytes or when the line breaks the
// lobby's password rule.
bool ReadPasswordFile(const std::string& path, QString& password, std::string& error);

// Asks for the password of `user` on standard error and reads a line from
// standard input with the terminal's echo off. Refused when standard input
// is not a terminal.
bool ReadPasswordFromTerminal(const std::string& user, QString& password, std::string& error);

} // namespace hall
