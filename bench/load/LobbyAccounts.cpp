/*
 * Creates the numbered load accounts in the lobby store, skipping names already taken, and reuses
 * one password hash for every new account.
 */
#include "bench/load/LobbyAccounts.h"

#include "tools/lobby/store/CLobbyStore.h"

#include <QElapsedTimer>
#include <optional>
#include <variant>

namespace load {

QString LoadUser(int n) {
    // Zero-padded to five digits: n = 42 gives "load00042". Past 99999 the name simply grows
    // longer.
    return QStringLiteral("load%1").arg(n, 5, 10, QLatin1Char('0'));
}

QString LoadPassword() {
    return QStringLiteral("load-password");
}

CAccountSetup EnsureAccounts(const QString& path, int count) {
    CAccountSetup setup;
    QElapsedTimer clock;
    clock.start();
    lobby::CStoreConfig config;
    config.path = path;
    auto store = lobby::CLobbyStore::Open(config, setup.error);
    if (!store)
        return setup;
    std::optional<lobby::CPasswordWork> work; // the one hash, made for the first missing account
    for (int n = 0; n < count; ++n) {
        const QString user = LoadUser(n);
        const lobby::SignUpStart start =
            store->StartSignUp({user, LoadPassword(), user, n % 2, n % 100});
        // A taken name is an account made by an earlier run and is left as it is. Any other
        // refusal stops the setup with that error.
        if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&start)) {
            if (*code == lobbyproto::ErrorCode::UserTaken)
                continue;
            setup.error =
                QStringLiteral("cannot sign %1 up: %2").arg(user, lobbyproto::CodeName(*code));
            return setup;
        }
        const auto& attempt = std::get<lobby::CSignUpAttempt>(start);
        // The hash work of the first new account is kept and handed to every later FinishSignUp.
        if (!work)
            work = attempt.work();
        const lobby::PersonOrError made = store->FinishSignUp(attempt, *work);
        if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&made)) {
            setup.error =
                QStringLiteral("cannot sign %1 up: %2").arg(user, lobbyproto::CodeName(*code));
            return setup;
        }
        ++setup.created;
    }
    // Set only when every account is in place; the early returns leave it at 0.
    setup.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    return setup;
}

} // namespace load
