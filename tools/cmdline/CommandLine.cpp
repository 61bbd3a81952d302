/*
 * Helpers shared by the tools' option parsers. WalkOptions goes over the words once and hands each
 * name and its value to the caller's callbacks, which do the checking. Number and ServerAddress
 * check values: a whole number must fill the text and fall in range, and an address is split at
 * its last colon.
 */
#include "tools/cmdline/CommandLine.h"

#include <charconv>

namespace cmdline {

bool WalkOptions(const std::vector<std::string>& args,
                 const std::function<bool(const std::string&)>& isSwitch,
                 const std::function<bool(const std::string&, const std::string&)>& option,
                 bool& help, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help stops the walk at once, so words after it are never checked: "--help --bogus" still
        // succeeds.
        if (a == "--help" || a == "-h") {
            help = true;
            return true;
        }
        if (isSwitch(a))
            continue;
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The pre-increment uses up the value, so it is never read as a name: in "--seed --help",
        // "--help" is the value of --seed.
        if (!option(a, args[++i]))
            return false;
    }
    return true;
}

bool Number(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // A check of `ptr == end` refuses trailing text such as "80x". When the number parses but is
    // out of range, `out` still holds it while the result is false.
    return !text.empty() && ec == std::errc{} && ptr == end && out >= lo && out <= hi;
}

bool ServerAddress(const std::string& text, std::string& host, std::uint16_t& port,
                   std::string& error) {
    // The last colon is used, so in "::1:7100" the host is "::1". A colon in first place (an empty
    // host) is refused, and so is "host:", since Number refuses empty text.
    const auto colon = text.rfind(':');
    long long n = 0;
    if (colon == std::string::npos || colon == 0 || !Number(text.substr(colon + 1), 1, 65535, n)) {
        error = "bad server address: " + text;
        return false;
    }
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(n);
    return true;
}

} // namespace cmdline
