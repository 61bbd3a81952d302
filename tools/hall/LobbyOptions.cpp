/*
 * Reads the lobby-mode words in two steps. LobbySwitch and LobbyOption take one word at a time
 * into a CHallLobby as the command-line parser meets it, and they check each value on its own:
 * number ranges, and texts against the lobby's own TextFault rules. Once every word is read,
 * CheckLobbyOptions receives the set of given words, checks how they combine, and only then copies
 * the lobby into the options. A text the lobby would refuse therefore fails here, with the lobby's
 * reason, before any connection.
 */
#include "tools/hall/LobbyOptions.h"

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"
#include "tools/cmdline/CommandLine.h"

#include <QString>
#include <array>

namespace hall {

namespace {

using cmdline::Number;

// A text the lobby will check by the same rule: refused here, before any
// connection, with the lobby's own reason.
bool keepsRule(lobbyproto::TextKind kind, const std::string& text, const std::string& what,
               std::string& error) {
    // An empty fault means the lobby accepts the text. Otherwise the error reads "bad user name: "
    // followed by the lobby's reason.
    const QString fault = lobbyproto::TextFault(kind, QString::fromStdString(text));
    if (fault.isEmpty())
        return true;
    error = "bad " + what + ": " + fault.toStdString();
    return false;
}

// name.substr(2) drops the leading dashes: "--sex" with value 2 gives "bad sex (0-1): 2". `out` is
// written only when the value parses inside lo to hi.
bool number(const std::string& name, const std::string& v, long long lo, long long hi, int& out,
            std::string& error) {
    long long n = 0;
    if (!Number(v, lo, hi, n)) {
        error = "bad " + name.substr(2) + " (" + std::to_string(lo) + "-" + std::to_string(hi) +
                "): " + v;
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// The words that only lobby mode knows, and those of a generated table that
// it refuses.
constexpr std::array kLobbyWords = {
    "--user",        "--password-file", "--table", "--open",   "--table-password",
    "--invite-user", "--no-watchers",   "--bot",   "--signup", "--nick",
    "--sex",         "--head",          "--tls",   "--ca"};
constexpr std::array kTableWords = {"--server", "--me",      "--other",
                                    "--desk",   "--persons", "--review"};

// The rule passes when `word` was not given or `needed` was. A failure reads, for example, "--ca
// needs --tls".
bool needs(const std::set<std::string>& given, const char* word, const char* needed,
           std::string& error) {
    if (!given.count(word) || given.count(needed))
        return true;
    error = std::string(word) + " needs " + needed;
    return false;
}

} // namespace

// value_or keeps a sign-up record that an earlier --nick, --sex or --head already made, so these
// words may come in any order.
bool LobbySwitch(const std::string& a, CHallLobby& lobby) {
    if (a == "--open")
        lobby.open = true;
    else if (a == "--no-watchers")
        lobby.watchers = false;
    else if (a == "--tls")
        lobby.tls = true;
    else if (a == "--signup")
        lobby.signUp = lobby.signUp.value_or(CHallSignUp{});
    else
        return false;
    return true;
}

bool LobbyOption(const std::string& a, const std::string& v, CHallLobby& lobby, bool& known,
                 std::string& error) {
    using lobbyproto::TextKind;
    known = true;
    // The host checked against the lobby's rule is everything before the last colon, so the port
    // is not part of the checked text.
    if (a == "--lobby") {
        return cmdline::ServerAddress(v, lobby.host, lobby.port, error) &&
               keepsRule(TextKind::Host, v.substr(0, v.rfind(':')), "lobby host", error);
    } else if (a == "--user") {
        // The value is stored before the check. On refusal the field still holds it, but false and
        // the error are returned.
        lobby.user = v;
        return keepsRule(TextKind::User, v, "user name", error);
    } else if (a == "--password-file") {
        // Only an empty value is refused here; the file itself is not read.
        if (v.empty()) {
            error = "--password-file needs a file";
            return false;
        }
        lobby.passwordFile = v;
    } else if (a == "--table") {
        return number(a, v, 1, lobbyproto::kTableMax, lobby.table, error);
    } else if (a == "--table-password") {
        lobby.tablePassword = v;
        return keepsRule(TextKind::TablePassword, v, "table password", error);
    } else if (a == "--invite-user") {
        // The count is checked before adding, so only the invite beyond kInviteMax fails.
        if (int(lobby.invite.size()) >= lobbyproto::kInviteMax) {
            error = "more than " + std::to_string(lobbyproto::kInviteMax) + " invited users";
            return false;
        }
        lobby.invite.push_back(v);
        return keepsRule(TextKind::User, v, "invited user", error);
    } else if (a == "--bot") {
        int level = 0;
        if (!number(a, v, lobbyproto::kBotLevelMin, lobbyproto::kBotLevelMax, level, error))
            return false;
        lobby.bot = level;
    } else if (a == "--nick" || a == "--sex" || a == "--head") {
        // These words create the sign-up record when none exists yet. CheckLobbyOptions later
        // demands --signup whenever any of them was given.
        CHallSignUp& signUp = lobby.signUp ? *lobby.signUp : lobby.signUp.emplace();
        if (a == "--nick") {
            signUp.nick = v;
            return keepsRule(TextKind::Nick, v, "nickname", error);
        }
        return a == "--sex" ? number(a, v, 0, 1, signUp.sex, error)
                            : number(a, v, 0, lobbyproto::kHeadMax, signUp.head, error);
    } else if (a == "--ca") {
        if (v.empty()) {
            error = "--ca needs a file";
            return false;
        }
        lobby.caFile = v;
    } else {
        // `known` false tells the caller to try its other words, and the error is left untouched.
        known = false;
        return false;
    }
    return true;
}

bool CheckLobbyOptions(const std::set<std::string>& given, const CHallLobby& lobby, CHallOptions& o,
                       std::string& error) {
    // Without --lobby, any lobby word is an error. The first one given, in kLobbyWords order, is
    // the one named.
    if (!given.count("--lobby")) {
        for (const char* word : kLobbyWords)
            if (given.count(word)) {
                error = std::string(word) + " needs --lobby";
                return false;
            }
        return true;
    }
    for (const char* word : kTableWords)
        if (given.count(word)) {
            error = std::string(word) + " does not go with --lobby: the lobby gives the table";
            return false;
        }
    if (!given.count("--user") || !given.count("--table")) {
        error = "--lobby needs --user and --table";
        return false;
    }
    // The room was read by the general options; here it is also held to the lobby's room range.
    if (o.roomId < 1 || o.roomId > lobbyproto::kRoomMax) {
        error = "bad room (1-" + std::to_string(lobbyproto::kRoomMax) +
                " in the lobby): " + std::to_string(o.roomId);
        return false;
    }
    // --open and --bot are each refused together with --watch.
    for (const char* word : {"--open", "--bot"})
        if (given.count(word) && given.count("--watch")) {
            error = std::string(word) + " and --watch exclude each other";
            return false;
        }
    // The chain stops at the first rule broken, so the error names only that one. --signup and
    // --nick require each other in both directions.
    const bool ok =
        needs(given, "--invite-user", "--open", error) &&
        needs(given, "--no-watchers", "--open", error) &&
        needs(given, "--nick", "--signup", error) && needs(given, "--sex", "--signup", error) &&
        needs(given, "--head", "--signup", error) && needs(given, "--signup", "--nick", error) &&
        needs(given, "--ca", "--tls", error);
    if (!ok)
        return false;
    // o.lobby is set only when every check has passed.
    o.lobby = lobby;
    return true;
}

std::string LobbyUsage() {
    return "       billiards-hall --lobby HOST:PORT --user NAME --table N [--seat S]\n"
           "                      [--watch | --open [--invite-user NAME]... [--no-watchers]]\n"
           "                      [--table-password PW] [--bot LEVEL] [--room R]\n"
           "                      [--password-file FILE] [--signup --nick NICK [--sex 0|1]\n"
           "                      [--head N]] [--tls [--ca FILE]] [table options as above]\n";
}

std::string LobbyHelp() {
    return "Lobby mode: signs in to the lobby, enters the room, takes the seat (or\n"
           "watches it, or opens the table as a private one) and hands the table the\n"
           "lobby gives over; stays signed in while the table is open and signs out\n"
           "when the program ends. An error from the lobby ends the hall with status 1\n"
           "and its text.\n"
           "\n"
           "  --lobby HOST:PORT   the lobby (ws://HOST:PORT/, wss:// with --tls)\n"
           "  --user NAME         the account's user name\n"
           "  --password-file F   the password: the first line of F, which nobody but\n"
           "                      its owner may read or write; without it the password\n"
           "                      is asked on the terminal\n"
           "  --table N           the table of the room (1-999)\n"
           "  --seat S            the seat taken, or watched with --watch (default 0)\n"
           "  --room R            the lobby's room (1-99, default 1)\n"
           "  --open              make the empty table private and sit at it\n"
           "  --invite-user NAME  with --open: who may sit without the password (up to\n"
           "                      16)\n"
           "  --no-watchers       with --open: nobody may watch\n"
           "  --table-password PW the private table's password\n"
           "  --bot LEVEL         after sitting, ask for a bot of LEVEL (1-5) at the\n"
           "                      other seat\n"
           "  --signup            make the account first, with --nick NICK, --sex 0|1\n"
           "                      and --head N (head picture, 0-999)\n"
           "  --tls               connect with TLS; --ca FILE trusts FILE's certificate\n"
           "                      besides the system's\n"
           "  --wait SECONDS      also how long each answer of the lobby may take\n";
}

} // namespace hall
