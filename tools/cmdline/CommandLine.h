#pragma once
// The pieces the tools' option parsers have in common: the walk over the
// words of a command line, whole numbers in a range, and HOST:PORT.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cmdline {

// Walks `args` (the words after the program name). "--help" or "-h" sets
// `help` and stops the walk at once. A word that `isSwitch` takes is an
// option without a value; any other takes the next word as its value and
// goes to `option`, which sets the caller's error text when it refuses it (an
// unknown name included). False at the first refusal, or a missing value
// (`error` set).
bool WalkOptions(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string& name)>& isSwitch,
    const std::function<bool(const std::string& name, const std::string& value)>& option,
    bool& help, std::string& error);

// A whole decimal number from `lo` to `hi`, nothing before or after it.
bool Number(const std::string& text, long long lo, long long hi, long long& out);

// "HOST:PORT": split at the last ':', the host not empty, the port 1-65535;
// false with `error` set otherwise.
bool ServerAddress(const std::string& text, std::string& host, std::uint16_t& port,
                   std::string& error);

} // namespace cmdline
