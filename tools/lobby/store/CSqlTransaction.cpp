/*
 * Opens a write transaction with the dialect's begin statement and commits it on request. If it
 * was begun but never committed, the destructor sends ROLLBACK and drops any error that brings.
 */
#include "tools/lobby/store/CSqlTransaction.h"

#include "tools/lobby/store/SqlRun.h"

namespace lobby {

CSqlTransaction::CSqlTransaction(const QSqlDatabase& db, const CSqlDialect& dialect, QString& error)
    : m_db(db) {
    m_open = RunSql(m_db, dialect.beginWrite, {}, error).has_value();
}

CSqlTransaction::~CSqlTransaction() {
    if (m_open) {
        QString ignored;
        RunSql(m_db, QStringLiteral("ROLLBACK"), {}, ignored);
    }
}

bool CSqlTransaction::Commit(QString& error) {
    if (!m_open)
        return false;
    if (!RunSql(m_db, QStringLiteral("COMMIT"), {}, error))
        return false; // the destructor rolls back what is left
    // This is cleared only after a COMMIT succeeds, so the destructor rolls back only a
    // transaction that began and did not commit.
    m_open = false;
    return true;
}

} // namespace lobby
