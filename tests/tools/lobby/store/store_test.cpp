// The lobby's store on SQLite and on PostgreSQL: accounts, sign-in limits,
// results, the schema's steps and the bots' accounts.

#include "StoreBackends.h"
#include "game/lobbyproto/ControlMessages.h"
#include "tools/lobby/store/CLobbyStore.h"
#include "tools/lobby/store/Level.h"
#include "tools/lobby/store/SchemaMigrations.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <tuple>

using lobby::CLobbyStore;
using lobby::CStoreConfig;
using lobbyproto::ErrorCode;
using lobbyproto::Outcome;
using lobbyproto::Person;

namespace {

// Milliseconds, the unit of m_now, which Config hands the store as its clock.
constexpr int64_t kMinute = 60 * 1000;

// Each typed test runs once for each backend. The suite hooks start and stop whatever one server a
// backend shares among its tests.
template <class Backend> class StoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Backend::SetUpSuite(); }
    static void TearDownTestSuite() { Backend::TearDownSuite(); }

    // The backend is built only after the skip check, and each build gives the test a fresh
    // database: a new temporary directory or a newly created PostgreSQL database.
    void SetUp() override {
        if (const QString missing = Backend::Missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        m_backend.emplace();
        m_store = Open();
        ASSERT_NE(m_store, nullptr);
    }

    // The configuration of the tests: the cheapest hash libsodium makes, and
    // the test's clock.
    CStoreConfig Config() const {
        CStoreConfig config = m_backend->Config();
        config.hashPasses = 1;
        config.hashMemoryBytes = 8192;
        // The lambda captures the fixture, so a test that moves m_now changes the time the store
        // sees at its next call. Such a config must not outlive the fixture.
        config.clockMs = [this] { return m_now; };
        return config;
    }
    // EXPECT rather than ASSERT, so that it can return a value. Callers get nullptr on failure and
    // check it themselves.
    std::unique_ptr<CLobbyStore> Open(std::optional<CStoreConfig> config = std::nullopt) {
        QString error;
        auto store = CLobbyStore::Open(config.value_or(Config()), error);
        EXPECT_NE(store, nullptr) << error.toStdString();
        return store;
    }

    // The nick starts with a non-Latin character, so comparisons of stored persons also cover text
    // that is not ASCII. On an error an empty Person is returned, and the test goes on with the
    // failure recorded.
    Person SignUp(const QString& user, const QString& password = QStringLiteral("secret-99")) {
        lobbyproto::SignUp request;
        request.user = user;
        request.password = password;
        request.nick = QStringLiteral("小") + user;
        request.sex = 1;
        request.head = 42;
        lobby::PersonOrError result = m_store->SignUp(request);
        EXPECT_TRUE(std::holds_alternative<Person>(result)) << user.toStdString();
        return std::holds_alternative<Person>(result) ? std::get<Person>(result) : Person{};
    }
    using PersonOrError = lobby::PersonOrError;

    // The two overloads let the SignIn template take either string literals or QStrings in any
    // position.
    static QString Q(const char* text) { return QString::fromUtf8(text); }
    static QString Q(const QString& text) { return text; }
    template <class U, class P, class A>
    PersonOrError SignIn(const U& user, const P& password, const A& address) {
        return m_store->SignIn(Q(user), Q(password), Q(address));
    }

    // Returns nullopt when the result is a Person, so comparing it with an ErrorCode fails on an
    // unexpected success.
    static std::optional<ErrorCode> ErrorOf(const PersonOrError& result) {
        if (const auto* code = std::get_if<ErrorCode>(&result))
            return *code;
        return std::nullopt;
    }

    // The desk is always 7. The server name defaults to "east" and is part of what tells one
    // result from another.
    std::optional<std::vector<Person>> Store(const QString& id,
                                             std::vector<lobbyproto::ResultLine> players,
                                             QString& error,
                                             const QString& server = QStringLiteral("east")) {
        lobbyproto::Result result;
        result.result = id;
        result.desk = 7;
        result.players = std::move(players);
        return m_store->StoreResult(server, result, error);
    }

    // Members are destroyed in reverse order, so the store is gone before the backend's directory
    // or database is. The optional lets SetUp build the backend only after the skip check.
    std::optional<Backend> m_backend;
    std::unique_ptr<CLobbyStore> m_store;
    // The limit tests compute their window edges from this starting time of 1000.
    int64_t m_now = 1000;
};

// Names each instantiation after the backend's kName, giving StoreTest/SQLite and
// StoreTest/PostgreSQL.
struct BackendNames {
    template <class T> static std::string GetName(int) { return T::kName; }
};
using Backends = ::testing::Types<CSqliteBackend, CPostgresBackend>;
TYPED_TEST_SUITE(StoreTest, Backends, BackendNames);

// Accounts ---------------------------------------------------------------------

TYPED_TEST(StoreTest, SignedUpPersonSignsInUnderAnyCaseOfHisName) {
    const Person alice = this->SignUp(QStringLiteral("Alice"));
    EXPECT_GE(alice.id, 1u);
    EXPECT_EQ(alice.user, QStringLiteral("Alice")) << "the name keeps the case it was given";
    EXPECT_EQ(alice.nick, QStringLiteral("小Alice"));
    EXPECT_EQ(alice.sex, 1);
    EXPECT_EQ(alice.head, 42);
    EXPECT_EQ(alice.level, 1);
    EXPECT_EQ(alice.score, 0);
    EXPECT_EQ(alice.wins + alice.losses + alice.draws + alice.escapes, 0u);

    // Three spellings of the name, none with a new password, must each yield the very person made
    // at sign-up.
    for (const char* user : {"Alice", "alice", "ALICE"}) {
        const auto result =
            this->SignIn(QLatin1String(user), QStringLiteral("secret-99"), "10.0.0.1");
        ASSERT_TRUE(std::holds_alternative<Person>(result)) << user;
        EXPECT_EQ(std::get<Person>(result), alice) << user;
    }
    EXPECT_EQ(this->m_store->PersonById(alice.id), alice);
    // An id 1000 beyond alice's, with only one account made, finds no one.
    EXPECT_EQ(this->m_store->PersonById(alice.id + 1000), std::nullopt);

    const Person bob = this->SignUp(QStringLiteral("bob"));
    EXPECT_NE(bob.id, alice.id);
}

TYPED_TEST(StoreTest, SignUpRefusesTakenAndMalformedNames) {
    this->SignUp(QStringLiteral("Alice"));
    struct Case {
        const char* user;
        const char* password;
        ErrorCode code;
    };
    // Only the first case changes the password, so the refusals of "ALICE" and "alice" turn on the
    // name alone. "Bot3" is refused although no bot account has been made yet.
    const Case cases[] = {
        {"ALICE", "another-1", ErrorCode::UserTaken}, {"alice", "secret-99", ErrorCode::UserTaken},
        {"Bot3", "secret-99", ErrorCode::UserTaken}, // the bots' names are theirs
        {"a b", "secret-99", ErrorCode::BadMessage},  {"carol", "short", ErrorCode::BadMessage},
    };
    for (const Case& c : cases) {
        lobbyproto::SignUp request;
        request.user = QLatin1String(c.user);
        request.password = QLatin1String(c.password);
        request.nick = QStringLiteral("nick");
        EXPECT_EQ(this->ErrorOf(this->m_store->SignUp(request)), c.code) << c.user;
    }
}

TYPED_TEST(StoreTest, RefusedSignInNeverSaysWhatWasWrong) {
    this->SignUp(QStringLiteral("alice"));
    // bot2's account is made so that the bot case meets a real account that has no hash.
    this->m_store->BotAccount(2);
    struct Case {
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"alice", "secret-98"},  // wrong password
        {"alice", "SECRET-99"},  // passwords keep their case
        {"nobody", "secret-99"}, // no such user
        {"bot2", "secret-99"},   // a bot has no password
        {"alice", "x"},          // not a password at all
    };
    // The address is the user name. Alice fails three times here, under the per-account limit of
    // five, so each case still gets WrongPassword and not TooManyTries.
    for (const Case& c : cases) {
        EXPECT_EQ(this->ErrorOf(this->SignIn(QLatin1String(c.user), QLatin1String(c.password),
                                             QString::fromLatin1(c.user))),
                  ErrorCode::WrongPassword)
            << c.user << " / " << c.password;
    }
}

// Failures fall at 1000 and 2, 4, 6 and 8 minutes after it. The limit counts failures in the
// fifteen minutes before an attempt.
TYPED_TEST(StoreTest, FailedSignInsAreLimitedPerAccount) {
    this->SignUp(QStringLiteral("alice"));
    const QString right = QStringLiteral("secret-99"), wrong = QStringLiteral("guess-000");
    // Five failures spread over ten minutes, from five addresses.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(this->ErrorOf(this->SignIn("alice", wrong, QString::number(i))),
                  ErrorCode::WrongPassword);
        this->m_now += 2 * kMinute;
    }
    // Now even the right password, from anywhere, waits.
    EXPECT_EQ(this->ErrorOf(this->SignIn("ALICE", right, "elsewhere")), ErrorCode::TooManyTries);
    // An account that does not exist is limited the same way.
    for (int i = 0; i < 5; ++i)
        this->SignIn("ghost", wrong, QString::number(i));
    // The ghost's failures come from addresses "0" to "4", the same as alice's. This takes each of
    // those addresses to two failures, far under the per-address limit.
    EXPECT_EQ(this->ErrorOf(this->SignIn("ghost", wrong, "elsewhere")), ErrorCode::TooManyTries);
    // Other accounts are not held up.
    this->SignUp(QStringLiteral("bob"));
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("bob", right, "0")));

    // The first failure leaves the window fifteen minutes after it was made.
    this->m_now = 1000 + 15 * kMinute - 1;
    // Still five failures in the window. For the next attempt to pass, the refused attempts at 10
    // minutes and here must not have counted as failures.
    EXPECT_EQ(this->ErrorOf(this->SignIn("alice", right, "elsewhere")), ErrorCode::TooManyTries);
    this->m_now = 1000 + 15 * kMinute;
    // The failure at 1000 has left the window, four remain, and the right password is let through.
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", right, "elsewhere")));
}

// All attempts happen at one time, so nothing ages out. Without clearing, round 1 would reach
// eight failures and its right password would be refused.
TYPED_TEST(StoreTest, RightPasswordClearsTheAccountsFailures) {
    this->SignUp(QStringLiteral("alice"));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i)
            this->SignIn("alice", "guess-000", "10.0.0.1");
        EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", "secret-99", "10.0.0.1")))
            << "round " << round;
    }
}

// Each name fails only once, so no per-account limit is reached. The 20 failures fall every 30
// seconds, from 1000 to 9.5 minutes after it.
TYPED_TEST(StoreTest, FailedSignInsAreLimitedPerAddress) {
    this->SignUp(QStringLiteral("alice"));
    // Twenty failures from one address, over as many accounts.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(
            this->ErrorOf(this->SignIn(QStringLiteral("user%1").arg(i), "guess-000", "10.0.0.66")),
            ErrorCode::WrongPassword);
        this->m_now += kMinute / 2;
    }
    EXPECT_EQ(this->ErrorOf(this->SignIn("alice", "secret-99", "10.0.0.66")),
              ErrorCode::TooManyTries);
    // A different address from the same moment is not affected.
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", "secret-99", "10.0.0.7")));
    this->m_now = 1000 + 15 * kMinute;
    // The first failure has aged out, leaving 19 from 10.0.0.66.
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", "secret-99", "10.0.0.66")));
}

// Attempts whose passwords are being checked in parallel count from their
// start: however many are sent at once, no more than the limits allow get
// as far as a check.
TYPED_TEST(StoreTest, SignInsUnderWayCountAgainstTheLimits) {
    // StartSignIn counts an attempt before its password is checked. Here limit attempts are
    // started and none is finished, and the next start is refused.
    this->SignUp(QStringLiteral("alice"));
    struct Case {
        const char* what;
        std::function<QString(int)> user, address;
        int limit;
    };
    const Case cases[] = {
        {"per account", [](int) { return QStringLiteral("alice"); },
         [](int i) { return QString::number(i); }, 5},
        {"per address", [](int i) { return QStringLiteral("user%1").arg(i); },
         [](int) { return QStringLiteral("10.0.0.66"); }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<lobby::CSignInAttempt> running;
        for (int i = 0; i < c.limit; ++i) {
            auto start =
                this->m_store->StartSignIn(c.user(i), QStringLiteral("secret-99"), c.address(i));
            ASSERT_TRUE(std::holds_alternative<lobby::CSignInAttempt>(start)) << i;
            running.push_back(std::get<lobby::CSignInAttempt>(std::move(start)));
        }
        const auto refused = this->m_store->StartSignIn(
            c.user(c.limit), QStringLiteral("secret-99"), c.address(c.limit));
        ASSERT_TRUE(std::holds_alternative<ErrorCode>(refused));
        EXPECT_EQ(std::get<ErrorCode>(refused), ErrorCode::TooManyTries);
        // Right passwords end their attempts without a failure.
        for (const lobby::CSignInAttempt& attempt : running)
            this->m_store->FinishSignIn(attempt, attempt.work());
        // Only the per-account case signs in again. Alice's five attempts ended without failures,
        // so nothing holds her back.
        if (c.limit == 5) {
            EXPECT_TRUE(
                std::holds_alternative<Person>(this->SignIn(c.user(0), "secret-99", c.address(0))));
        }
    }
}

// Two sign-ups of one name whose hashes are made at the same time: the
// database's unique name decides, and the second is told the name is taken.
TYPED_TEST(StoreTest, RacingSignUpsOfOneNameMakeOneAccount) {
    lobbyproto::SignUp request;
    request.password = QStringLiteral("secret-99");
    request.nick = QStringLiteral("nick");
    std::vector<lobby::CSignUpAttempt> racing;
    // Neither name exists yet, so both starts succeed. Only the database's case-blind uniqueness
    // can stop the second.
    for (const char* user : {"Carol", "carol"}) {
        request.user = QLatin1String(user);
        auto start = this->m_store->StartSignUp(request);
        ASSERT_TRUE(std::holds_alternative<lobby::CSignUpAttempt>(start)) << user;
        racing.push_back(std::get<lobby::CSignUpAttempt>(std::move(start)));
    }
    // The request kept in the attempt no longer holds the password.
    EXPECT_TRUE(racing[0].request.password.isEmpty()) << "the password stays with the work";
    const auto first = this->m_store->FinishSignUp(racing[0], racing[0].work());
    ASSERT_TRUE(std::holds_alternative<Person>(first));
    // Finishing order decides: the first finished wins, whatever order the starts came in.
    EXPECT_EQ(this->ErrorOf(this->m_store->FinishSignUp(racing[1], racing[1].work())),
              ErrorCode::UserTaken);
    EXPECT_EQ(std::get<Person>(this->SignIn("CAROL", "secret-99", "a")), std::get<Person>(first));
}

TYPED_TEST(StoreTest, PasswordIsKeptOnlyAsAnArgon2idHash) {
    const QString password = QStringLiteral("Clear-Text-Pw-7");
    const Person alice = this->SignUp(QStringLiteral("alice"), password);
    const QString hash =
        CRawConnection(this->Config())
            .Value(QStringLiteral("SELECT password_hash FROM persons WHERE id = %1").arg(alice.id))
            .toString();
    // The Argon2 encoded form starts with the variant's name, so this shows which algorithm made
    // the hash.
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
    // Closing the store leaves its data in the files read below.
    this->m_store.reset(); // everything on the disk

    QByteArray bytes;
    for (const QString& path : this->m_backend->Files()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    // If the account's name is missing from the bytes, the search below would prove nothing.
    ASSERT_TRUE(bytes.contains("alice")) << "the files read are the ones the account is in";
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    // The UTF-16 form of the password is searched for too: 15 characters of 2 bytes each, 30
    // bytes.
    EXPECT_FALSE(bytes.contains(
        QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)));
}

// The encoded hash gives memory in KiB. 8192 bytes reads m=8, and the dearer 16384 reads m=16.
TYPED_TEST(StoreTest, HashOfAnotherCostIsRenewedAtSignIn) {
    const Person alice = this->SignUp(QStringLiteral("alice"));
    this->m_store.reset();
    CStoreConfig dearer = this->Config();
    dearer.hashMemoryBytes = 16384;
    this->m_store = this->Open(dearer);
    ASSERT_NE(this->m_store, nullptr);
    const QString sql =
        QStringLiteral("SELECT password_hash FROM persons WHERE id = %1").arg(alice.id);
    EXPECT_TRUE(CRawConnection(dearer).Value(sql).toString().contains(QLatin1String("m=8,")));

    // The old hash still checks, and a successful sign-in rewrites it at the store's current cost.
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", "secret-99", "a")));
    EXPECT_TRUE(CRawConnection(dearer).Value(sql).toString().contains(QLatin1String("m=16,")));
    // The renewed hash checks too.
    EXPECT_TRUE(std::holds_alternative<Person>(this->SignIn("alice", "secret-99", "a")));
}

// Results --------------------------------------------------------------------------

TYPED_TEST(StoreTest, ResultChangesFiguresAndLevels) {
    const Person alice = this->SignUp(QStringLiteral("alice"));
    const Person bob = this->SignUp(QStringLiteral("bob"));
    QString error;
    // Persons come back in the order of the result's lines. A score of 150 is level 2, and -30
    // stays at level 1.
    auto after = this->Store(QStringLiteral("g1"),
                             {{alice.id, Outcome::Win, 150}, {bob.id, Outcome::Loss, -30}}, error);
    ASSERT_TRUE(after) << error.toStdString();
    ASSERT_EQ(after->size(), 2u);
    EXPECT_EQ((*after)[0].wins, 1u);
    EXPECT_EQ((*after)[0].score, 150);
    EXPECT_EQ((*after)[0].level, 2);
    EXPECT_EQ((*after)[1].losses, 1u);
    EXPECT_EQ((*after)[1].score, -30);
    EXPECT_EQ((*after)[1].level, 1);
    EXPECT_EQ(this->m_store->PersonById(alice.id), (*after)[0]);
    EXPECT_EQ(this->m_store->PersonById(bob.id), (*after)[1]);

    // Alice's escape takes 150 to -50 and her level back to 1. Her win stays counted.
    after = this->Store(QStringLiteral("g2"),
                        {{alice.id, Outcome::Escape, -200}, {bob.id, Outcome::Draw, 0}}, error);
    ASSERT_TRUE(after) << error.toStdString();
    const Person a = *this->m_store->PersonById(alice.id);
    EXPECT_EQ(std::tie(a.wins, a.losses, a.draws, a.escapes, a.score, a.level),
              std::make_tuple(1u, 0u, 0u, 1u, -50, 1));
    EXPECT_EQ(this->m_store->PersonById(bob.id)->draws, 1u);
}

TYPED_TEST(StoreTest, ResultStoredTwiceCountsOnce) {
    const Person alice = this->SignUp(QStringLiteral("alice"));
    const Person bob = this->SignUp(QStringLiteral("bob"));
    const std::vector<lobbyproto::ResultLine> players = {{alice.id, Outcome::Win, 10},
                                                         {bob.id, Outcome::Loss, -10}};
    QString error;
    const auto first = this->Store(QStringLiteral("g1"), players, error);
    ASSERT_TRUE(first) << error.toStdString();
    // Sent again with the same id and server, the result returns the figures of its first storing
    // and changes nothing.
    const auto again = this->Store(QStringLiteral("g1"), players, error);
    ASSERT_TRUE(again) << "a result sent again counts as stored: " << error.toStdString();
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(this->m_store->PersonById(alice.id)->wins, 1u);

    // The same id from another table server is another game.
    ASSERT_TRUE(this->Store(QStringLiteral("g1"), players, error, QStringLiteral("west")));
    EXPECT_EQ(this->m_store->PersonById(alice.id)->wins, 2u);
    EXPECT_EQ(this->m_store->PersonById(alice.id)->score, 20);
}

TYPED_TEST(StoreTest, ResultWithAnUnknownPlayerChangesNothing) {
    const Person alice = this->SignUp(QStringLiteral("alice"));
    const Person bob = this->SignUp(QStringLiteral("bob"));
    // The first result names an id no one has, and the second names alice twice.
    const std::vector<std::vector<lobbyproto::ResultLine>> refused = {
        {{alice.id, Outcome::Win, 10}, {bob.id + 1000, Outcome::Loss, -10}},
        {{alice.id, Outcome::Win, 10}, {alice.id, Outcome::Loss, -10}},
    };
    for (const auto& players : refused) {
        QString error;
        EXPECT_FALSE(this->Store(QStringLiteral("g1"), players, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(this->m_store->PersonById(alice.id), alice);
        EXPECT_EQ(this->m_store->PersonById(bob.id), bob);
    }
    // Nothing of the refused result stayed behind: its id is still free.
    QString error;
    const auto stored = this->Store(
        QStringLiteral("g1"), {{alice.id, Outcome::Win, 10}, {bob.id, Outcome::Loss, -10}}, error);
    ASSERT_TRUE(stored) << error.toStdString();
    EXPECT_EQ(this->m_store->PersonById(alice.id)->wins, 1u);
}

TYPED_TEST(StoreTest, TwoStoresOnOneDatabaseShareNamesAndResults) {
    // A second store is opened on the same database while the first is open.
    const std::unique_ptr<CLobbyStore> other = this->Open();
    ASSERT_NE(other, nullptr);
    const Person alice = this->SignUp(QStringLiteral("alice"));
    const Person bob = this->SignUp(QStringLiteral("bob"));
    lobbyproto::SignUp request;
    request.user = QStringLiteral("ALICE");
    request.password = QStringLiteral("secret-99");
    request.nick = QStringLiteral("nick");
    EXPECT_EQ(this->ErrorOf(other->SignUp(request)), ErrorCode::UserTaken);

    lobbyproto::Result result;
    result.result = QStringLiteral("g1");
    result.desk = 3;
    result.players = {{alice.id, Outcome::Win, 10}, {bob.id, Outcome::Loss, -10}};
    QString error;
    ASSERT_TRUE(this->m_store->StoreResult(QStringLiteral("east"), result, error));
    // The other store treats east's g1 as already stored, so alice has one win, not two.
    ASSERT_TRUE(other->StoreResult(QStringLiteral("east"), result, error));
    EXPECT_EQ(other->PersonById(alice.id)->wins, 1u);
    EXPECT_EQ(this->m_store->PersonById(bob.id)->score, -10);
}

// The schema -----------------------------------------------------------------------

TYPED_TEST(StoreTest, EmptyDatabaseTakesEveryStepAndKeepsDataOnReopening) {
    // A database made by SetUp has the latest version in its single row.
    CRawConnection raw(this->Config());
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
              lobby::LatestSchemaVersion());
    const Person alice = this->SignUp(QStringLiteral("alice"));
    // The new store opens before the old one is destroyed by the assignment, so two stores share
    // the file for a moment.
    this->m_store = this->Open();
    ASSERT_NE(this->m_store, nullptr);
    EXPECT_EQ(this->m_store->PersonById(alice.id), alice);
    // Reopening adds no second version row.
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT COUNT(*) FROM schema_version")).toInt(), 1);
}

TYPED_TEST(StoreTest, DatabaseOfANewerLobbyIsRefused) {
    // The store is closed before its version row is changed behind its back.
    this->m_store.reset();
    CRawConnection(this->Config())
        .Exec(QStringLiteral("UPDATE schema_version SET version = %1")
                  .arg(lobby::LatestSchemaVersion() + 1));
    QString error;
    EXPECT_EQ(CLobbyStore::Open(this->Config(), error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("newer"))) << error.toStdString();
}

// Bots -------------------------------------------------------------------------------

TYPED_TEST(StoreTest, EachBotLevelHasOneAccountWithoutPassword) {
    std::set<uint32_t> ids;
    // Asking twice for the same level returns the same account, and five levels give five distinct
    // ids.
    for (int level = 1; level <= 5; ++level) {
        const Person bot = this->m_store->BotAccount(level);
        EXPECT_EQ(bot.user, QStringLiteral("bot%1").arg(level));
        EXPECT_EQ(bot.nick, QStringLiteral("机器人%1").arg(level));
        EXPECT_GE(bot.id, 1u);
        EXPECT_EQ(this->m_store->BotAccount(level), bot) << "made once";
        ids.insert(bot.id);
    }
    EXPECT_EQ(ids.size(), 5u);
    // Bot accounts have no password hash at all.
    EXPECT_TRUE(
        CRawConnection(this->Config())
            .Value(QStringLiteral("SELECT password_hash FROM persons WHERE user_key = 'bot1'"))
            .isNull());
}

// Each 100 points is one level, clamped to 1 to 99: 250 gives 3, 9799 gives 98, and any negative
// score gives 1.
TEST(LevelForScore, GrowsOneLevelPerHundredPointsWithinOneToNinetyNine) {
    const std::pair<int64_t, int> cases[] = {{INT32_MIN, 1}, {-1, 1},    {0, 1},
                                             {99, 1},        {100, 2},   {250, 3},
                                             {9799, 98},     {9800, 99}, {INT32_MAX, 99}};
    for (const auto& [score, level] : cases)
        EXPECT_EQ(lobby::LevelForScore(score), level) << score;
}

} // namespace
