#pragma once
// One statement with its bound values, and the driver's complaint when it
// fails: the store's statements all go through here.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace lobby {

using SqlBinds = std::vector<std::pair<QString, QVariant>>;

// The executed query, or nothing with `error` set.
std::optional<QSqlQuery> RunSql(const QSqlDatabase& db, const QString& sql, const SqlBinds& binds,
                                QString& error);

} // namespace lobby
