#pragma once
// The persons the hall puts at the table: read from a JSON file, or made up
// the way the reference server makes up the accounts of ids it does not
// know, so that a hall started against that server without files hands the
// table the same names the server will send.

#include "lobby/TablePerson.h"
#include "tools/hall/HallRecords.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace hall {

// At most this many persons sit at or watch one table.
inline constexpr std::size_t kMaxPersons = 64;
// A persons file larger than this is refused unread.
inline constexpr qint64 kMaxPersonsFileBytes = 1 << 20;

// The persons file: a JSON array of objects naming PERSON fields
// ({"id": 7, "username": "lee", "nickname": "小李", "seatno": 0, ...}).
// "id" is required; every other field starts from `base`. Texts are UTF-8 in
// the file and GBK in the record. An unknown field, a value of the wrong
// type, a number outside its field, a text longer than its field, a repeated
// id or more than kMaxPersons entries is refused with `error` naming the
// entry and the field.
bool parsePersons(const QByteArray& json, const CPersonRecord& base,
                  std::vector<CPersonRecord>& out, std::string& error);
bool loadPersonsFile(const QString& path, const CPersonRecord& base,
                     std::vector<CPersonRecord>& out, std::string& error);

// What every person starts from: desk `desk`, no seat and no watcher
// number (-1), status 4 (playing).
CPersonRecord basePerson(int desk);

// Where a person is at the table: a player at his seat, or a watcher of a
// seat (−1 when the hall does not know which) with his watcher number.
struct CTablePlace {
    int desk = 0;
    int seat = -1;
    bool watcher = false;
    int watchno = -1;
};

// The one way the hall turns an account into a PERSON, whoever made the
// account up: its names and figures from `account`, the place from `place`
// (status 4 for a player, 5 for a watcher). Figures too large for their
// field are cut to its largest value rather than dropped.
CPersonRecord personRecord(const TablePerson& account, const CTablePlace& place);

// The account the reference server makes up for `id` (user name, nickname,
// head picture, sex), as a PERSON at `desk` and `seat`.
CPersonRecord generatedPerson(std::uint32_t id, int desk, int seat);

// The persons of a table when no file is given: the own person `me` at
// `seat` and the other player `other` at the other seat. A watcher (status
// 5, watcher number 0, at the watched seat) is handed over alone: who plays
// is the server's to say in its person messages, and a made-up player at a
// seat would stand in for the real one (the table keeps the first record
// of an id and looks players up by seat).
std::vector<CPersonRecord> defaultPersons(std::uint32_t me, std::uint32_t other, int desk, int seat,
                                          bool watch);

} // namespace hall
