/*
 * Turns the bot's argument list into CBotOptions and supplies the usage text. ParseBotOptions
 * hands the arguments to cmdline::WalkOptions with two callbacks: isSwitch claims the one flag,
 * --watch, and option checks and stores every option that takes a value. After the walk it returns
 * early for --help, requires --server and --id otherwise, and derives a seed when none was given.
 */
#include "tools/bot/CBotOptions.h"

#include "tools/cmdline/CommandLine.h"

namespace bot {

using cmdline::Number;

// Of the defaults named here, level 5 and games 0 are the CBotOptions initialisers, and the seed
// default is the derivation at the end of ParseBotOptions.
std::string BotUsage() {
    return "usage: billiards-bot --server HOST:PORT --id N --desk D --seat S [--watch]\n"
           "                     [--level 1-5] [--games N] [--seed N]\n"
           "\n"
           "Plays eight-ball at one table of a billiards-server, or watches it.\n"
           "\n"
           "  --server HOST:PORT  the game server\n"
           "  --id N              own person id (1 or more)\n"
           "  --desk D            desk number (default 0)\n"
           "  --seat S            seat 0 or 1, the watched seat with --watch (default 0)\n"
           "  --watch             watch instead of playing\n"
           "  --level 1-5         playing strength; lower levels aim less exactly (default 5)\n"
           "  --games N           leave the table after N games (default: stay until it ends)\n"
           "  --seed N            seed of the aim noise (default: from the id and seat)\n"
           "  --help              this text\n"
           "\n"
           "One line per shot, game and recovery goes to standard output, and a summary\n"
           "line at the end: games, shots compared, shots whose own simulation differed\n"
           "from the server's verdict, network faults, recovery messages.\n";
}

bool ParseBotOptions(const std::vector<std::string>& args, CBotOptions& o, std::string& error) {
    bool haveServer = false;
    bool haveId = false;
    // Only --watch is claimed as a switch, and it sets watcher as a side effect of being
    // recognised; every other argument gets false here.
    const auto isSwitch = [&](const std::string& a) {
        if (a != "--watch")
            return false;
        o.settings.watcher = true;
        return true;
    };
    // Each branch checks the value's range before storing it, and the ranges fit the target types:
    // id and seed go up to 0xFFFFFFFF for uint32_t, desk up to 65535 for uint16_t, and seat only 0
    // or 1. Any other option name sets error and fails.
    const auto option = [&](const std::string& a, const std::string& v) {
        long long n = 0;
        if (a == "--server") {
            std::uint16_t port = 0;
            if (!cmdline::ServerAddress(v, o.settings.host, port, error))
                return false;
            o.settings.port = port;
            haveServer = true;
        } else if (a == "--id") {
            // An id of 0 is refused here, while --seed accepts 0.
            if (!Number(v, 1, 0xFFFFFFFFLL, n)) {
                error = "bad id: " + v;
                return false;
            }
            o.settings.id = static_cast<uint32_t>(n);
            haveId = true;
        } else if (a == "--desk") {
            if (!Number(v, 0, 65535, n)) {
                error = "bad desk: " + v;
                return false;
            }
            o.settings.desk = static_cast<uint16_t>(n);
        } else if (a == "--seat") {
            if (!Number(v, 0, 1, n)) {
                error = "bad seat: " + v;
                return false;
            }
            o.settings.seat = static_cast<uint16_t>(n);
        } else if (a == "--level") {
            if (!Number(v, 1, 5, n)) {
                error = "bad level: " + v;
                return false;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--games") {
            // 0 is accepted and means staying until the table ends.
            if (!Number(v, 0, 1000000, n)) {
                error = "bad number of games: " + v;
                return false;
            }
            o.games = static_cast<int>(n);
        } else if (a == "--seed") {
            // An explicit --seed 0 cannot be told apart from no --seed, so it is replaced by the
            // derived seed below.
            if (!Number(v, 0, 0xFFFFFFFFLL, n)) {
                error = "bad seed: " + v;
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
        } else {
            error = "unknown option: " + a;
            return false;
        }
        return true;
    };
    if (!cmdline::WalkOptions(args, isSwitch, option, o.help, error))
        return false;
    // --help succeeds without --server or --id.
    if (o.help)
        return true;
    if (!haveServer || !haveId) {
        error = "--server and --id are required";
        return false;
    }
    // The product is reduced modulo 2^32 on assignment to the uint32_t seed. For example, id 1 at
    // seat 0 gives 2654435761; id 2 at seat 1 gives 5308871522 − 4294967296 + 1 = 1013904227. Two
    // seats with the same id therefore get different seeds.
    if (o.seed == 0)
        o.seed = o.settings.id * 2654435761u + o.settings.seat;
    return true;
}

} // namespace bot
