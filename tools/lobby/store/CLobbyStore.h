#pragma once
// The lobby's database: accounts with their figures, the results of finished
// games, and the bots' accounts. One implementation over Qt SQL for SQLite
// (one file, WAL) and PostgreSQL; every change is one transaction, so a
// lobby killed at any moment keeps every account and every stored result.

#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/ErrorCodes.h"
#include "game/lobbyproto/PlayerMessages.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace lobby {

// libsodium's interactive cost of an Argon2id hash (2 passes over 64 MiB),
// spelt out so that the store's users need not include libsodium.
inline constexpr unsigned long long kInteractiveHashPasses = 2;
inline constexpr std::size_t kInteractiveHashMemoryBytes = std::size_t{64} << 20;

struct CStoreConfig {
    // "sqlite" (the default) or "postgres".
    QString driver = QStringLiteral("sqlite");
    QString path; // SQLite: the database file (made when missing)
    // PostgreSQL: where and as whom.
    QString host, database, user, password;
    int port = 5432;

    // What one Argon2id hash costs. A stored hash of another cost is hashed
    // again at its owner's next sign-in.
    unsigned long long hashPasses = kInteractiveHashPasses;
    std::size_t hashMemoryBytes = kInteractiveHashMemoryBytes;

    // Failed sign-ins allowed within a sliding window, per account and per
    // address; further attempts are refused until old failures leave it.
    int failuresPerAccount = 5;
    int failuresPerAddress = 20;
    int64_t failureWindowMs = 15 * 60 * 1000;
    // Milliseconds on a clock that never goes back; a steady clock when empty.
    std::function<int64_t()> clockMs;
};

// A person, or why he cannot be had.
using PersonOrError = std::variant<lobbyproto::Person, lobbyproto::ErrorCode>;

// What the slow half of a sign-in or a sign-up found: Argon2id work that
// touches no database, so that it may run on any thread while the database
// stays with the thread that opened it.
struct CPasswordWork {
    bool verified = false; // sign-in: the password matches
    // Sign-up: the new account's hash. Sign-in: a fresh hash when the stored
    // one was made with another cost.
    std::optional<QByteArray> hash;
};

// A sign-in between its two halves on the store's thread.
struct CSignInAttempt {
    QString key, address;  // what the limits count
    qlonglong account = 0; // 0 when nobody can sign in under the name
    QByteArray storedHash;
    // The slow half; runs once, on any thread.
    std::function<CPasswordWork()> work;
};

// A sign-up between its two halves; the request's password is cleared.
struct CSignUpAttempt {
    lobbyproto::SignUp request;
    std::function<CPasswordWork()> work;
};

using SignInStart = std::variant<CSignInAttempt, lobbyproto::ErrorCode>;
using SignUpStart = std::variant<CSignUpAttempt, lobbyproto::ErrorCode>;

class CLobbyStore {
public:
    // Opens the database and brings its schema to the newest version; nothing
    // with `error` set when it cannot.
    static std::unique_ptr<CLobbyStore> Open(const CStoreConfig& config, QString& error);
    virtual ~CLobbyStore() = default;

    // A new account (the password hashed with Argon2id, never kept in clear);
    // UserTaken when the user name, compared without case, exists.
    // StartSignUp and FinishSignUp done on this thread with the work between.
    PersonOrError SignUp(const lobbyproto::SignUp& request);

    // The account when the password matches. `address` is where the attempt
    // came from: failed attempts are limited per account and per address
    // (TooManyTries), and a refused attempt never says which of the two was
    // wrong (WrongPassword). StartSignIn and FinishSignIn done on this thread
    // with the work between.
    PersonOrError SignIn(const QString& user, const QString& password, const QString& address);

    // The two halves that touch the database, to be called on the store's
    // thread; the attempt's work may run elsewhere in between. A sign-in
    // counts against the limits from its start; every attempt started must
    // be finished, or it keeps counting.
    virtual SignUpStart StartSignUp(const lobbyproto::SignUp& request) = 0;
    virtual PersonOrError FinishSignUp(const CSignUpAttempt& attempt,
                                       const CPasswordWork& work) = 0;
    virtual SignInStart StartSignIn(const QString& user, const QString& password,
                                    const QString& address) = 0;
    virtual PersonOrError FinishSignIn(const CSignInAttempt& attempt,
                                       const CPasswordWork& work) = 0;

    virtual std::optional<lobbyproto::Person> PersonById(uint32_t id) = 0;

    // Stores a finished game and changes the players' figures in one
    // transaction. A result id stored before changes nothing and counts as
    // stored (the table server sends it again until it is acknowledged).
    // Returns the players' new records, or nothing with `error` set.
    virtual std::optional<std::vector<lobbyproto::Person>>
    StoreResult(const QString& server, const lobbyproto::Result& result, QString& error) = 0;

    // The account the bot of `level` (1–5) plays under, made when missing; it
    // has no password and cannot sign in. Its id is 0 when the database fails.
    virtual lobbyproto::Person BotAccount(int level) = 0;
};

} // namespace lobby
