#pragma once
// The store on Qt SQL: SQLite or PostgreSQL through one connection of its
// own, named uniquely and removed when the store goes.

#include "tools/lobby/store/CLobbyStore.h"
#include "tools/lobby/store/CPasswordHasher.h"
#include "tools/lobby/store/CSignInLimiter.h"
#include "tools/lobby/store/CSqlDialect.h"

#include <QSqlDatabase>

namespace lobby {

class CSqlLobbyStore final : public CLobbyStore {
public:
    // Connect() opens the connection and takes the schema steps it lacks.
    CSqlLobbyStore(const CStoreConfig& config, const CSqlDialect& dialect);
    ~CSqlLobbyStore() override;
    CSqlLobbyStore(const CSqlLobbyStore&) = delete;
    CSqlLobbyStore& operator=(const CSqlLobbyStore&) = delete;

    bool Connect(QString& error);

    SignUpStart StartSignUp(const lobbyproto::SignUp& request) override;
    PersonOrError FinishSignUp(const CSignUpAttempt& attempt, const CPasswordWork& work) override;
    SignInStart StartSignIn(const QString& user, const QString& password,
                            const QString& address) override;
    PersonOrError FinishSignIn(const CSignInAttempt& attempt, const CPasswordWork& work) override;
    std::optional<lobbyproto::Person> PersonById(uint32_t id) override;
    std::optional<std::vector<lobbyproto::Person>>
    StoreResult(const QString& server, const lobbyproto::Result& result, QString& error) override;
    lobbyproto::Person BotAccount(int level) override;

private:
    bool ApplyPragmas(QString& error);
    std::optional<lobbyproto::Person> PersonWhere(const QString& condition, const QVariant& value);
    // The players' records after their figures changed, or nothing with
    // `error` set (the caller's transaction rolls back).
    std::optional<std::vector<lobbyproto::Person>>
    ApplyPlayers(qlonglong resultRow, const lobbyproto::Result& result, QString& error);
    std::optional<std::vector<lobbyproto::Person>>
    StoredPlayers(const QString& server, const QString& resultId, QString& error);

    CStoreConfig m_config;
    CSqlDialect m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db;
    CPasswordHasher m_hasher;
    CSignInLimiter m_limiter;
};

} // namespace lobby
