#pragma once
// The whole life of the Billiards process, from its command line to its
// exit code (see CommandLine.h for what the switches do).
//
// Started by the bus for a hall (-Embedding or -Automation), it registers
// again, serves the automation object at /StartGame, claims the bus name
// Billiards.StartGame and waits for the hall's calls. When another process
// owns the name already it says so on standard error and exits with
// kExitNameTaken: a second program never takes the first one's table.
// Without a display to open the table on it says so and exits with
// kExitNoDisplay before it touches the bus.

namespace billiards {

inline constexpr int kExitNoBus = 1;
inline constexpr int kExitNameTaken = 2;
inline constexpr int kExitNoDisplay = 3;

int runBilliards(int argc, char** argv);

} // namespace billiards
