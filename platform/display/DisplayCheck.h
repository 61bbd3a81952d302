#pragma once
// Whether the program can open a window: a display to show it on, or a
// window platform that needs none (the tests' offscreen one). Asked before
// the GUI application object exists, which aborts the process when it finds
// neither.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Looks up an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// Empty when a window can be opened; else one line saying what is missing.
// `args` are the words after the program name (a "-platform NAME" or
// "-display NAME" among them counts as the toolkit counts it).
std::string missingDisplay(const std::vector<std::string>& args, const EnvLookup& env);

// The same for this process: its arguments and its environment.
std::string missingDisplay(int argc, const char* const* argv);

} // namespace platform
