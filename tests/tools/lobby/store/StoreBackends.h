#pragma once
// The databases the store's tests run on, each giving a fresh database per
// test, the files it keeps its data in, and a connection of the test's own
// for looking behind the store's back.

#include "CPostgresServer.h"
#include "tools/lobby/store/CLobbyStore.h"
#include "tools/lobby/store/CSqlDialect.h"
#include "tools/lobby/store/SqlConnection.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A named connection that is removed with the object.
class CRawConnection {
public:
    explicit CRawConnection(const lobby::CStoreConfig& config) {
        static int counter = 0;
        m_name = QStringLiteral("store-test-raw-%1").arg(++counter);
        m_db =
            lobby::AddSqlConnection(config, *lobby::CSqlDialect::ForDriver(config.driver), m_name);
        EXPECT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
    }
    ~CRawConnection() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    CRawConnection(const CRawConnection&) = delete;
    CRawConnection& operator=(const CRawConnection&) = delete;

    // The first column of the first row of `sql`.
    QVariant Value(const QString& sql) {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    bool Exec(const QString& sql) {
        QSqlQuery q(m_db);
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << q.lastError().text().toStdString();
        return ok;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

struct CSqliteBackend {
    static constexpr const char* kName = "SQLite";
    static void SetUpSuite() {}
    static void TearDownSuite() {}
    static QString Missing() { return {}; }

    QTemporaryDir dir;
    lobby::CStoreConfig Config() const {
        lobby::CStoreConfig config;
        config.path = dir.filePath(QStringLiteral("lobby.db"));
        return config;
    }
    // The database and its write-ahead log.
    QStringList Files() const {
        const QString db = dir.filePath(QStringLiteral("lobby.db"));
        return {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")};
    }
};

struct CPostgresBackend {
    static constexpr const char* kName = "PostgreSQL";
    static std::unique_ptr<CPostgresServer>& Server() {
        static std::unique_ptr<CPostgresServer> server;
        return server;
    }
    static QString& Failure() {
        static QString failure;
        return failure;
    }
    // One server for the cases of this process; a database for each case.
    static void SetUpSuite() {
        if (!CPostgresServer::Missing().isEmpty())
            return;
        Server() = std::make_unique<CPostgresServer>();
        if (!Server()->Start(Failure()))
            Server().reset();
    }
    static void TearDownSuite() { Server().reset(); }
    static QString Missing() { return CPostgresServer::Missing(); }

    CPostgresBackend() {
        static int counter = 0;
        m_database = QStringLiteral("store_test_%1").arg(++counter);
        if (!Server()) {
            ADD_FAILURE() << "PostgreSQL did not start: " << Failure().toStdString();
            return;
        }
        lobby::CStoreConfig admin = Config();
        admin.database = QStringLiteral("postgres");
        CRawConnection(admin).Exec(QStringLiteral("CREATE DATABASE %1").arg(m_database));
    }
    lobby::CStoreConfig Config() const {
        lobby::CStoreConfig config;
        config.driver = QStringLiteral("postgres");
        if (Server()) {
            config.host = Server()->SocketDir();
            config.port = Server()->Port();
            config.user = CPostgresServer::User();
        }
        config.database = m_database;
        return config;
    }
    // Every file of the cluster: tables, indexes and the write-ahead log.
    QStringList Files() const {
        QStringList files;
        if (!Server())
            return files;
        QDirIterator it(Server()->DataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private:
    QString m_database;
};
