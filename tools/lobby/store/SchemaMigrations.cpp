/*
 * Builds the schema step by step. ReadVersion makes sure the schema_version table and its single
 * row (id 1) exist and reads the number in its own transaction. MigrateSchema then hands each
 * listed step with a higher number to TakeStep in ascending order. TakeStep runs a step's
 * statements and its new version number in one transaction, so a step and its number are committed
 * together or not at all.
 */
#include "tools/lobby/store/SchemaMigrations.h"

#include "tools/lobby/store/CSqlTransaction.h"
#include "tools/lobby/store/SqlRun.h"

#include <QStringList>
#include <vector>

namespace lobby {

namespace {

struct CMigration {
    int version;
    // Each statement is run once per database, in the order listed, after %ID has been replaced.
    QStringList statements; // %ID: the dialect's column of handed-out ids
};

// Append new steps at the end; a step once released never changes.
const std::vector<CMigration>& Migrations() {
    // The list must never be empty: LatestSchemaVersion reads its last element, and steps must
    // stay in rising version order for MigrateSchema to take them in turn.
    static const std::vector<CMigration> steps = {
        {1,
         {
             // user_key: the user name as it is compared (without case);
             // password_hash: NULL for accounts nobody signs in to (bots).
             QStringLiteral("CREATE TABLE persons ("
                            " id %ID,"
                            " user_key VARCHAR(20) NOT NULL UNIQUE,"
                            " user_name VARCHAR(20) NOT NULL,"
                            " nick VARCHAR(16) NOT NULL,"
                            " sex INTEGER NOT NULL,"
                            " head INTEGER NOT NULL,"
                            " level INTEGER NOT NULL,"
                            " score BIGINT NOT NULL DEFAULT 0,"
                            " wins BIGINT NOT NULL DEFAULT 0,"
                            " losses BIGINT NOT NULL DEFAULT 0,"
                            " draws BIGINT NOT NULL DEFAULT 0,"
                            " escapes BIGINT NOT NULL DEFAULT 0,"
                            " password_hash VARCHAR(255),"
                            " created BIGINT NOT NULL)"),
             QStringLiteral("CREATE TABLE results ("
                            " id %ID,"
                            " server VARCHAR(64) NOT NULL,"
                            " result VARCHAR(64) NOT NULL,"
                            " desk INTEGER NOT NULL,"
                            " stored BIGINT NOT NULL,"
                            " UNIQUE (server, result))"),
             QStringLiteral("CREATE TABLE result_players ("
                            " result_id BIGINT NOT NULL REFERENCES results(id),"
                            " person BIGINT NOT NULL REFERENCES persons(id),"
                            " outcome VARCHAR(8) NOT NULL,"
                            " score_change INTEGER NOT NULL,"
                            " PRIMARY KEY (result_id, person))"),
             QStringLiteral("CREATE INDEX result_players_person ON result_players (person)"),
         }},
    };
    return steps;
}

// The number the database holds, made 0 in a new database.
std::optional<int> ReadVersion(const QSqlDatabase& db, const CSqlDialect& dialect, QString& error) {
    CSqlTransaction transaction(db, dialect, error);
    if (!transaction.Begun())
        return std::nullopt;
    // CREATE IF NOT EXISTS and ON CONFLICT DO NOTHING make both statements harmless when the table
    // and row already exist. A new database therefore starts at 0 and an existing one keeps its
    // number.
    if (!RunSql(db,
                QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                               " id INTEGER PRIMARY KEY, version INTEGER NOT NULL)"),
                {}, error) ||
        !RunSql(db,
                QStringLiteral("INSERT INTO schema_version (id, version) VALUES (1, 0)"
                               " ON CONFLICT (id) DO NOTHING"),
                {}, error))
        return std::nullopt;
    auto query =
        RunSql(db, QStringLiteral("SELECT version FROM schema_version WHERE id = 1"), {}, error);
    if (!query || !query->next()) {
        error = QStringLiteral("the schema's version cannot be read: %1").arg(error);
        return std::nullopt;
    }
    const int version = query->value(0).toInt();
    // The query is released before the commit, so none of its statements is still active when the
    // transaction ends.
    query.reset();
    if (!transaction.Commit(error))
        return std::nullopt;
    return version;
}

bool TakeStep(const QSqlDatabase& db, const CSqlDialect& dialect, const CMigration& step,
              QString& error) {
    CSqlTransaction transaction(db, dialect, error);
    if (!transaction.Begun())
        return false;
    // Another lobby opening the same database may have taken it meanwhile.
    auto query =
        RunSql(db, QStringLiteral("SELECT version FROM schema_version WHERE id = 1"), {}, error);
    // The version is read again inside the step's own transaction before anything is changed.
    if (!query || !query->next())
        return false;
    const int version = query->value(0).toInt();
    query.reset();
    // The step is already in the database, so nothing is changed. The uncommitted, empty
    // transaction is rolled back by the destructor.
    if (version >= step.version)
        return true;
    // Each statement is taken by value, so replacing %ID changes this copy and never the static
    // list.
    for (QString sql : step.statements) {
        sql.replace(QLatin1String("%ID"), dialect.idColumn);
        if (!RunSql(db, sql, {}, error)) {
            error = QStringLiteral("schema step %1 failed: %2").arg(step.version).arg(error);
            return false;
        }
    }
    // The new number is written in the same transaction as the statements, so an interrupted step
    // leaves the old number and is taken again next time.
    if (!RunSql(db, QStringLiteral("UPDATE schema_version SET version = :v WHERE id = 1"),
                {{QStringLiteral(":v"), step.version}}, error))
        return false;
    return transaction.Commit(error);
}

} // namespace

int LatestSchemaVersion() {
    return Migrations().back().version;
}

bool MigrateSchema(const QSqlDatabase& db, const CSqlDialect& dialect, QString& error) {
    const std::optional<int> version = ReadVersion(db, dialect, error);
    if (!version)
        return false;
    // For example, with steps up to 1 known: a database at 0 takes step 1, a database at 1 takes
    // nothing, and a database at 2 is refused unchanged.
    if (*version > LatestSchemaVersion()) {
        error = QStringLiteral("the database's schema is version %1, newer than this lobby knows "
                               "(%2): it was written by a newer lobby")
                    .arg(*version)
                    .arg(LatestSchemaVersion());
        return false;
    }
    for (const CMigration& step : Migrations()) {
        if (step.version > *version && !TakeStep(db, dialect, step, error))
            return false;
    }
    return true;
}

} // namespace lobby
