/*
 * Registers a named Qt SQL connection for the dialect's driver and sets it up without opening it.
 * SQLite needs only the file path, while the server dialect gets host, port, database and
 * credentials.
 */
#include "tools/lobby/store/SqlConnection.h"

namespace lobby {

QSqlDatabase AddSqlConnection(const CStoreConfig& config, const CSqlDialect& dialect,
                              const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect.qtDriver, name);
    if (dialect.isSqlite) {
        db.setDatabaseName(config.path);
    } else {
        db.setHostName(config.host);
        db.setPort(config.port);
        db.setDatabaseName(config.database);
        db.setUserName(config.user);
        db.setPassword(config.password);
        // connect_timeout is a libpq option given in seconds, so an unreachable server fails the
        // open after 10 seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    return db;
}

} // namespace lobby
