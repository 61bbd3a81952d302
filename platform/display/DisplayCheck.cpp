#include "platform/display/DisplayCheck.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Window platforms that draw into memory or straight onto the hardware.
constexpr std::array<std::string_view, 7> kHeadless = {
    "offscreen", "minimal", "minimalegl", "linuxfb", "eglfs", "vnc", "vkkhrdisplay"};

bool set(const char* value) {
    return value != nullptr && *value != '\0';
}

// The value of "-NAME VALUE", "--NAME VALUE" or "-NAME=VALUE" in `args`,
// the last one winning; empty when absent.
std::string argumentValue(const std::vector<std::string>& args, std::string_view name) {
    std::string value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a.substr(0, 2) == "--")
            a.remove_prefix(2);
        else if (a.substr(0, 1) == "-")
            a.remove_prefix(1);
        else
            continue;
        if (a == name && i + 1 < args.size())
            value = args[++i];
        else if (a.substr(0, name.size()) == name && a.substr(name.size(), 1) == "=")
            value = std::string(a.substr(name.size() + 1));
    }
    return value;
}

// A platform list as the toolkit takes it ("wayland;xcb",
// "offscreen:fontengine=freetype"): true when any entry needs no display.
bool namesHeadless(std::string_view platforms) {
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view entry = platforms.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        for (const std::string_view headless : kHeadless)
            if (entry == headless)
                return true;
        if (end == std::string_view::npos)
            break;
        platforms.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

std::string missingDisplay(const std::vector<std::string>& args, const EnvLookup& env) {
    std::string platforms = argumentValue(args, "platform");
    if (platforms.empty() && set(env("QT_QPA_PLATFORM")))
        platforms = env("QT_QPA_PLATFORM");
    if (namesHeadless(platforms))
        return {};
    if (set(env("DISPLAY")) || set(env("WAYLAND_DISPLAY")) ||
        !argumentValue(args, "display").empty())
        return {};
    return "needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string missingDisplay(int argc, const char* const* argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return missingDisplay(args, [](const char* name) { return std::getenv(name); });
}

} // namespace platform
