#pragma once
// A named Qt SQL connection set up from the store's configuration, not yet
// open: the store's own, and any other look at the same database.

#include "tools/lobby/store/CLobbyStore.h"
#include "tools/lobby/store/CSqlDialect.h"

#include <QSqlDatabase>

namespace lobby {

// Invalid when the dialect's driver is not installed. The caller removes it
// (QSqlDatabase::removeDatabase) when done.
QSqlDatabase AddSqlConnection(const CStoreConfig& config, const CSqlDialect& dialect,
                              const QString& name);

} // namespace lobby
