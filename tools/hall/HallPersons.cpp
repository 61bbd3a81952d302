/*
 * Builds the person records handed to the table program, either parsed from a JSON array or made
 * from TablePerson values. parsePersons copies a base record for each entry and sets only the
 * fields that entry names. The base comes from basePerson: a desk, -1 for seat and watch number,
 * and the at-seat state. loadPersonsFile puts a file size limit in front of the parse. JSON
 * numbers out of range are errors, while personRecord clamps each number into its field's range.
 * defaultPersons gives either one watcher or two players at opposite seats.
 */
#include "tools/hall/HallPersons.h"

#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"
#include "tools/server/CAccounts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <set>

namespace hall {

namespace {

std::string fieldError(int index, std::string_view field, const std::string& what) {
    return "person " + std::to_string(index) + ", field \"" + std::string(field) + "\": " + what;
}

bool setFromJson(CPersonRecord& record, const PersonField& field, const QJsonValue& value,
                 int index, std::string& error) {
    // Text is measured after conversion to GBK, because the field holds GBK bytes, so a Chinese
    // character counts as two bytes.
    if (field.type == FieldType::Text) {
        if (!value.isString()) {
            error = fieldError(index, field.name, "not a text");
            return false;
        }
        const std::string gbk = toGbk(value.toString());
        if (!fitsField(gbk, field.size)) {
            error = fieldError(index, field.name,
                               std::to_string(gbk.size()) + " bytes in GBK, at most " +
                                   std::to_string(field.size - 1));
            return false;
        }
        record.SetText(field, gbk);
        return true;
    }
    // A non-number gives NaN through the default, and isDouble rules out strings and booleans. A
    // value of 3.0 passes as whole, but 3.5 does not.
    const double number = value.toDouble(std::nan(""));
    const bool whole = value.isDouble() && std::isfinite(number) && std::floor(number) == number;
    if (!whole || number < double(fieldMin(field.type)) || number > double(fieldMax(field.type))) {
        error = fieldError(index, field.name,
                           "not a whole number from " + std::to_string(fieldMin(field.type)) +
                               " to " + std::to_string(fieldMax(field.type)));
        return false;
    }
    return record.SetNumber(field, static_cast<long long>(number));
}

} // namespace

bool parsePersons(const QByteArray& json, const CPersonRecord& base,
                  std::vector<CPersonRecord>& out, std::string& error) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = "not JSON: " + parseError.errorString().toStdString() + " at byte " +
                std::to_string(parseError.offset);
        return false;
    }
    if (!doc.isArray()) {
        error = "not a JSON array of persons";
        return false;
    }
    const QJsonArray entries = doc.array();
    if (entries.isEmpty()) {
        error = "no persons";
        return false;
    }
    if (std::size_t(entries.size()) > kMaxPersons) {
        error = "more than " + std::to_string(kMaxPersons) + " persons";
        return false;
    }
    std::vector<CPersonRecord> persons;
    std::set<long long> ids;
    int index = 0;
    for (const QJsonValue& entry : entries) {
        if (!entry.isObject()) {
            error = "person " + std::to_string(index) + ": not an object";
            return false;
        }
        const QJsonObject o = entry.toObject();
        // Each entry must name its own id. Without one, every entry would inherit the base's id,
        // and the duplicate check below would refuse the second entry.
        if (!o.contains(QStringLiteral("id"))) {
            error = fieldError(index, "id", "missing");
            return false;
        }
        CPersonRecord record = base;
        // Every key must be a name that person::fieldNamed knows. An unknown or misspelled key
        // stops the whole parse.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string key = it.key().toStdString();
            const std::optional<PersonField> field = person::fieldNamed(key);
            if (!field) {
                error = fieldError(index, key, "no such field");
                return false;
            }
            if (!setFromJson(record, *field, it.value(), index, error))
                return false;
        }
        // Duplicate ids are caught by the set insertion. For [{"id":5},{"id":5}] the second insert
        // fails and person 1 is reported.
        if (!ids.insert(record.Number(person::id)).second) {
            error = fieldError(index, "id",
                               std::to_string(record.Number(person::id)) + " is listed twice");
            return false;
        }
        persons.push_back(record);
        ++index;
    }
    // out is replaced only on success, so a failed parse leaves the caller's vector as it was.
    out = std::move(persons);
    return true;
}

bool loadPersonsFile(const QString& path, const CPersonRecord& base,
                     std::vector<CPersonRecord>& out, std::string& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path.toStdString() + ": " + file.errorString().toStdString();
        return false;
    }
    if (file.size() > kMaxPersonsFileBytes) {
        error =
            path.toStdString() + ": larger than " + std::to_string(kMaxPersonsFileBytes) + " bytes";
        return false;
    }
    // The read asks for at most one byte more than the limit, which bounds memory even if the file
    // grows after the size check.
    const QByteArray bytes = file.read(kMaxPersonsFileBytes + 1);
    if (!parsePersons(bytes, base, out, error)) {
        error = path.toStdString() + ": " + error;
        return false;
    }
    return true;
}

CPersonRecord basePerson(int desk) {
    CPersonRecord r;
    r.SetNumber(person::deskno, desk);
    // Seat and watch number start at -1. personRecord always overwrites seatno, but it sets
    // watchno only for watchers.
    r.SetNumber(person::seatno, -1);
    r.SetNumber(person::watchno, -1);
    r.SetNumber(person::status, protocol::PersonState::AtSeat);
    return r;
}

CPersonRecord personRecord(const TablePerson& a, const CTablePlace& place) {
    CPersonRecord r = basePerson(place.desk);
    // A value beyond the field's range is stored as the nearest limit, not refused: a wealth above
    // the maximum becomes the maximum.
    const auto number = [&r](const PersonField& field, long long value) {
        r.SetNumber(field, std::clamp(value, fieldMin(field.type), fieldMax(field.type)));
    };
    number(person::id, a.id);
    r.SetText(person::username, platform::gbk::fieldText(a.username));
    r.SetText(person::nickname, platform::gbk::fieldText(a.nickname));
    number(person::sex, a.sex);
    number(person::priority, a.priority);
    number(person::forbidtype, a.forbidtype);
    number(person::headpicid, a.headpicid);
    number(person::ismember, a.ismember);
    number(person::level, a.level);
    number(person::wealth, a.wealth);
    number(person::money, a.money);
    number(person::link_num, a.link_num);
    number(person::break_num, a.break_num);
    number(person::startgame_num, a.startgame_num);
    number(person::forceexit_num, a.forceexit_num);
    number(person::is_permit_watch, a.is_permit_watch);
    number(person::gamescore, a.gamescore);
    number(person::winnum, a.winnum);
    number(person::losenum, a.losenum);
    number(person::equalnum, a.equalnum);
    number(person::score_level, a.score_level);
    number(person::seatno, place.seat);
    // A watcher keeps its seat number too, and also gets the Watcher state and its watch number.
    if (place.watcher) {
        number(person::status, protocol::PersonState::Watcher);
        number(person::watchno, place.watchno);
    }
    return r;
}

CPersonRecord generatedPerson(std::uint32_t id, int desk, int seat) {
    return personRecord(server::GeneratedPerson(id), {desk, seat});
}

std::vector<CPersonRecord> defaultPersons(std::uint32_t me, std::uint32_t other, int desk, int seat,
                                          bool watch) {
    // A watcher gets only its own record, watching seat `seat` with watch number 0. Players get
    // two records, the other one at 1 - seat, so seat 0 pairs with 1 and 1 with 0.
    if (watch)
        return {personRecord(server::GeneratedPerson(me), {desk, seat, true, 0})};
    return {generatedPerson(me, desk, seat), generatedPerson(other, desk, 1 - seat)};
}

} // namespace hall
