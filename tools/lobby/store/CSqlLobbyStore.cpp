/*
 * Implements the store over one named Qt SQL connection. Connect opens it, sets per-driver options
 * and migrates the schema. Sign-ups and sign-ins each split into a start that reads the database
 * and builds a closure holding its own copy of the hasher, and a finish that writes. A result goes
 * in one transaction that inserts its result row first, so an id seen before only reads its
 * players back.
 */
#include "tools/lobby/store/CSqlLobbyStore.h"

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"
#include "tools/lobby/store/CSqlTransaction.h"
#include "tools/lobby/store/Level.h"
#include "tools/lobby/store/SchemaMigrations.h"
#include "tools/lobby/store/SqlConnection.h"
#include "tools/lobby/store/SqlRun.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>

namespace lobby {

namespace {

using lobbyproto::ErrorCode;
using lobbyproto::Person;
using lobbyproto::TextFault;
using lobbyproto::TextKind;

// Order matters: ReadPerson reads these columns by position 0 to 10, and StoredPlayers prefixes
// each one by replacing every ", ".
const QString kPersonColumns =
    QStringLiteral("id, user_name, nick, sex, head, level, score, wins, losses, draws, escapes");

QString NextConnectionName() {
    // Qt keeps connections in a process-wide table by name, so each store gets its own name; the
    // atomic counter keeps stores made on different threads from sharing one.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("lobby-store-%1").arg(++counter);
}

std::function<int64_t()> ClockOr(const std::function<int64_t()>& clock) {
    if (clock)
        return clock;
    // A steady clock, because the limiter subtracts times; a wall clock set back would keep
    // failures in the window longer.
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

CSignInLimits LimitsOf(const CStoreConfig& config) {
    return {config.failuresPerAccount, config.failuresPerAddress, config.failureWindowMs};
}

uint32_t Counter(const QVariant& value) {
    // Negative or oversized database values are pinned into uint32 range, e.g. -3 becomes 0.
    return static_cast<uint32_t>(
        std::clamp<qlonglong>(value.toLongLong(), 0, std::numeric_limits<uint32_t>::max()));
}

int32_t ClampScore(qlonglong score) {
    // Scores are summed in the database without bound; this keeps them in int32, e.g. 3000000000
    // becomes 2147483647.
    return static_cast<int32_t>(std::clamp<qlonglong>(score, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

Person ReadPerson(const QSqlQuery& q) {
    Person p;
    p.id = static_cast<uint32_t>(q.value(0).toLongLong());
    p.user = q.value(1).toString();
    p.nick = q.value(2).toString();
    p.sex = q.value(3).toInt();
    p.head = q.value(4).toInt();
    p.level = q.value(5).toInt();
    p.score = ClampScore(q.value(6).toLongLong());
    p.wins = Counter(q.value(7));
    p.losses = Counter(q.value(8));
    p.draws = Counter(q.value(9));
    p.escapes = Counter(q.value(10));
    return p;
}

// The bots' accounts are "bot1".."bot5"; nobody may sign up under them.
QString BotUser(int level) {
    return QStringLiteral("bot%1").arg(level);
}

bool IsBotKey(const QString& key) {
    // Compared with the request's user key, the same form BotAccount stores as user_key.
    for (int level = lobbyproto::kBotLevelMin; level <= lobbyproto::kBotLevelMax; ++level) {
        if (key == BotUser(level))
            return true;
    }
    return false;
}

// Wall-clock time, used only for the created and stored columns, unlike the limiter's clock.
int64_t NowMsSinceEpoch() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Why a result cannot be stored as given, or an empty string.
QString ResultFault(const QString& server, const lobbyproto::Result& result) {
    if (const QString fault = TextFault(TextKind::ServerName, server); !fault.isEmpty())
        return QStringLiteral("server name: %1").arg(fault);
    if (const QString fault = TextFault(TextKind::ResultId, result.result); !fault.isEmpty())
        return QStringLiteral("result id: %1").arg(fault);
    if (result.desk < 1)
        return QStringLiteral("desk 0");
    // A player listed twice would have his figures changed twice for one game, so the whole result
    // is refused.
    QSet<uint32_t> ids;
    for (const lobbyproto::ResultLine& line : result.players) {
        if (ids.contains(line.id))
            return QStringLiteral("person %1 is listed twice").arg(line.id);
        ids.insert(line.id);
    }
    return {};
}

} // namespace

// The hasher and the limiter are built from the same configuration; the limiter gets the injected
// clock or a steady one.
CSqlLobbyStore::CSqlLobbyStore(const CStoreConfig& config, const CSqlDialect& dialect)
    : m_config(config), m_dialect(dialect), m_connectionName(NextConnectionName()),
      m_hasher(config.hashPasses, config.hashMemoryBytes),
      m_limiter(LimitsOf(config), ClockOr(config.clockMs)) {}

CSqlLobbyStore::~CSqlLobbyStore() {
    // The handle is released before removeDatabase, which Qt wants with no QSqlDatabase still
    // referring to the connection.
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool CSqlLobbyStore::Connect(QString& error) {
    // Only SQLite needs a file path; PostgreSQL is reached through host and database.
    if (m_dialect.isSqlite && m_config.path.isEmpty()) {
        error = QStringLiteral("no database file is configured");
        return false;
    }
    m_db = AddSqlConnection(m_config, m_dialect, m_connectionName);
    if (!m_db.isValid()) {
        error = QStringLiteral("the Qt SQL driver %1 is not available").arg(m_dialect.qtDriver);
        return false;
    }
    if (!m_db.open()) {
        error = QStringLiteral("the database cannot be opened: %1").arg(m_db.lastError().text());
        return false;
    }
    return ApplyPragmas(error) && MigrateSchema(m_db, m_dialect, error);
}

bool CSqlLobbyStore::ApplyPragmas(QString& error) {
    if (!m_dialect.isSqlite) {
        // The schema's "if not exists" would otherwise be a notice on stderr
        // at every start.
        return RunSql(m_db, QStringLiteral("SET client_min_messages TO WARNING"), {}, error)
            .has_value();
    }
    // WAL: readers never wait for the writer; synchronous FULL: a commit is
    // on the disk before it is acknowledged, so a power cut keeps it too.
    if (!RunSql(m_db, QStringLiteral("PRAGMA busy_timeout = 10000"), {}, error))
        return false;
    auto mode = RunSql(m_db, QStringLiteral("PRAGMA journal_mode = WAL"), {}, error);
    if (!mode)
        return false;
    // SQLite answers journal_mode with the mode it actually took; any answer other than wal is
    // refused.
    if (!mode->next() ||
        mode->value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("the database file does not take a write-ahead log");
        return false;
    }
    return RunSql(m_db, QStringLiteral("PRAGMA synchronous = FULL"), {}, error) &&
           RunSql(m_db, QStringLiteral("PRAGMA foreign_keys = ON"), {}, error);
}

std::optional<Person> CSqlLobbyStore::PersonWhere(const QString& condition, const QVariant& value) {
    QString error;
    // `condition` is spliced into the text and comes only from this file; the value alone is
    // bound, as :v.
    auto q = RunSql(
        m_db, QStringLiteral("SELECT %1 FROM persons WHERE %2").arg(kPersonColumns, condition),
        {{QStringLiteral(":v"), value}}, error);
    // A failed query and a missing row both give nothing; the error text is dropped.
    if (!q || !q->next())
        return std::nullopt;
    return ReadPerson(*q);
}

SignUpStart CSqlLobbyStore::StartSignUp(const lobbyproto::SignUp& request) {
    // Bad text, or a sex or head out of range, is a malformed request, not a taken name.
    if (!TextFault(TextKind::User, request.user).isEmpty() ||
        !TextFault(TextKind::Nick, request.nick).isEmpty() ||
        !TextFault(TextKind::Password, request.password).isEmpty() || request.sex < 0 ||
        request.sex > 1 || request.head < 0 || request.head > lobbyproto::kHeadMax)
        return ErrorCode::BadMessage;
    const QString key = lobbyproto::UserKey(request.user);
    // Bot names get the same answer as any existing name.
    if (IsBotKey(key))
        return ErrorCode::UserTaken;
    // A name taken long ago is refused without the hash's work; one taken
    // while the hash is made is refused by the insert.
    QString error;
    auto q = RunSql(m_db, QStringLiteral("SELECT 1 FROM persons WHERE user_key = :key"),
                    {{QStringLiteral(":key"), key}}, error);
    if (!q)
        return ErrorCode::ServerBusy;
    if (q->next())
        return ErrorCode::UserTaken;
    CSignUpAttempt attempt;
    attempt.request = request;
    // The attempt keeps the request without its password; the only copy goes into the work
    // closure.
    attempt.request.password.clear();
    // The closure holds its own copy of the hasher and touches no member, so it may run on another
    // thread while the store goes on.
    attempt.work = [hasher = m_hasher, password = request.password] {
        return CPasswordWork{false, hasher.Hash(password)};
    };
    return attempt;
}

PersonOrError CSqlLobbyStore::FinishSignUp(const CSignUpAttempt& attempt,
                                           const CPasswordWork& work) {
    // No hash means libsodium could not make one, and nothing is written.
    if (!work.hash)
        return ErrorCode::ServerBusy;
    const lobbyproto::SignUp& request = attempt.request;
    QString error;
    // The unique user key decides a race between two sign-ups of one name.
    auto q = RunSql(m_db,
                    QStringLiteral("INSERT INTO persons (user_key, user_name, nick, sex, head, "
                                   "level, password_hash, created) VALUES (:key, :user, :nick, "
                                   ":sex, :head, :level, :hash, :created) "
                                   "ON CONFLICT (user_key) DO NOTHING RETURNING id"),
                    {{QStringLiteral(":key"), lobbyproto::UserKey(request.user)},
                     {QStringLiteral(":user"), request.user},
                     {QStringLiteral(":nick"), request.nick},
                     {QStringLiteral(":sex"), request.sex},
                     {QStringLiteral(":head"), request.head},
                     {QStringLiteral(":level"), LevelForScore(0)},
                     {QStringLiteral(":hash"), QString::fromLatin1(*work.hash)},
                     {QStringLiteral(":created"), qlonglong{NowMsSinceEpoch()}}},
                    error);
    if (!q)
        return ErrorCode::ServerBusy;
    // No row returned means ON CONFLICT skipped the insert: the name was taken while the hash was
    // being made.
    if (!q->next())
        return ErrorCode::UserTaken;
    const qlonglong id = q->value(0).toLongLong();
    // The insert's query is released before PersonWhere runs another statement on the same
    // connection.
    q.reset();
    // Read back rather than built from the request, so the figures the insert left unset come as
    // the database holds them.
    if (auto person = PersonWhere(QStringLiteral("id = :v"), id))
        return *person;
    return ErrorCode::ServerBusy;
}

SignInStart CSqlLobbyStore::StartSignIn(const QString& user, const QString& password,
                                        const QString& address) {
    CSignInAttempt attempt;
    // Cut to one character past the longest name, so that no name sent
    // becomes a long key of the limiter's.
    attempt.key = lobbyproto::UserKey(user.left(lobbyproto::kUserMax + 1));
    attempt.address = address;
    // The limiter is asked before the password's form or the database, so a refused attempt costs
    // neither.
    if (!m_limiter.Start(attempt.key, address))
        return ErrorCode::TooManyTries;
    if (!TextFault(TextKind::Password, password).isEmpty()) {
        // A password of bad form counts as a failure, like a wrong one, and gets the same answer.
        m_limiter.Failed(attempt.key, address);
        return ErrorCode::WrongPassword;
    }
    QString error;
    auto q =
        RunSql(m_db, QStringLiteral("SELECT id, password_hash FROM persons WHERE user_key = :key"),
               {{QStringLiteral(":key"), attempt.key}}, error);
    if (!q) {
        // Abandoned ends the attempt started above without recording a failure, so a database
        // outage locks no account out.
        m_limiter.Abandoned(attempt.key, address);
        return ErrorCode::ServerBusy;
    }
    // No row, or a row with a null password_hash (a bot, inserted without one), leaves account 0
    // and an empty storedHash.
    const QVariant stored = q->next() ? q->value(1) : QVariant();
    if (!stored.isNull()) {
        attempt.account = q->value(0).toLongLong();
        attempt.storedHash = stored.toString().toLatin1();
    }
    q.reset();
    // Captures only copies of the hasher, the stored hash and the password.
    attempt.work = [hasher = m_hasher, hash = attempt.storedHash, password] {
        CPasswordWork work;
        if (hash.isEmpty()) {
            // No such user, or a bot: the same work as a wrong password.
            hasher.VerifyNothing(password);
            return work;
        }
        work.verified = hasher.Verifies(hash, password);
        // A fresh hash is made only after a match, since only then is the password known to be
        // right.
        if (work.verified && hasher.NeedsRehash(hash))
            work.hash = hasher.Hash(password);
        return work;
    };
    return attempt;
}

PersonOrError CSqlLobbyStore::FinishSignIn(const CSignInAttempt& attempt,
                                           const CPasswordWork& work) {
    // Account 0 covers unknown names and bots, whose work never verifies; both end as one failure
    // with the same code as a wrong password.
    if (attempt.account == 0 || !work.verified) {
        m_limiter.Failed(attempt.key, attempt.address);
        return ErrorCode::WrongPassword;
    }
    // Success is recorded before the reread, so the attempt ends even when the read below fails.
    m_limiter.Succeeded(attempt.key, attempt.address);
    QString error;
    // If another sign-in has already replaced the hash, the WHERE matches no row and the newer
    // hash stays.
    if (work.hash) {
        // Only over the hash it was checked against; a failure keeps the old one.
        RunSql(m_db,
               QStringLiteral("UPDATE persons SET password_hash = :new "
                              "WHERE id = :id AND password_hash = :old"),
               {{QStringLiteral(":new"), QString::fromLatin1(*work.hash)},
                {QStringLiteral(":id"), attempt.account},
                {QStringLiteral(":old"), QString::fromLatin1(attempt.storedHash)}},
               error);
    }
    if (auto person = PersonWhere(QStringLiteral("id = :v"), attempt.account))
        return *person;
    return ErrorCode::ServerBusy;
}

std::optional<Person> CSqlLobbyStore::PersonById(uint32_t id) {
    return PersonWhere(QStringLiteral("id = :v"), qlonglong{id});
}

std::optional<std::vector<Person>> CSqlLobbyStore::StoreResult(const QString& server,
                                                               const lobbyproto::Result& result,
                                                               QString& error) {
    // Checked before the transaction, so a malformed result never takes the write lock.
    if (const QString fault = ResultFault(server, result); !fault.isEmpty()) {
        error = QStringLiteral("result refused: %1").arg(fault);
        return std::nullopt;
    }
    // Every return below that comes before Commit leaves the transaction uncommitted.
    CSqlTransaction transaction(m_db, m_dialect, error);
    if (!transaction.Begun())
        return std::nullopt;
    auto q = RunSql(m_db,
                    QStringLiteral("INSERT INTO results (server, result, desk, stored) "
                                   "VALUES (:server, :result, :desk, :stored) "
                                   "ON CONFLICT (server, result) DO NOTHING RETURNING id"),
                    {{QStringLiteral(":server"), server},
                     {QStringLiteral(":result"), result.result},
                     {QStringLiteral(":desk"), int{result.desk}},
                     {QStringLiteral(":stored"), qlonglong{NowMsSinceEpoch()}}},
                    error);
    if (!q)
        return std::nullopt;
    // ON CONFLICT names (server, result), so that pair is unique; no returned row means the result
    // was stored before, and its players are read back without any change.
    if (!q->next()) {
        // Stored before: its players' figures already hold it.
        q.reset();
        return StoredPlayers(server, result.result, error);
    }
    const qlonglong row = q->value(0).toLongLong();
    q.reset();
    // E.g. a result sent twice: the first call inserts the row and changes the figures; the second
    // hits the conflict and returns the same players from result_players.
    auto players = ApplyPlayers(row, result, error);
    if (!players || !transaction.Commit(error))
        return std::nullopt;
    return players;
}

std::optional<std::vector<Person>> CSqlLobbyStore::ApplyPlayers(qlonglong resultRow,
                                                                const lobbyproto::Result& result,
                                                                QString& error) {
    std::vector<Person> players;
    for (const lobbyproto::ResultLine& line : result.players) {
        // 1 for the column that matches the outcome and 0 for the other three, so one statement
        // serves every outcome.
        const auto counts = [&](lobbyproto::Outcome o) { return line.outcome == o ? 1 : 0; };
        auto update =
            RunSql(m_db,
                   QStringLiteral("UPDATE persons SET wins = wins + :w, losses = losses + :l, "
                                  "draws = draws + :d, escapes = escapes + :e, score = score + :s "
                                  "WHERE id = :id"),
                   {{QStringLiteral(":w"), counts(lobbyproto::Outcome::Win)},
                    {QStringLiteral(":l"), counts(lobbyproto::Outcome::Loss)},
                    {QStringLiteral(":d"), counts(lobbyproto::Outcome::Draw)},
                    {QStringLiteral(":e"), counts(lobbyproto::Outcome::Escape)},
                    {QStringLiteral(":s"), line.score},
                    {QStringLiteral(":id"), qlonglong{line.id}}},
                   error);
        if (!update)
            return std::nullopt;
        // An unknown id touches no row; the error returns before Commit.
        if (update->numRowsAffected() != 1) {
            error = QStringLiteral("result refused: no person %1").arg(line.id);
            return std::nullopt;
        }
        update.reset();
        // The row is this transaction's until it ends: the score read back
        // is the one just written.
        auto read = RunSql(m_db, QStringLiteral("SELECT score FROM persons WHERE id = :id"),
                           {{QStringLiteral(":id"), qlonglong{line.id}}}, error);
        if (!read || !read->next())
            return std::nullopt;
        // The sum may leave int32, so it is clamped and written back, and the level follows the
        // clamped score.
        const int32_t score = ClampScore(read->value(0).toLongLong());
        read.reset();
        // result_players keeps each player's outcome and score change; StoredPlayers reads these
        // rows back for a repeated result.
        if (!RunSql(m_db,
                    QStringLiteral("UPDATE persons SET score = :s, level = :level WHERE id = :id"),
                    {{QStringLiteral(":s"), score},
                     {QStringLiteral(":level"), LevelForScore(score)},
                     {QStringLiteral(":id"), qlonglong{line.id}}},
                    error) ||
            !RunSql(m_db,
                    QStringLiteral("INSERT INTO result_players (result_id, person, outcome, "
                                   "score_change) VALUES (:r, :p, :o, :s)"),
                    {{QStringLiteral(":r"), resultRow},
                     {QStringLiteral(":p"), qlonglong{line.id}},
                     {QStringLiteral(":o"), lobbyproto::OutcomeName(line.outcome)},
                     {QStringLiteral(":s"), line.score}},
                    error))
            return std::nullopt;
        auto person = PersonWhere(QStringLiteral("id = :v"), qlonglong{line.id});
        if (!person) {
            error = QStringLiteral("person %1 cannot be read back").arg(line.id);
            return std::nullopt;
        }
        // Players come back in the result's order here, but ordered by id when StoredPlayers
        // answers a repeat.
        players.push_back(*person);
    }
    return players;
}

std::optional<std::vector<Person>>
CSqlLobbyStore::StoredPlayers(const QString& server, const QString& resultId, QString& error) {
    // The person columns get a p. prefix so they do not clash with the joined tables' ids, e.g.
    // "id, user_name" becomes "p.id, p.user_name".
    auto q = RunSql(
        m_db,
        QStringLiteral("SELECT p.%1 FROM result_players rp "
                       "JOIN results r ON r.id = rp.result_id "
                       "JOIN persons p ON p.id = rp.person "
                       "WHERE r.server = :server AND r.result = :result "
                       "ORDER BY p.id")
            .arg(QString(kPersonColumns).replace(QLatin1String(", "), QLatin1String(", p."))),
        {{QStringLiteral(":server"), server}, {QStringLiteral(":result"), resultId}}, error);
    if (!q)
        return std::nullopt;
    std::vector<Person> players;
    while (q->next())
        players.push_back(ReadPerson(*q));
    return players;
}

Person CSqlLobbyStore::BotAccount(int level) {
    // Clamped to kBotLevelMin..kBotLevelMax, so any level maps to one of the bot names IsBotKey
    // refuses.
    level = std::clamp(level, lobbyproto::kBotLevelMin, lobbyproto::kBotLevelMax);
    const QString user = BotUser(level);
    QString error;
    // No password_hash is inserted, so StartSignIn treats the name as having no hash; repeated
    // calls hit ON CONFLICT and keep the first row.
    RunSql(m_db,
           QStringLiteral("INSERT INTO persons (user_key, user_name, nick, sex, head, level, "
                          "created) VALUES (:key, :user, :nick, 0, 0, :level, :created) "
                          "ON CONFLICT (user_key) DO NOTHING"),
           {{QStringLiteral(":key"), user},
            {QStringLiteral(":user"), user},
            {QStringLiteral(":nick"), QStringLiteral("机器人%1").arg(level)},
            {QStringLiteral(":level"), LevelForScore(0)},
            {QStringLiteral(":created"), qlonglong{NowMsSinceEpoch()}}},
           error);
    // A failed insert or read gives a default-built Person.
    return PersonWhere(QStringLiteral("user_key = :v"), user).value_or(Person{});
}

} // namespace lobby
