#pragma once
// The store's tables, built up by numbered steps. A database records the
// last step it took in schema_version; opening it takes the steps it lacks,
// each in its own transaction with the new number, so that a lobby stopped
// halfway resumes where it stopped. A database with a number higher than
// this code knows was written by a newer lobby and is left alone.

#include "tools/lobby/store/CSqlDialect.h"

#include <QSqlDatabase>
#include <QString>

namespace lobby {

int LatestSchemaVersion();

// Brings the schema to LatestSchemaVersion(); false with `error` set when it
// cannot (a newer database, a failing statement).
bool MigrateSchema(const QSqlDatabase& db, const CSqlDialect& dialect, QString& error);

} // namespace lobby
