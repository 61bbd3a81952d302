/*
 * Turns the lobby's answer to a sit, watch or open into the options and person records the hall
 * hands the program. lobbyAccount converts one lobby person into a TablePerson, with GBK names and
 * figures capped at the int32 maximum. TakeLobbyTable first checks the desk and host against the
 * program's limits and only then fills the options. It then builds the person list with the own
 * person first, then players, then watchers, each made through lobbyAccount and personRecord.
 */
#include "tools/hall/LobbyTable.h"

#include "platform/text/GbkBytes.h"
#include "tools/hall/HallPersons.h"

#include <algorithm>
#include <limits>

namespace hall {

namespace {

// N comes from the array type, so each field gets its own size; how a name that is too long is cut
// is left to copyToField.
template <std::size_t N> void setText(char (&field)[N], const QString& text) {
    platform::gbk::copyToField(field, toGbk(text));
}

// Only the upper bound is clamped: a count of 3000000000 becomes 2147483647, and a value already
// inside the range passes unchanged.
std::int32_t figure(long long value) {
    return std::int32_t(std::min<long long>(value, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TablePerson lobbyAccount(const lobbyproto::Person& p) {
    TablePerson a;
    a.id = p.id;
    setText(a.username, p.user);
    setText(a.nickname, p.nick);
    a.sex = std::int16_t(p.sex);
    a.headpicid = std::int16_t(p.head);
    a.level = std::int16_t(p.level);
    a.gamescore = p.score;
    a.winnum = figure(p.wins);
    a.losenum = figure(p.losses);
    a.equalnum = figure(p.draws);
    a.forceexit_num = figure(p.escapes);
    // The sum is taken in long long so that four large counts cannot overflow before figure caps
    // it; 10 wins, 5 losses, 2 draws and 1 escape give 18 games started.
    a.startgame_num = figure(static_cast<long long>(p.wins) + p.losses + p.draws + p.escapes);
    // Every lobby person is marked as allowing watchers.
    a.is_permit_watch = 1;
    return a;
}

bool TakeLobbyTable(const CLobbyTable& table, CHallOptions& o, std::vector<CPersonRecord>& persons,
                    std::string& error) {
    const lobbyproto::SeatInfo& s = table.seat;
    // The program keeps its desk number in a signed short and logs in with
    // it as the server desk (the hall hands no double desks).
    if (s.desk > std::numeric_limits<std::int16_t>::max()) {
        error = "the lobby gave desk " + std::to_string(s.desk) +
                ", beyond the program's desk numbers (at most 32767)";
        return false;
    }
    const std::string host = s.host.toStdString();
    // The limit in the error is kGameStrSize - 1, because the field keeps one byte for the
    // terminator.
    if (!fitsField(host, kGameStrSize)) {
        error = "the lobby gave a table server host of " + std::to_string(host.size()) +
                " bytes, longer than the program's " + std::to_string(kGameStrSize - 1);
        return false;
    }
    o.host = host;
    o.port = s.port;
    // The own id comes from the sign-in person, not from the seat answer; it then selects the own
    // entry in the list below.
    o.me = table.me.id;
    o.desk = s.desk;
    o.seat = s.seat;
    o.watch = s.watch ? WatchStyle::Watch : WatchStyle::Play;
    o.roomId = s.room;

    const auto listed = std::find_if(s.persons.begin(), s.persons.end(),
                                     [&](const lobbyproto::Person& p) { return p.id == o.me; });
    // The entry listed with the table is preferred, and the sign-in copy is used only when the own
    // id is not in the list.
    const lobbyproto::Person& me = listed != s.persons.end() ? *listed : table.me;
    std::vector<CPersonRecord> players;
    std::vector<CPersonRecord> watchers;
    for (const lobbyproto::Person& p : s.persons) {
        if (p.id == o.me)
            continue;
        const auto at = std::find(table.seats.begin(), table.seats.end(), p.id);
        // The seat is the id's position in table.seats: with seats {0, 42}, person 42 gets seat 1,
        // and an id that is not there gets -1.
        const int seat = at == table.seats.end() ? -1 : int(at - table.seats.begin());
        // The own seat is the lobby's answer: a list that still shows
        // somebody else there is older than it.
        if (seat >= 0 && (s.watch || seat != s.seat))
            players.push_back(personRecord(lobbyAccount(p), {o.desk, seat}));
        else
            watchers.push_back(personRecord(lobbyAccount(p), {o.desk, -1, true, -1}));
    }
    std::vector<CPersonRecord> out;
    // The own record always comes first; its fourth value is 0 when watching and -1 when playing.
    out.push_back(personRecord(lobbyAccount(me), {o.desk, s.seat, s.watch, s.watch ? 0 : -1}));
    // Players are added before watchers, so when kMaxPersons cuts the list, watchers are dropped
    // first.
    for (auto* group : {&players, &watchers})
        for (CPersonRecord& r : *group) {
            // An id already in the output, such as a person listed twice, is not added again.
            const bool repeated = std::any_of(out.begin(), out.end(), [&](const CPersonRecord& k) {
                return k.Number(person::id) == r.Number(person::id);
            });
            if (!repeated && out.size() < kMaxPersons)
                out.push_back(std::move(r));
        }
    // persons is replaced only on success; after either refusal above it keeps what it held.
    persons = std::move(out);
    return true;
}

} // namespace hall
