#pragma once
// The hall window's command line: everything has a default, so that the
// desktop entry starts it bare.

#include <string>
#include <vector>

namespace hallwindow {

struct CHallWindowOptions {
    std::string lobby;       // HOST:PORT shown on the sign-in page; empty: the one last used
    bool tls = false;        // with `lobby`: wss://
    std::string caFile;      // a certificate to trust for wss:// besides the system's
    std::string resourceDir; // empty: ../res beside the program
    std::string program;     // empty: Billiards beside the hall
    bool help = false;
};

bool ParseHallWindowOptions(const std::vector<std::string>& args, CHallWindowOptions& options,
                            std::string& error);
std::string HallWindowUsage();

} // namespace hallwindow
