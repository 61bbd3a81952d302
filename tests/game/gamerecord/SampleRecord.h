#pragma once
// A record that uses every part of the format: persons with GBK names, a
// finished hand with every event kind and a report present and absent, and an
// unfinished second hand. Each field holds a value of its own so that a field
// read into the wrong place shows.

#include "game/gamerecord/GameRecord.h"
#include "desk/model/StandardRack.h"

namespace gamerecord::testing {

inline desk::SphereRecords DistinctBalls(int32_t base) {
    desk::SphereRecords balls = desk::standardRack(static_cast<uint32_t>(base));
    for (std::size_t k = 0; k < balls.size(); ++k) {
        balls[k].m_nX += base;
        balls[k].m_nStatus = static_cast<int16_t>(k % 3);
        balls[k].rotation[k % 12] = base + static_cast<int32_t>(k);
    }
    return balls;
}

inline GameRecord SampleRecord() {
    GameRecord r;
    r.tableId = 17;
    r.ownSeat = -1;
    r.startedUnixMs = 1'797'000'000'123;
    r.recorder = "server";
    r.persons = {{1001, 0, 4, "alice", "\xC7\xF2\xCA\xD6"}, // GBK
                 {1002, 1, 4, "bob", "Bob"},
                 {1003, 0, 5, "carol", ""}};

    Hand first;
    first.breaker = 1;
    first.rack = DistinctBalls(100);
    Shot brk;
    brk.shooter = 1;
    brk.isBreak = true;
    brk.strike = {-20000, 2000, 11, -12, 13};
    brk.beginStatus = 3;
    brk.report = Report{DistinctBalls(200), 5, 4, 0, 1, 0};
    brk.verdict = {DistinctBalls(300), 0, 1, 7, 1, 0, 1};
    brk.msFromHandStart = 4200;
    first.events.push_back(brk);
    first.events.push_back(Placement{0, -250000, 125000, 30000});
    Shot silent; // judged from the replay: no report
    silent.shooter = 0;
    silent.strike = {9000, 1500, -1, 2, -3};
    silent.beginStatus = 6;
    silent.verdict = {DistinctBalls(400), 1, 2, 8, 0, 0, 1};
    silent.msFromHandStart = 61'000;
    first.events.push_back(silent);
    first.events.push_back(TimeOut{1, true, 0, 3});
    first.events.push_back(Rebuild{DistinctBalls(500), 1});
    first.winner = 1;
    first.endReason = "\xBA\xDA\xB0\xCB\xBD\xF8\xB6\xB4"; // GBK
    first.scores = Scores{1, {-5, 5}, {100, 120}, {3, 4}, {4, 3}, {0, 1}};
    r.hands.push_back(first);

    Hand second; // abandoned: no end, no scores
    second.breaker = 0;
    second.rack = DistinctBalls(600);
    second.events.push_back(TimeOut{0, false, 1, 1});
    r.hands.push_back(second);
    return r;
}

} // namespace gamerecord::testing
