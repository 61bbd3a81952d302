/*
 * Parses billiards-hall's command line into CHallOptions and builds its usage text.
 * ParseHallOptions gives cmdline::WalkOptions a switch callback and a name-value callback, and
 * each also lets the lobby hooks claim an argument. Every accepted switch name and every option
 * name goes into a set that CheckLobbyOptions inspects after the walk. Text headed for the
 * program's fixed-size records is converted to GBK and length-checked during parsing, so an
 * over-long value fails here. After the walk, help and the record listings return early, lobby
 * mode sets only the watch style, and otherwise the server, id, review and watch rules decide the
 * WatchStyle.
 */
#include "tools/hall/CHallOptions.h"

#include "tools/hall/HallRecords.h"
#include "tools/hall/LobbyOptions.h"

#include "tools/cmdline/CommandLine.h"

#include <QString>
#include <set>

namespace hall {

namespace {

using cmdline::Number;

// A UTF-8 text that must fit a record of `recordSize` bytes once in GBK.
bool fitsRecord(const std::string& utf8, int recordSize, const std::string& what,
                std::string& error) {
    // The size check runs on the GBK bytes, not the UTF-8 ones, because the two byte counts differ
    // for non-ASCII text. The error reports the GBK size and recordSize - 1 as the most allowed.
    const std::string gbk = toGbk(QString::fromStdString(utf8));
    if (fitsField(gbk, recordSize))
        return true;
    error = what + " is " + std::to_string(gbk.size()) + " bytes in GBK, at most " +
            std::to_string(recordSize - 1);
    return false;
}

// Splits at most maxParts - 1 times, so the last part keeps any further separators. Example:
// split("socks5:h:80:u:p:x", ':', 5) gives socks5, h, 80, u and "p:x". Empty text gives one empty
// part.
std::vector<std::string> split(const std::string& text, char sep, std::size_t maxParts) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() + 1 < maxParts) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Accepts exactly three or five colon-separated parts, so a password may contain ':', being the
// unsplit fifth part. Example: http:host:8080 gives Http with no user, and http:host:8080:me:pw
// gives HttpAuth. Four parts, TYPE:HOST:PORT:USER, fail.
bool parseProxy(const std::string& v, CHallProxy& proxy, std::string& error) {
    const std::vector<std::string> parts = split(v, ':', 5);
    long long port = 0;
    if ((parts.size() != 3 && parts.size() != 5) || parts[1].empty() ||
        !Number(parts[2], 1, 65535, port)) {
        error = "bad proxy (TYPE:HOST:PORT[:USER:PASS]): " + v;
        return false;
    }
    proxy.host = parts[1];
    proxy.port = static_cast<std::uint16_t>(port);
    // A five-part value with an empty user, as in http:h:80::pw, is refused.
    if (parts.size() == 5) {
        proxy.user = parts[3];
        proxy.password = parts[4];
        if (proxy.user.empty()) {
            error = "bad proxy: a password needs a user name: " + v;
            return false;
        }
    }
    // Only for http does the kind depend on whether a user was given. socks5 keeps any user and
    // password, but its kind is the same either way.
    if (parts[0] == "http")
        proxy.kind = proxy.user.empty() ? ProxyKind::Http : ProxyKind::HttpAuth;
    else if (parts[0] == "socks5")
        proxy.kind = ProxyKind::Socks5;
    else {
        error = "bad proxy type (http or socks5): " + parts[0];
        return false;
    }
    // Each field has its own error text, and the first field that is too long decides the message.
    return fitsRecord(proxy.host, kGameStrSize, "the proxy host", error) &&
           fitsRecord(proxy.user, kGameStrSize, "the proxy user name", error) &&
           fitsRecord(proxy.password, kGameStrSize, "the proxy password", error);
}

} // namespace

// Returned by value because LobbyUsage and LobbyHelp are spliced in on every call, after the usage
// lines and after the option list.
std::string HallUsage() {
    return "usage: billiards-hall --server HOST:PORT --me ID [--seat S] [--watch]\n"
           "                      [--persons FILE.json]\n"
           "                      [--proxy TYPE:HOST:PORT[:USER:PASS]] [--sound on|off]\n"
           "                      [--invite NAME:ID] [--adv TEXT[:LINK]] [--message TEXT]\n"
           "                      [--program PATH] [--res DIR] [--desk D] [--other ID]\n"
           "                      [--room N] [--wait SECONDS]\n"
           "       billiards-hall --review FILE [--me ID] [options as above]\n"
           "       billiards-hall --records | --newest-record\n" +
           LobbyUsage() +
           "\n"
           "Hands a table to the Billiards program over the session bus, as the lobby\n"
           "does: starts Billiards.StartGame (through the bus, or the program itself\n"
           "with -Embedding), sets the persons, the server and the options, opens the\n"
           "table and prints the program's AgreeOrNot events, one line each. Exits when\n"
           "the program leaves the bus.\n"
           "\n"
           "  --server HOST:PORT  the game server\n"
           "  --me ID             own person id (1 or more)\n"
           "  --seat S            own seat 0 or 1, the watched seat with --watch (default 0)\n"
           "  --watch             watch instead of playing\n"
           "  --review FILE       show the recorded game in FILE again instead of\n"
           "                      connecting (no server needed; --me defaults to 1)\n"
           "  --records           list the records of the games the program kept, the\n"
           "                      newest first, and stop\n"
           "  --newest-record     print the newest kept record and stop (exit status 1\n"
           "                      when there is none)\n"
           "  --persons FILE      the persons at the table: a JSON array of objects with\n"
           "                      the person record's fields by name (\"id\" required);\n"
           "                      without it, the server's generated accounts of the own\n"
           "                      id and, when playing, the other player's (player<id>,\n"
           "                      球手<id>); a watcher gets the players from the server\n"
           "  --other ID          the other player's id without --persons when playing\n"
           "                      (default: ID+1 at seat 0, ID-1 at seat 1); not used\n"
           "                      with --watch\n"
           "  --desk D            desk number 0-32767 (default 0)\n"
           "  --proxy T:H:P[:U:W] connect through a proxy: T is http or socks5\n"
           "  --sound on|off      store the player's sound switch before starting\n"
           "  --invite NAME:ID    after opening, invite the player to NAME's team ID\n"
           "  --adv TEXT[:LINK]   after opening, show an advertising line (the link starts\n"
           "                      after the first ':')\n"
           "  --message TEXT      after opening, show an instant message\n"
           "  --program PATH      the program to start when the bus cannot (default:\n"
           "                      Billiards beside billiards-hall)\n"
           "  --res DIR           the folder of the resource packs (default: ../res from\n"
           "                      billiards-hall's folder)\n"
           "  --room N            room id 0-32767 (default 1)\n"
           "  --wait SECONDS      how long to wait for the program to appear (default 20)\n"
           "  --help              this text\n"
           "\n"
           "\n" +
           LobbyHelp() +
           "\n"
           "The bus is the session bus of DBUS_SESSION_BUS_ADDRESS.\n";
}

bool ParseHallOptions(const std::vector<std::string>& args, CHallOptions& o, std::string& error) {
    bool haveServer = false;
    bool haveMe = false;
    bool watch = false;
    // Names seen during the walk, lobby ones included, for CheckLobbyOptions. Switches enter only
    // once recognised, but option names enter before they are checked.
    std::set<std::string> given;
    CHallLobby lobby;
    // Hall switches are tried first, then LobbySwitch may claim the name and record it in lobby.
    // False means the name is not a switch here.
    const auto isSwitch = [&](const std::string& a) {
        if (a == "--watch")
            watch = true;
        else if (a == "--records")
            o.listRecords = true;
        else if (a == "--newest-record")
            o.newestRecord = true;
        else if (!LobbySwitch(a, lobby))
            return false;
        given.insert(a);
        return true;
    };
    // LobbyOption reports through known whether the name is a lobby option. If it is, its result
    // stands and the hall options below are never tried.
    const auto option = [&](const std::string& a, const std::string& v) {
        long long n = 0;
        given.insert(a);
        bool known = false;
        const bool taken = LobbyOption(a, v, lobby, known, error);
        if (known)
            return taken;
        if (a == "--server") {
            if (!cmdline::ServerAddress(v, o.host, o.port, error) ||
                !fitsRecord(o.host, kGameStrSize, "the server host", error))
                return false;
            haveServer = true;
        } else if (a == "--me" || a == "--other") {
            // Ids run from 1 to 0xFFFFFFFF. Refusing 0 is what lets OtherPlayer read an other of 0
            // as "not given".
            if (!Number(v, 1, 0xFFFFFFFFLL, n)) {
                error = "bad id: " + v;
                return false;
            }
            (a == "--me" ? o.me : o.other) = static_cast<std::uint32_t>(n);
            // Only --me is required, so haveMe ignores --other.
            haveMe = haveMe || a == "--me";
        } else if (a == "--seat") {
            if (!Number(v, 0, 1, n)) {
                error = "bad seat (0 or 1): " + v;
                return false;
            }
            o.seat = static_cast<int>(n);
        } else if (a == "--desk" || a == "--room") {
            if (!Number(v, 0, 32767, n)) {
                // substr(2) drops the leading dashes, so the message names desk or room.
                error = "bad " + a.substr(2) + " (0-32767): " + v;
                return false;
            }
            (a == "--desk" ? o.desk : o.roomId) = static_cast<int>(n);
        } else if (a == "--wait") {
            if (!Number(v, 1, 600, n)) {
                error = "bad wait (1-600 seconds): " + v;
                return false;
            }
            o.waitSeconds = static_cast<int>(n);
        } else if (a == "--review") {
            if (v.empty()) {
                error = "--review needs a file";
                return false;
            }
            o.reviewFile = v;
        } else if (a == "--persons") {
            o.personsFile = v;
        } else if (a == "--proxy") {
            CHallProxy proxy;
            if (!parseProxy(v, proxy, error))
                return false;
            o.proxy = proxy;
        } else if (a == "--sound") {
            if (v != "on" && v != "off") {
                error = "bad sound (on or off): " + v;
                return false;
            }
            o.sound = v == "on";
        } else if (a == "--invite") {
            // rfind splits at the last colon, so the name may itself contain colons, and colon ==
            // 0 rejects an empty name. Example: a:b:7 gives name a:b and id 7.
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !Number(v.substr(colon + 1), INT32_MIN, INT32_MAX, n)) {
                error = "bad invitation (NAME:ID): " + v;
                return false;
            }
            o.invite = CHallInvite{v.substr(0, colon), static_cast<std::int32_t>(n)};
            if (!fitsRecord(o.invite->name, kGameStrSize, "the inviting name", error))
                return false;
        } else if (a == "--adv") {
            // find splits at the first colon, so the link keeps any later colons. Without a colon,
            // the whole value is text and the link is empty. Example: sale:a:b gives text sale and
            // link a:b.
            const auto colon = v.find(':');
            CHallAdvert adv{v.substr(0, colon),
                            colon == std::string::npos ? std::string() : v.substr(colon + 1)};
            // The text may fill the larger kBigGameStrSize record, while the link gets only
            // kGameStrSize.
            if (!fitsRecord(adv.text, kBigGameStrSize, "the advertising text", error) ||
                !fitsRecord(adv.link, kGameStrSize, "the advertising link", error))
                return false;
            o.adv = adv;
        } else if (a == "--message") {
            if (!fitsRecord(v, kBigGameStrSize, "the message", error))
                return false;
            o.message = v;
        } else if (a == "--program") {
            o.program = v;
        } else if (a == "--res") {
            o.resourceDir = v;
        } else {
            error = "unknown option: " + a;
            return false;
        }
        return true;
    };
    if (!cmdline::WalkOptions(args, isSwitch, option, o.help, error))
        return false;
    if (o.help)
        return true;
    // Listing records needs nothing else, so none of the required-option checks run.
    if (o.listRecords || o.newestRecord)
        return true;
    // After the lobby checks, lobby mode (o.lobby) only sets the watch style and skips the server
    // and id rules below.
    if (!CheckLobbyOptions(given, lobby, o, error))
        return false;
    if (o.lobby) {
        o.watch = watch ? WatchStyle::Watch : WatchStyle::Play;
        return true;
    }
    // A review needs no server: the own person only names the viewer.
    if (!o.reviewFile.empty() && !haveMe) {
        // haveMe is set as well, so the required check below passes for a review without --me.
        o.me = 1;
        haveMe = true;
    }
    // --server may be missing only for a review. --me is always needed here, a review having
    // already filled it in.
    if ((!haveServer && o.reviewFile.empty()) || !haveMe) {
        error = "--server and --me are required";
        return false;
    }
    if (watch && !o.reviewFile.empty()) {
        error = "--watch and --review exclude each other";
        return false;
    }
    // Review is tested first, but --watch together with --review was already refused above.
    o.watch = !o.reviewFile.empty() ? WatchStyle::Review
              : watch               ? WatchStyle::Watch
                                    : WatchStyle::Play;
    return true;
}

// An explicit --other wins. --other can never be 0, so an other of 0 means none was given.
std::uint32_t OtherPlayer(const CHallOptions& options) {
    if (options.other != 0)
        return options.other;
    // Two halls started as "--me 11 --seat 0" and "--me 12 --seat 1" must
    // name the same two players: the player at seat 1 sees the id before his.
    const bool before = options.seat == 1 ? options.me > 1 : options.me == UINT32_MAX;
    return before ? options.me - 1 : options.me + 1;
}

} // namespace hall
