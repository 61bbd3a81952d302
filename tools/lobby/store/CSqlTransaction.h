#pragma once
// A write transaction that is rolled back unless it was committed, so that
// every early return of a change leaves the database as it found it.

#include "tools/lobby/store/CSqlDialect.h"

#include <QSqlDatabase>
#include <QString>

namespace lobby {

class CSqlTransaction {
public:
    // Begun() tells whether it could start; `error` says why not.
    CSqlTransaction(const QSqlDatabase& db, const CSqlDialect& dialect, QString& error);
    ~CSqlTransaction();
    CSqlTransaction(const CSqlTransaction&) = delete;
    CSqlTransaction& operator=(const CSqlTransaction&) = delete;

    bool Begun() const { return m_open; }
    bool Commit(QString& error);

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace lobby
