/*
 * Turns the command line and a JSON config file into a CLobbyConfig, refusing unknown keys, wrong
 * types, numbers out of range and duplicate rooms. Every reader in one parse shares a single error
 * string, and the first fault written there stops all later reads, so a fault in the nested
 * database or room readers also halts the top-level reader. Relative paths resolve against the
 * config file's folder. The secret and the database password are read from files that others must
 * not be able to read.
 */
#include "tools/lobby/service/CLobbyConfig.h"

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

namespace lobby {

namespace {

// One day in milliseconds: the upper bound for grantMs and chatWindowMs.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;

// The checks of one JSON object: every key must be one that is read, with a
// value of the right type and range; the first fault is kept.
class CObjectReader {
public:
    // The error is held by reference, so a fault stored by any code sharing the string makes Ok
    // false here as well.
    CObjectReader(const QJsonObject& o, QString where, QString& error)
        : m_o(o), m_where(std::move(where)), m_error(error) {}

    bool Ok() const { return m_error.isEmpty(); }
    bool Has(const char* key) const { return m_o.contains(QLatin1String(key)); }

    // Calls set only for a JSON number that is whole and within lo..hi inclusive; an absent key
    // leaves the target as it was. Example: 2.5 casts to 2, and 2.0 differs from 2.5, so it fails.
    // A NaN fails both range tests, since it compares false either way.
    void Int(const char* key, int64_t lo, int64_t hi, const std::function<void(int64_t)>& set) {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        const double d = v.toDouble(-1.0);
        if (!v.isDouble() || !(d >= double(lo)) || !(d <= double(hi)) || d != double(int64_t(d)))
            return Fail(key, QStringLiteral("a whole number from %1 to %2").arg(lo).arg(hi));
        set(int64_t(d));
    }
    // An absent key leaves out unchanged and is a fault only when required; a key that is present
    // must hold a non-empty string.
    void Text(const char* key, QString& out, bool required = false) {
        const QJsonValue v = Take(key);
        if (v.isUndefined()) {
            if (required)
                Fail(key, QStringLiteral("a text (it is required)"));
            return;
        }
        if (!v.isString() || v.toString().isEmpty())
            return Fail(key, QStringLiteral("a text that is not empty"));
        out = v.toString();
    }
    // Each key asked for is marked seen, present or not, so Finish can find the unread ones. After
    // a fault it returns Undefined, which turns every later read into a no-op.
    QJsonValue Take(const char* key) {
        if (!Ok())
            return QJsonValue(QJsonValue::Undefined);
        m_seen.insert(QLatin1String(key));
        return m_o.value(QLatin1String(key));
    }
    // Any key that was not read is a mistake (a typo would else be ignored).
    void Finish() {
        if (!Ok())
            return;
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (!m_seen.contains(it.key())) {
                m_error = m_where + QStringLiteral("unknown key \"%1\"").arg(it.key());
                return;
            }
    }
    // Only the first fault is recorded; later calls leave the message as it is.
    void Fail(const char* key, const QString& what) {
        if (Ok())
            m_error = m_where + QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), what);
    }

private:
    QJsonObject m_o;
    QString m_where;
    QString& m_error;
    std::set<QString> m_seen;
};

QString Resolve(const QString& baseDir, const QString& path) {
    // Absolute paths are kept; others are joined to baseDir.
    return QFileInfo(path).isAbsolute() ? path : QDir(baseDir).filePath(path);
}

// A secret kept in a file: its first line, trimmed, as the table servers
// read theirs, so that both sides key the MAC with the same bytes.
bool ReadSecret(const QString& path, QByteArray& out, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // A secret others can read is no secret: say so rather than use it.
    if (f.permissions() & QFileDevice::ReadOther) {
        error = QStringLiteral("%1 is readable by others (chmod o-r)").arg(path);
        return false;
    }
    // Only the first line is used, bounded in length and trimmed of surrounding whitespace.
    out = f.readLine(4096).trimmed();
    if (out.isEmpty()) {
        error = QStringLiteral("%1 is empty").arg(path);
        return false;
    }
    return true;
}

bool ReadDatabase(const QJsonValue& value, const QString& baseDir, CStoreConfig& store,
                  QString& error) {
    if (!value.isObject()) {
        error = QStringLiteral("\"database\" must be an object");
        return false;
    }
    CObjectReader r(value.toObject(), QStringLiteral("database: "), error);
    r.Text("driver", store.driver);
    // The driver is read first because it decides which keys belong in this object. If "driver" is
    // absent, the value already in store decides.
    const bool postgres = store.driver == QLatin1String("postgres");
    if (r.Ok() && !postgres && store.driver != QLatin1String("sqlite"))
        r.Fail("driver", QStringLiteral("\"sqlite\" or \"postgres\""));
    QString passwordFile;
    if (postgres) {
        r.Text("host", store.host, true);
        r.Int("port", 1, 65535, [&](int64_t v) { store.port = int(v); });
        r.Text("name", store.database, true);
        r.Text("user", store.user, true);
        r.Text("passwordFile", passwordFile);
    } else {
        r.Text("path", store.path, true);
        store.path = Resolve(baseDir, store.path);
    }
    // Keys of the other driver are unread, so Finish refuses them as unknown; for example, "path"
    // under postgres.
    r.Finish();
    if (!r.Ok())
        return false;
    // The password file is read only after the object has passed its checks.
    if (!passwordFile.isEmpty()) {
        QByteArray password;
        if (!ReadSecret(Resolve(baseDir, passwordFile), password, error))
            return false;
        store.password = QString::fromUtf8(password);
    }
    return true;
}

bool ReadRooms(const QJsonValue& value, std::vector<CRoomConfig>& rooms, QString& error) {
    // Allows 1 to kRoomListMax rooms. The clear below then drops the defaults, so the file's list
    // replaces them entirely.
    if (!value.isArray() || value.toArray().isEmpty() ||
        value.toArray().size() > lobbyproto::kRoomListMax) {
        error = QStringLiteral("\"rooms\" must be a list of 1 to %1 rooms")
                    .arg(lobbyproto::kRoomListMax);
        return false;
    }
    rooms.clear();
    std::set<int> ids;
    for (const QJsonValue& v : value.toArray()) {
        // Rooms are labelled by position from 1, e.g. "room 3: " for the third.
        CObjectReader r(v.toObject(), QStringLiteral("room %1: ").arg(rooms.size() + 1), error);
        if (!v.isObject()) {
            error = QStringLiteral("every room must be an object");
            return false;
        }
        CRoomConfig room;
        r.Int("id", 1, lobbyproto::kRoomMax, [&](int64_t x) { room.id = int(x); });
        r.Text("name", room.name, true);
        r.Int("tables", 1, lobbyproto::kTableListMax, [&](int64_t x) { room.tables = int(x); });
        r.Finish();
        if (!r.Ok())
            return false;
        // Int accepts ids and table counts only from 1 upward, so a zero left here means the key
        // was not given.
        if (room.id == 0 || room.tables == 0) {
            error = QStringLiteral("every room needs \"id\" and \"tables\"");
            return false;
        }
        if (const QString fault =
                lobbyproto::TextFault(lobbyproto::TextKind::ServerName, room.name);
            !fault.isEmpty()) {
            error = QStringLiteral("room %1: name %2").arg(room.id).arg(fault);
            return false;
        }
        // set::insert reports false for an id already seen in this list.
        if (!ids.insert(room.id).second) {
            error = QStringLiteral("room %1 is listed twice").arg(room.id);
            return false;
        }
        rooms.push_back(room);
    }
    return true;
}

} // namespace

QString UsageText() {
    return QStringLiteral(
        "usage: billiards-lobby --config FILE [--secret-file FILE]\n"
        "\n"
        "The lobby: accounts, rooms, tables and room chat for players on ws(s)://HOST:PORT/,\n"
        "and the control connection of the table servers on /control.\n"
        "\n"
        "  --config FILE  JSON object; paths in it are relative to its folder:\n"
        "                 address, port (0 picks a free one),\n"
        "                 database {driver \"sqlite\", path} or\n"
        "                          {driver \"postgres\", host, port, name, user, passwordFile},\n"
        "                 certificate and key (PEM files: listen with TLS only),\n"
        "                 secretFile (the table servers' shared secret; required\n"
        "                 unless --secret-file names it),\n"
        "                 rooms [{id, name, tables}], grantMs, answerMs, chatLines,\n"
        "                 chatWindowMs, botProgram\n"
        "  --secret-file FILE  the table servers' shared secret, in place of the\n"
        "                 file's secretFile (a service manager's credential)\n"
        "  --help         this text\n"
        "\n"
        "The listening address is printed on standard output as \"listening HOST:PORT\";\n"
        "a log line per event goes to standard error. SIGTERM or SIGINT stops the lobby.\n");
}

// Options are scanned in order. --help returns success at once, skipping the config, unless an
// error came first. A repeated option keeps its last value, and each option's value must be a
// non-empty next argument.
bool ParseCommandLine(const QStringList& args, CLobbyConfig& config, QString& error, bool& help) {
    help = false;
    QString path;
    QString secretFile;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            return true;
        }
        if (a != QLatin1String("--config") && a != QLatin1String("--secret-file")) {
            error = QStringLiteral("unknown option: ") + a;
            return false;
        }
        if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
            error = a + QStringLiteral(" needs a value");
            return false;
        }
        (a == QLatin1String("--config") ? path : secretFile) = args[++i];
    }
    if (path.isEmpty()) {
        error = QStringLiteral("--config FILE is required");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read config file ") + path;
        return false;
    }
    // At most 1 MiB of the file is read, and any parse fault is prefixed with the file's path.
    if (!ParseConfigJson(file.read(1 << 20), QFileInfo(path).absolutePath(), config, error,
                         secretFile)) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

bool ParseConfigJson(const QByteArray& json, const QString& baseDir, CLobbyConfig& config,
                     QString& error, const QString& secretFileOverride) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return false;
    }
    // Cleared because the readers treat any text in it as a fault already made.
    error.clear();
    CObjectReader r(doc.object(), QString(), error);
    QString address;
    r.Text("address", address);
    if (r.Ok() && !address.isEmpty() && !config.address.setAddress(address))
        r.Fail("address", QStringLiteral("an IP address"));
    r.Int("port", 0, 65535, [&](int64_t v) { config.port = quint16(v); });
    // ReadDatabase writes its faults to the same error, so r.Ok turns false and every later read,
    // and Finish, are skipped.
    if (const QJsonValue db = r.Take("database"); r.Ok() && !db.isUndefined())
        ReadDatabase(db, baseDir, config.store, error);
    r.Text("certificate", config.certificateFile);
    r.Text("key", config.keyFile);
    QString secretFile;
    // Required only when no --secret-file was given.
    r.Text("secretFile", secretFile, secretFileOverride.isEmpty());
    if (const QJsonValue rooms = r.Take("rooms"); r.Ok() && !rooms.isUndefined())
        ReadRooms(rooms, config.rooms, error);
    r.Int("grantMs", 1000, kDayMs, [&](int64_t v) { config.grantMs = int(v); });
    r.Int("answerMs", 100, 600000, [&](int64_t v) { config.answerMs = int(v); });
    r.Int("chatLines", 1, 1000, [&](int64_t v) { config.chatLines = int(v); });
    r.Int("chatWindowMs", 1, kDayMs, [&](int64_t v) { config.chatWindowMs = int(v); });
    r.Text("botProgram", config.botProgram);
    r.Finish();
    if (!r.Ok())
        return false;
    // One without the other is refused, since listening with TLS needs both.
    if (config.certificateFile.isEmpty() != config.keyFile.isEmpty()) {
        error = QStringLiteral("\"certificate\" and \"key\" go together");
        return false;
    }
    if (!config.certificateFile.isEmpty()) {
        config.certificateFile = Resolve(baseDir, config.certificateFile);
        config.keyFile = Resolve(baseDir, config.keyFile);
    }
    if (!config.botProgram.isEmpty())
        config.botProgram = Resolve(baseDir, config.botProgram);
    // Catches a store that ends up as sqlite with no path, such as one with no "database" key at
    // all.
    if (config.store.driver == QLatin1String("sqlite") && config.store.path.isEmpty()) {
        error = QStringLiteral("\"database\" with its \"path\" is required");
        return false;
    }
    // The secret is read last, only once everything else has passed. An override is used as given,
    // while the file's "secretFile" resolves against baseDir.
    return ReadSecret(secretFileOverride.isEmpty() ? Resolve(baseDir, secretFile)
                                                   : secretFileOverride,
                      config.secret, error);
}

} // namespace lobby
