/*
 * Parses the hall window's arguments into CHallWindowOptions and supplies the usage text.
 */
#include "tools/hallwindow/app/HallWindowOptions.h"

#include "tools/cmdline/CommandLine.h"

#include <cstdint>

namespace hallwindow {

bool ParseHallWindowOptions(const std::vector<std::string>& args, CHallWindowOptions& options,
                            std::string& error) {
    // The walk hands a switch to isSwitch alone: it sets what it takes.
    const auto isSwitch = [&](const std::string& name) {
        // Any name other than --tls gives false here.
        if (name != "--tls")
            return false;
        options.tls = true;
        return true;
    };
    const auto option = [&](const std::string& name, const std::string& value) {
        if (name == "--lobby") {
            std::string host;
            std::uint16_t port = 0;
            // The address is parsed only to check it: host and port are thrown away, and the
            // HOST:PORT text is kept exactly as given.
            if (!cmdline::ServerAddress(value, host, port, error))
                return false;
            options.lobby = value;
        } else if (name == "--ca") {
            options.caFile = value;
        } else if (name == "--res") {
            options.resourceDir = value;
        } else if (name == "--program") {
            options.program = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
        return true;
    };
    // The walk sets options.help itself and reports failure through error.
    if (!cmdline::WalkOptions(args, isSwitch, option, options.help, error))
        return false;
    // Checked after the whole walk, so --tls may come before --lobby on the line.
    if (options.tls && options.lobby.empty()) {
        error = "--tls needs --lobby";
        return false;
    }
    return true;
}

std::string HallWindowUsage() {
    return "usage: billiards-hall-window [--lobby HOST:PORT [--tls] [--ca FILE]] [--res DIR]\n"
           "                             [--program FILE]\n"
           "  --lobby HOST:PORT  the lobby the sign-in page starts with (default: the one\n"
           "                     last used)\n"
           "  --tls              the lobby speaks TLS (wss://)\n"
           "  --ca FILE          a certificate to trust besides the system's\n"
           "  --res DIR          the resource folder (default: ../res beside the program)\n"
           "  --program FILE     the Billiards program (default: beside the hall)\n";
}

} // namespace hallwindow
