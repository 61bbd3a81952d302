/*
 * Fits a room snapshot into one message of at most maxBytes. When the whole does not fit, as many
 * tables as fit are kept, then persons, and the records left out are returned separately in the
 * answer.
 */
#include "tools/lobby/service/RoomAnswer.h"

#include "game/lobbyproto/Envelope.h"

#include <QJsonDocument>

namespace lobby {

namespace {

// Size of one record as compact JSON plus one byte for the list separator.
template <class R> qsizetype EncodedSize(const R& record) {
    return QJsonDocument(lobbyproto::CJsonWriter::Write(record))
               .toJson(QJsonDocument::Compact)
               .size() +
           1; // the comma before it in the list
}

// How many of `records` fit in `budget` bytes, from the front.
template <class R> std::size_t Fitting(const std::vector<R>& records, qsizetype& budget) {
    std::size_t n = 0;
    for (; n < records.size(); ++n) {
        const qsizetype size = EncodedSize(records[n]);
        // Stops at the first record that does not fit, so the kept records are always a prefix of
        // the list.
        if (size > budget)
            break;
        budget -= size;
    }
    return n;
}

} // namespace

CRoomAnswer FitRoom(lobbyproto::RoomState room, std::optional<int64_t> seq, const WhereOf& whereOf,
                    int maxBytes) {
    CRoomAnswer answer;
    if (lobbyproto::Encode(room, seq).size() <= maxBytes) {
        answer.room = std::move(room);
        return answer;
    }
    std::vector<lobbyproto::TableInfo> tables = std::move(room.tables);
    std::vector<lobbyproto::Person> persons = std::move(room.persons);
    room.tables.clear();
    room.persons.clear();
    // Budget is what remains beyond the room with empty lists. If even that is over maxBytes, the
    // budget is negative and nothing fits.
    qsizetype budget = maxBytes - lobbyproto::Encode(room, seq).size();
    std::size_t nTables = Fitting(tables, budget);
    // Persons are considered only when every table fits, so tables take priority.
    std::size_t nPersons = nTables == tables.size() ? Fitting(persons, budget) : 0;
    // The sizes are counted record by record; should the whole come out
    // larger all the same, fewer are kept.
    while (true) {
        room.tables.assign(tables.begin(), tables.begin() + static_cast<std::ptrdiff_t>(nTables));
        room.persons.assign(persons.begin(),
                            persons.begin() + static_cast<std::ptrdiff_t>(nPersons));
        // The loop ends at zero records even if the encoded room is still too large.
        if (lobbyproto::Encode(room, seq).size() <= maxBytes || (nTables == 0 && nPersons == 0))
            break;
        // Persons are shed before tables, keeping the table list as long as possible.
        if (nPersons > 0)
            --nPersons;
        else
            --nTables;
    }
    // Records left out follow in their original order, tables then persons.
    for (std::size_t i = nTables; i < tables.size(); ++i)
        answer.tables.push_back({tables[i]});
    for (std::size_t i = nPersons; i < persons.size(); ++i)
        answer.persons.push_back({persons[i], true, whereOf(persons[i].id)});
    answer.room = std::move(room);
    return answer;
}

} // namespace lobby
