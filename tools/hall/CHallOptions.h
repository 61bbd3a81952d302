#pragma once
// The command line of billiards-hall.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// How the table program is to watch the table: SetWatchStyle's value.
enum class WatchStyle : short { Play = 0, Watch = 1, Review = 2 };

// The proxy kinds the hall hands over with SetProxyStyle; the table program
// turns them into its socket's proxy calls.
namespace ProxyKind {
inline constexpr short Http = 0;     // HTTP CONNECT without user name
inline constexpr short Socks5 = 1;   // SOCKS5, with user name when one is given
inline constexpr short HttpAuth = 2; // HTTP CONNECT with user name and password
} // namespace ProxyKind

struct CHallProxy {
    short kind = ProxyKind::Http;
    std::string host;
    std::uint16_t port = 0;
    std::string user; // empty: none
    std::string password;
};

struct CHallInvite {
    std::string name; // UTF-8
    std::int32_t id = 0;
};

struct CHallAdvert {
    std::string text; // UTF-8
    std::string link; // empty: none
};

struct CHallOptions {
    std::string host;
    std::uint16_t port = 0;
    std::uint32_t me = 0;
    std::uint32_t other = 0; // the other player of the generated table; 0: derived from me
    int desk = 0;
    int seat = 0;
    WatchStyle watch = WatchStyle::Play;
    std::string reviewFile;
    std::string personsFile;
    std::optional<CHallProxy> proxy;
    std::optional<bool> sound; // nothing: leave the player's setting alone
    std::optional<CHallInvite> invite;
    std::optional<CHallAdvert> adv;
    std::optional<std::string> message; // UTF-8
    std::string program;                // empty: Billiards beside billiards-hall
    std::string resourceDir;            // empty: ../res from billiards-hall's folder
    int roomId = 1;
    int waitSeconds = 20;
    bool help = false;
    bool listRecords = false;  // --records: list the kept records and stop
    bool newestRecord = false; // --newest-record: print the newest kept record and stop
};

// Reads the arguments after the program name; false with `error` set on bad
// input. Texts that travel in records are checked against their record here.
bool ParseHallOptions(const std::vector<std::string>& args, CHallOptions& options,
                      std::string& error);
std::string HallUsage();

// The other player of the generated table: `other` when given, else me + 1
// (me − 1 for the largest id).
std::uint32_t OtherPlayer(const CHallOptions& options);

} // namespace hall
