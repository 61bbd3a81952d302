#pragma once
// Where SQLite and PostgreSQL differ for the store, and only that: the
// store's statements are otherwise the same text on both (both take
// INSERT ... ON CONFLICT DO NOTHING and RETURNING).

#include <QString>
#include <optional>

namespace lobby {

struct CSqlDialect {
    QString qtDriver;   // the Qt SQL driver's name
    QString idColumn;   // a column of ids the database hands out, 1 upwards
    QString beginWrite; // a transaction that will write: takes the write lock at once
    bool isSqlite = false;

    // The dialect of a configured driver name ("sqlite", "postgres").
    static std::optional<CSqlDialect> ForDriver(const QString& name);
};

} // namespace lobby
