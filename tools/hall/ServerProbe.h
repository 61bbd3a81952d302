#pragma once
// Whether the game server a table was handed can be reached, asked the way
// the table program connects (through the hall's proxy when there is one).
// The hall asks when the program has gone: a program that could not reach
// the server gives up and ends, and the hall says so.

#include "tools/hall/CHallOptions.h"

#include <QString>

namespace hall {

// How long the hall waits for the server to answer.
inline constexpr int kProbeMs = 10000;

// Empty when a connection to the options' server is made within `timeoutMs`;
// otherwise why not, in the socket's words.
QString serverUnreachable(const CHallOptions& options, int timeoutMs = kProbeMs);

} // namespace hall
