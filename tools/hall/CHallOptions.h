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

// The account a lobby-mode hall makes before signing in (--signup).
struct CHallSignUp {
    std::string nick; // UTF-8
    int sex = 0;
    int head = 0;
};

// Lobby mode (--lobby): the hall signs in to the lobby and takes the table it
// gives. The seat and whether to watch are the options' `seat` and `watch`,
// the room is `roomId`.
struct CHallLobby {
    std::string host;
    std::uint16_t port = 0;
    std::string user;
    std::string passwordFile; // empty: asked on the terminal
    int table = 0;
    bool open = false; // make the empty table private and sit at it
    std::optional<std::string> tablePassword;
    std::vector<std::string> invite; // with `open`: who may sit without the password
    bool watchers = true;            // with `open`: watchers allowed
    std::optional<int> bot;          // the level of the bot asked for at the other seat
    std::optional<CHallSignUp> signUp;
    bool tls = false;
    std::string caFile; // with `tls`: a certificate to trust besides the system's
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
    std::optional<CHallLobby> lobby;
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
