#pragma once
// The event loop of a service that stops cleanly on SIGTERM or SIGINT: the
// signal only wakes the loop (nothing else is safe in a handler), and the
// service then closes what it serves and quits when that is done.

#include <functional>

namespace servicekit {

// Runs the event loop. The first SIGTERM or SIGINT calls `stop`, which
// begins the shutdown and ends the loop (QuitWhen); later ones are ignored.
// SIGPIPE is ignored throughout. `program` names the service in the error of
// a failed set-up. Returns the loop's exit code, 1 when it cannot start.
int RunUntilSignalled(const char* program, const std::function<void()>& stop);

// Quits the event loop once `done()` holds, or after `limitMs` at most.
void QuitWhen(std::function<bool()> done, int limitMs);

} // namespace servicekit
