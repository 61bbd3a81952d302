/*
 * Keeps the table server's persons in a map by id. LoadJson validates a whole JSON array into a
 * separate map and swaps it in only when every entry passes, so a failed load keeps the old
 * accounts. Each entry starts from GeneratedPerson and overrides the fields it names. Person finds
 * or generates an account and evicts the smallest id when the map is full. PersonFromLobby builds
 * the same record from the lobby's data.
 */
#include "tools/server/CAccounts.h"

#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkBytes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace server {

namespace {

// The UTF-8 text is converted to GBK and written into the fixed-size field by copyToField.
template <std::size_t N> void setText(char (&field)[N], const QString& utf8) {
    platform::gbk::copyToField(field, platform::gbk::fromUtf8(utf8.toStdString()));
}

// These are the defaults every record starts from: sex 1, one link, watching permitted, and status
// AtSeat.
TablePerson blankPerson(uint32_t id) {
    TablePerson p;
    p.id = id;
    p.sex = 1;
    p.link_num = 1;
    p.is_permit_watch = 1;
    p.status = protocol::PersonState::AtSeat;
    return p;
}

} // namespace

TablePerson GeneratedPerson(uint32_t id) {
    TablePerson p = blankPerson(id);
    setText(p.username, QStringLiteral("player%1").arg(id));
    setText(p.nickname, QStringLiteral("球手%1").arg(id));
    // For example, id 45 gives user "player45", head picture 15 (45 % 30) and sex 1 (45 % 2).
    p.headpicid = static_cast<int16_t>(id % 30);
    p.sex = static_cast<int16_t>(id % 2);
    return p;
}

TablePerson PersonFromLobby(const lobbyproto::Person& person) {
    // Counts beyond what the record's signed fields hold stay at their largest.
    const auto count = [](uint32_t n) {
        // For example, 3000000000 wins become 2147483647.
        return static_cast<int32_t>(std::min<uint32_t>(n, std::numeric_limits<int32_t>::max()));
    };
    TablePerson p = blankPerson(person.id);
    setText(p.username, person.user);
    setText(p.nickname, person.nick);
    p.sex = static_cast<int16_t>(person.sex);
    p.headpicid = static_cast<int16_t>(person.head);
    p.level = static_cast<int16_t>(person.level);
    p.gamescore = person.score;
    p.winnum = count(person.wins);
    p.losenum = count(person.losses);
    p.equalnum = count(person.draws);
    p.forceexit_num = count(person.escapes);
    return p;
}

bool CAccounts::Load(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read accounts file ") + path;
        return false;
    }
    // At most 64 MiB (64 << 20 bytes) is read, so a larger file is cut off and will usually fail
    // to parse.
    const QByteArray bytes = file.read(64 << 20);
    if (!LoadJson(bytes, error)) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

bool CAccounts::LoadJson(const QByteArray& json, QString& error) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        error = QStringLiteral("not a JSON array");
        return false;
    }
    std::map<uint32_t, TablePerson> loaded;
    int index = 0;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        const double id = o.value(QStringLiteral("id")).toDouble(-1);
        // The id must be a whole number from 1 to 4294967295. For example, 0, -3, 2.5 and a
        // missing id, which reads as -1, are all rejected. The entry index in the message counts
        // from 0.
        if (!v.isObject() || !(id >= 1 && id <= 0xFFFFFFFFu) || id != static_cast<uint32_t>(id)) {
            error = QStringLiteral("entry %1 has no valid id").arg(index);
            return false;
        }
        TablePerson p = GeneratedPerson(static_cast<uint32_t>(id));
        if (o.contains(QStringLiteral("username")))
            setText(p.username, o.value(QStringLiteral("username")).toString());
        if (o.contains(QStringLiteral("nickname")))
            setText(p.nickname, o.value(QStringLiteral("nickname")).toString());
        // A key that is present but not numeric leaves the field as it was, because the current
        // value is passed as the default.
        const auto i16 = [&](const char* key, int16_t& out) {
            if (o.contains(QLatin1String(key)))
                out = static_cast<int16_t>(o.value(QLatin1String(key)).toInt(out));
        };
        const auto i32 = [&](const char* key, int32_t& out) {
            if (o.contains(QLatin1String(key)))
                out = static_cast<int32_t>(o.value(QLatin1String(key)).toInteger(out));
        };
        i16("sex", p.sex);
        i16("headpicid", p.headpicid);
        i16("level", p.level);
        i32("gamescore", p.gamescore);
        i32("winnum", p.winnum);
        i32("losenum", p.losenum);
        i32("equalnum", p.equalnum);
        i32("money", p.money);
        // A repeated id replaces the earlier entry without growing the map.
        loaded[p.id] = p;
        ++index;
        // Exactly kMaxAccounts distinct ids are accepted, and the first id beyond that fails the
        // whole load.
        if (loaded.size() > kMaxAccounts) {
            error = QStringLiteral("more than %1 accounts").arg(kMaxAccounts);
            return false;
        }
    }
    m_persons = std::move(loaded);
    return true;
}

TablePerson& CAccounts::Person(uint32_t id) {
    auto it = m_persons.find(id);
    if (it != m_persons.end())
        return it->second;
    // Because std::map is ordered, begin() is the smallest id. References to other entries stay
    // valid after the erase.
    if (m_persons.size() >= kMaxAccounts)
        m_persons.erase(m_persons.begin());
    return m_persons.emplace(id, GeneratedPerson(id)).first->second;
}

} // namespace server
