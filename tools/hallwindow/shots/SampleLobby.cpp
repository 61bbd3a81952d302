/*
 * Builds a fixed lobby for the hall window's pictures out of a table of fourteen sample persons.
 * fillLobby drives the given CLobbyState through the calls a live lobby would bring: a welcome
 * with four rooms, entering room 1 with its tables and every sample person, four chat lines, one
 * invitation and a notice. The chat helper looks each speaker up in the state, so it must run
 * after EnteredRoom has added the persons. me() is always the first sample person, and openTable
 * seats that person at table 3.
 */
#include "tools/hallwindow/shots/SampleLobby.h"

#include <array>

namespace hallwindow::sample {

namespace {

namespace lp = lobbyproto;

struct CSamplePerson {
    uint32_t id;
    const char* user;
    const char* nick; // UTF-8
    int sex, head, level;
    int32_t score;
    uint32_t wins, losses;
};

// Per person: id, user, nick, sex, head, level, score, wins and losses. Ids run 1 to 14 and are
// the values the table seats below refer to; the last nick carries markup tags.
constexpr std::array<CSamplePerson, 14> kPersons = {{
    {1, "amy", "艾米", 1, 3, 4, 1260, 31, 12},
    {2, "bob", "鲍勃", 0, 7, 6, 2310, 58, 20},
    {3, "cat", "小猫咪", 1, 12, 2, 420, 9, 11},
    {4, "dan", "大丹", 0, 5, 9, 5120, 140, 37},
    {5, "eve", "夏娃", 1, 18, 3, 880, 20, 14},
    {6, "fox", "狐狸先生", 0, 22, 5, 1790, 44, 30},
    {7, "gus", "小明", 0, 9, 4, 1100, 27, 19},
    {8, "hal", "哈尔", 0, 14, 7, 3020, 71, 28},
    {9, "ivy", "常春藤", 1, 26, 1, 60, 2, 5},
    {10, "joe", "老周", 0, 2, 8, 4410, 102, 44},
    {11, "kim", "金金", 1, 16, 2, 300, 7, 9},
    {12, "lee", "李雷", 0, 11, 6, 2050, 49, 33},
    {13, "may", "韩梅梅", 1, 20, 5, 1650, 40, 26},
    {14, "ned", "<b>内德</b>", 0, 28, 3, 700, 15, 15},
}};

lp::Person person(const CSamplePerson& p) {
    lp::Person out;
    out.id = p.id;
    out.user = QLatin1String(p.user);
    out.nick = QString::fromUtf8(p.nick);
    out.sex = p.sex;
    out.head = p.head;
    out.level = p.level;
    out.score = p.score;
    out.wins = p.wins;
    out.losses = p.losses;
    return out;
}

// The seat values a and b are person ids, 0 for an empty seat; by default a table has no watchers,
// is not private and may be watched.
lp::TableInfo table(int n, uint32_t a, uint32_t b, int watchers = 0, bool isPrivate = false,
                    bool watch = true) {
    lp::TableInfo t;
    t.table = n;
    t.seats = {a, b};
    t.watchers = watchers;
    t.isPrivate = isPrivate;
    t.watch = watch;
    return t;
}

} // namespace

lp::Person me() {
    return person(kPersons[0]);
}

void fillLobby(CLobbyState& state) {
    lp::Welcome welcome;
    welcome.me = me();
    welcome.rooms = {{1, QStringLiteral("新手区"), 48, 20},
                     {2, QStringLiteral("高手区"), 23, 20},
                     {3, QStringLiteral("休闲区"), 12, 10},
                     {4, QStringLiteral("比赛区"), 5, 10}};
    state.Welcomed(welcome);

    lp::RoomState room;
    room.room = 1;
    room.name = QStringLiteral("新手区");
    room.tables = {table(1, 2, 4, 3),  table(2, 3, 0),   table(3, 0, 0),
                   table(4, 8, 10, 1), table(5, 0, 6),   table(6, 12, 13, 0, true),
                   table(7, 0, 0),     table(8, 7, 0),   table(9, 11, 5, 5),
                   table(10, 0, 0),    table(11, 14, 9), table(12, 0, 0, 0, true, false),
                   table(13, 0, 0),    table(14, 0, 0),  table(15, 0, 0),
                   table(16, 0, 0)};
    for (const CSamplePerson& p : kPersons)
        room.persons.push_back(person(p));
    state.EnteredRoom(room);

    // FindPerson is dereferenced without a check, so every speaker id must be one of the persons
    // entered above.
    const auto say = [&](uint32_t from, const char* text, int64_t at) {
        lp::Said said;
        said.from = from;
        said.nick = state.FindPerson(from)->nick;
        said.text = QString::fromUtf8(text);
        said.at = at;
        state.ApplySaid(said);
    };
    say(2, "大家好，有人来一局吗？", 1);
    say(4, "2 号桌等你", 2);
    say(14, "<i>这行字不会变成斜体</i>", 3);
    say(1, "我来了！", 4);

    Invitation invitation;
    // kPersons[11] is id 12, who sits at private table 6 in the room above.
    invitation.from = person(kPersons[11]);
    invitation.room = 1;
    invitation.table = 6;
    state.AddInvitation(invitation);
    state.SetNotice(QStringLiteral("高手区已满，请稍后再试"));
}

lp::SeatInfo openTable() {
    lp::SeatInfo seat;
    seat.room = 1;
    seat.table = 3;
    seat.seat = 0;
    seat.host = QStringLiteral("127.0.0.1");
    seat.port = 7301;
    seat.desk = 3;
    seat.persons = {me()};
    seat.seats = {me().id, 0};
    return seat;
}

} // namespace hallwindow::sample
