#pragma once
// The persons the hall puts at the table: read from a JSON file, or made up
// the way the reference server makes up the accounts of ids it does not
// know, so that a hall started against that server without files hands the
// table the same names the server will send.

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

// The account the reference server makes up for `id` (user name, nickname,
// head picture, sex), as a PERSON at `desk` and `seat`.
CPersonRecord generatedPerson(std::uint32_t id, int desk, int seat);

// The two persons of a table when no file is given: the own person `me` at
// `seat` (status 4, or 5 with watcher number 0 when watching) and the other
// player `other` at the other seat.
std::vector<CPersonRecord> defaultPersons(std::uint32_t me, std::uint32_t other, int desk, int seat,
                                          bool watch);

} // namespace hall
