// The hall window's command line: a bare start (the desktop entry's) is
// valid, a lobby address is checked as HOST:PORT, and TLS needs a lobby.
#include "tools/hallwindow/app/HallWindowOptions.h"

#include <gtest/gtest.h>

namespace {

using hallwindow::CHallWindowOptions;
using hallwindow::ParseHallWindowOptions;

// One command line and what parsing it must give; lobby and tls are only compared when parsing
// succeeds.
struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string lobby;
    bool tls;
};

TEST(HallWindowOptions, TakesWhatItKnowsAndRefusesTheRest) {
    // Refused: an address with no colon, port 0, --lobby with no value after it, --tls with no
    // lobby, and the unknown --table.
    const Case cases[] = {
        {{}, true, "", false},
        {{"--lobby", "127.0.0.1:7300"}, true, "127.0.0.1:7300", false},
        {{"--lobby", "lobby.example:443", "--tls", "--ca", "ca.pem"},
         true,
         "lobby.example:443",
         true},
        {{"--lobby", "nohost"}, false, "", false},
        {{"--lobby", "h:0"}, false, "", false},
        {{"--lobby"}, false, "", false},
        {{"--tls"}, false, "", false},
        {{"--table", "1"}, false, "", false},
    };
    for (const Case& c : cases) {
        CHallWindowOptions o;
        std::string error;
        const bool ok = ParseHallWindowOptions(c.args, o, error);
        const std::string what = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(ok, c.ok) << what << ": " << error;
        if (ok) {
            EXPECT_EQ(o.lobby, c.lobby) << what;
            EXPECT_EQ(o.tls, c.tls) << what;
        } else {
            EXPECT_FALSE(error.empty()) << what;
        }
    }
    CHallWindowOptions o;
    std::string error;
    // --res and --program take values, and --help sets help while the parse still succeeds.
    ASSERT_TRUE(ParseHallWindowOptions({"--res", "/r", "--program", "/p", "--help"}, o, error));
    EXPECT_TRUE(o.help);
}

} // namespace
