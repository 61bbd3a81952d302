/*
 * Opens the store for the configured driver, and runs a whole sign-up or sign-in on the calling
 * thread as start half, password work and finish half, in that order.
 */
#include "tools/lobby/store/CLobbyStore.h"

#include "tools/lobby/store/CSqlLobbyStore.h"

#include <sodium.h>

namespace lobby {

// A header constant that drifts from libsodium's interactive cost stops the build instead of
// changing the cost of every hash.
static_assert(kInteractiveHashPasses == crypto_pwhash_OPSLIMIT_INTERACTIVE);
static_assert(kInteractiveHashMemoryBytes == crypto_pwhash_MEMLIMIT_INTERACTIVE);

std::unique_ptr<CLobbyStore> CLobbyStore::Open(const CStoreConfig& config, QString& error) {
    if (sodium_init() < 0) {
        error = QStringLiteral("libsodium cannot start");
        return nullptr;
    }
    const std::optional<CSqlDialect> dialect = CSqlDialect::ForDriver(config.driver);
    if (!dialect) {
        error = QStringLiteral("unknown database driver \"%1\" (sqlite or postgres)")
                    .arg(config.driver);
        return nullptr;
    }
    // Handed out only once Connect has opened the database and migrated its schema; on failure
    // `error` is whatever Connect set.
    auto store = std::make_unique<CSqlLobbyStore>(config, *dialect);
    if (!store->Connect(error))
        return nullptr;
    return store;
}

PersonOrError CLobbyStore::SignUp(const lobbyproto::SignUp& request) {
    const SignUpStart start = StartSignUp(request);
    if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&start))
        return *code;
    const auto& attempt = std::get<CSignUpAttempt>(start);
    // An error from the start half returns before any hashing; otherwise the work runs here, so
    // every started attempt is finished.
    return FinishSignUp(attempt, attempt.work());
}

PersonOrError CLobbyStore::SignIn(const QString& user, const QString& password,
                                  const QString& address) {
    const SignInStart start = StartSignIn(user, password, address);
    if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&start))
        return *code;
    const auto& attempt = std::get<CSignInAttempt>(start);
    return FinishSignIn(attempt, attempt.work());
}

} // namespace lobby
