#include "tools/lobby/store/SqlRun.h"

#include <QSqlError>

namespace lobby {

std::optional<QSqlQuery> RunSql(const QSqlDatabase& db, const QString& sql, const SqlBinds& binds,
                                QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // PostgreSQL prepares only queries and changes of rows; transaction
    // control and tables go straight through.
    if (binds.empty()) {
        if (!query.exec(sql)) {
            error = query.lastError().text();
            return std::nullopt;
        }
        return query;
    }
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return std::nullopt;
    }
    for (const auto& [name, value] : binds)
        query.bindValue(name, value);
    if (!query.exec()) {
        error = query.lastError().text();
        return std::nullopt;
    }
    return query;
}

} // namespace lobby
