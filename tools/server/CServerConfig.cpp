/*
 * Turns the server's command line into a CServerConfig, then reads the files that the options
 * name. ParseCommandLine applies options in argument order and then checks them as a whole: the
 * lobby options need --lobby, and --lobby needs a readable secret. It then loads the secret with
 * LoadSecretFile and, last, the JSON file with LoadConfigFile. LoadConfigFile hands the bytes to
 * ParseConfigJson, which sets only the limits and table settings, fields the command line never
 * touches. Each function stops at the first fault, puts it in `error` and returns false, and
 * `config` may already be partly changed by then.
 */
#include "tools/server/CServerConfig.h"

#include "game/lobbyproto/JsonFields.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace server {

QString UsageText() {
    return QStringLiteral(
        "usage: billiards-server [--port P] [--address A] [--accounts FILE] [--config FILE]\n"
        "                        [--referee ID[:KIND]]... [--records DIR]\n"
        "                        [--lobby URL --secret-file FILE [--public-host HOST]\n"
        "                         [--public-port P] [--name NAME]]\n"
        "\n"
        "Serves eight-ball tables over TCP: any number of desks on one port.\n"
        "\n"
        "  --port P         TCP port to listen on (default 7100; 0 picks a free one)\n"
        "  --address A      address to listen on (default 127.0.0.1)\n"
        "  --accounts FILE  JSON array of accounts: id, username, nickname, sex,\n"
        "                   headpicid, gamescore, winnum, losenum, equalnum;\n"
        "                   unknown ids get generated names\n"
        "  --config FILE    JSON object of time limits and table settings:\n"
        "                   startupMs, watchdogMs, reconnectGraceMs, turnMs, flightMs,\n"
        "                   exitAnswerMs, magicIntervalMs, playTimeNotice1Ms,\n"
        "                   playTimeNotice2Ms, maxShotsPerGame, maxConnections,\n"
        "                   maxTables, seed, rackSeed, judgeThreads\n"
        "  --referee ID[:KIND]\n"
        "                   person ID comes to any desk he logs in to as a referee\n"
        "                   (KIND 1 chief, the default, or 2 assistant); the others\n"
        "                   see him arrive and leave; may be repeated\n"
        "  --records DIR    write the record of every table's games to DIR (made if\n"
        "                   missing), one file per table, rewritten after every\n"
        "                   shot: tableDESK-yyyyMMdd-hhmmss-N.bgrec (UTC); check one\n"
        "                   with billiards-verify\n"
        "  --lobby URL      work under the lobby at ws(s)://HOST:PORT/control: register\n"
        "                   there and admit a table login only with the lobby's grant\n"
        "                   (without it every login is admitted)\n"
        "  --secret-file FILE\n"
        "                   the secret shared with the lobby (first line; the file\n"
        "                   must not be readable by others)\n"
        "  --public-host HOST, --public-port P\n"
        "                   where players reach this server, as the lobby tells them\n"
        "                   (default: the listen address and port)\n"
        "  --name NAME      this server's name at the lobby (default HOST:PORT)\n"
        "  --help           this text\n"
        "\n"
        "The listening address is printed on standard output as\n"
        "\"listening HOST:PORT\"; a log line per connection, game and verdict goes to\n"
        "standard error. SIGTERM or SIGINT shuts the server down cleanly.\n");
}

bool ParseCommandLine(const QStringList& args, CServerConfig& config, QString& error, bool& help) {
    // Reset first, so a caller sees false unless --help actually appears. That option returns at
    // once: later arguments, the lobby checks and both files are skipped, though options before it
    // are already in `config`.
    help = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            return true;
        }
        // Takes the option's value by advancing the loop index, so the loop does not read the
        // value again as an option. With ["--port"] alone, i + 1 = 1 is not below the size 1, and
        // the error is "--port needs a value".
        const auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = a + QStringLiteral(" needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--port")) {
            if (!value(v))
                return false;
            bool ok = false;
            const uint port = v.toUInt(&ok);
            // toUInt accepts values up to 4294967295, so the range is checked here: "70000" fails,
            // while "0" passes and means any free port.
            if (!ok || port > 65535) {
                error = QStringLiteral("bad port: ") + v;
                return false;
            }
            config.port = static_cast<quint16>(port);
        } else if (a == QLatin1String("--address")) {
            if (!value(v))
                return false;
            QHostAddress address;
            if (!address.setAddress(v)) {
                error = QStringLiteral("bad address: ") + v;
                return false;
            }
            config.address = address;
        } else if (a == QLatin1String("--accounts")) {
            if (!value(config.accountsFile))
                return false;
        } else if (a == QLatin1String("--referee")) {
            if (!value(v))
                return false;
            // split always yields at least one part, so parts[0] exists. "42" gives id 42 and kind
            // 1, since kindOk starts true for one part. "42:2" gives kind 2. "42:3" fails the kind
            // test, and "0" fails the id test. "42:1:1" fails because kindOk stays false and there
            // are three parts. A repeated id keeps the last kind.
            const QStringList parts = v.split(QLatin1Char(':'));
            bool idOk = false;
            bool kindOk = parts.size() == 1;
            const uint id = parts[0].toUInt(&idOk);
            const int kind = parts.size() == 2 ? parts[1].toInt(&kindOk) : 1;
            if (!idOk || id == 0 || !kindOk || parts.size() > 2 || (kind != 1 && kind != 2)) {
                error = QStringLiteral("bad referee: ") + v;
                return false;
            }
            config.referees[id] = static_cast<int16_t>(kind);
        } else if (a == QLatin1String("--config")) {
            if (!value(config.configFile))
                return false;
        } else if (a == QLatin1String("--records")) {
            if (!value(config.recordsDir))
                return false;
            // An empty recordsDir means no records, so "--records ''" is refused rather than
            // silently turning records off.
            if (config.recordsDir.isEmpty()) {
                error = QStringLiteral("--records needs a folder");
                return false;
            }
        } else if (a == QLatin1String("--lobby")) {
            if (!value(v))
                return false;
            // Only the scheme and a non-empty host are checked here; the port and the /control
            // path are not.
            const QUrl url(v, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() ||
                (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss"))) {
                error = QStringLiteral("bad lobby URL (ws://HOST:PORT/control or wss://...): ") + v;
                return false;
            }
            config.lobby.url = url;
        } else if (a == QLatin1String("--secret-file")) {
            if (!value(config.lobby.secretFile))
                return false;
        } else if (a == QLatin1String("--public-host")) {
            if (!value(config.lobby.publicHost))
                return false;
            // TextFault's result counts as a fault whenever it is not empty.
            if (!lobbyproto::TextFault(lobbyproto::TextKind::Host, config.lobby.publicHost)
                     .isEmpty()) {
                error = QStringLiteral("bad public host: ") + config.lobby.publicHost;
                return false;
            }
        } else if (a == QLatin1String("--public-port")) {
            if (!value(v))
                return false;
            bool ok = false;
            const uint port = v.toUInt(&ok);
            // Unlike --port, 0 is refused here because publicPort 0 already means "use the listen
            // port". This lets the later check treat any non-zero value as given.
            if (!ok || port == 0 || port > 65535) {
                error = QStringLiteral("bad public port: ") + v;
                return false;
            }
            config.lobby.publicPort = static_cast<quint16>(port);
        } else if (a == QLatin1String("--name")) {
            if (!value(config.lobby.name))
                return false;
            if (!lobbyproto::TextFault(lobbyproto::TextKind::ServerName, config.lobby.name)
                     .isEmpty()) {
                error = QStringLiteral("bad name: ") + config.lobby.name;
                return false;
            }
        } else {
            error = QStringLiteral("unknown option: ") + a;
            return false;
        }
    }
    // These checks run after the loop, so they do not depend on the order of the options.
    const bool lobbyOptions = !config.lobby.secretFile.isEmpty() ||
                              !config.lobby.publicHost.isEmpty() || config.lobby.publicPort != 0 ||
                              !config.lobby.name.isEmpty();
    if (config.lobby.url.isEmpty() && lobbyOptions) {
        error =
            QStringLiteral("--secret-file, --public-host, --public-port and --name need --lobby");
        return false;
    }
    if (!config.lobby.url.isEmpty()) {
        if (config.lobby.secretFile.isEmpty()) {
            error = QStringLiteral("--lobby needs --secret-file");
            return false;
        }
        // The secret is read while parsing, so a missing, empty or world-readable secret file
        // makes the whole command line fail.
        if (!LoadSecretFile(config.lobby.secretFile, config.lobby.secret, error))
            return false;
    }
    // The config file is read last; its error comes back prefixed with the path by LoadConfigFile.
    if (!config.configFile.isEmpty())
        return LoadConfigFile(config.configFile, config, error);
    return true;
}

bool LoadSecretFile(const QString& path, QByteArray& secret, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read secret file ") + path;
        return false;
    }
    // A secret others can read is no secret: say so rather than use it.
    if (file.permissions() & QFileDevice::ReadOther) {
        error = QStringLiteral("secret file %1 is readable by others (chmod o-r)").arg(path);
        return false;
    }
    // trimmed drops the line end and surrounding blanks, so a first line of only blanks counts as
    // empty. Only the first line is ever used.
    secret = file.readLine(4096).trimmed();
    if (secret.isEmpty()) {
        error = QStringLiteral("secret file %1 is empty").arg(path);
        return false;
    }
    return true;
}

bool LoadConfigFile(const QString& path, CServerConfig& config, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read config file ") + path;
        return false;
    }
    // A config file is a few lines; anything huge is not one.
    const QByteArray bytes = file.read(1 << 20);
    if (!ParseConfigJson(bytes, config, error)) {
        // The path is prefixed, for example "limits.json: unknown key \"turnMS\"".
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

// Every known key has an inclusive range and a setter, and each value is applied as soon as it is
// checked. Missing keys keep their values. On an error, keys read earlier have already changed
// `config`.
bool ParseConfigJson(const QByteArray& json, CServerConfig& config, QString& error) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    struct Field {
        const char* key;
        int64_t lo;
        int64_t hi;
        std::function<void(int64_t)> set;
    };
    // kDay is 86400000 ms, which fits in an int, so int(v) cannot overflow for the day-limited
    // fields. The play-time notices allow 30 days, 2592000000 ms, which is beyond an int, hence
    // their int64_t fields and setters without a cast.
    constexpr int64_t kDay = 24LL * 3600 * 1000;
    auto& l = config.limits;
    // A lower bound of 0 is allowed only where the header gives 0 a meaning: no shot limit, one
    // judge thread per processor, a seed from the clock, a rack from the seed's stream. For
    // magicIntervalMs, 0 also passes.
    const Field fields[] = {
        {"startupMs", 1, kDay, [&](int64_t v) { l.startupMs = int(v); }},
        {"watchdogMs", 1, kDay, [&](int64_t v) { l.watchdogMs = int(v); }},
        {"reconnectGraceMs", 1, kDay, [&](int64_t v) { l.reconnectGraceMs = int(v); }},
        {"turnMs", 1, kDay, [&](int64_t v) { l.turnMs = int(v); }},
        {"flightMs", 1, kDay, [&](int64_t v) { l.flightMs = int(v); }},
        {"exitAnswerMs", 1, kDay, [&](int64_t v) { l.exitAnswerMs = int(v); }},
        {"magicIntervalMs", 0, kDay, [&](int64_t v) { l.magicIntervalMs = int(v); }},
        {"playTimeNotice1Ms", 1, 30 * kDay, [&](int64_t v) { l.playTimeNotice1Ms = v; }},
        {"playTimeNotice2Ms", 1, 30 * kDay, [&](int64_t v) { l.playTimeNotice2Ms = v; }},
        {"maxShotsPerGame", 0, 100000, [&](int64_t v) { config.maxShotsPerGame = int(v); }},
        {"maxConnections", 1, 100000, [&](int64_t v) { config.maxConnections = int(v); }},
        {"maxTables", 1, 100000, [&](int64_t v) { config.maxTables = int(v); }},
        {"seed", 0, 0xFFFFFFFFLL, [&](int64_t v) { config.seed = uint32_t(v); }},
        {"judgeThreads", 0, 256, [&](int64_t v) { config.judgeThreads = int(v); }},
        {"rackSeed", 0, 0xFFFFFFFFLL, [&](int64_t v) { config.rackSeed = uint32_t(v); }},
    };
    for (auto it = o.begin(); it != o.end(); ++it) {
        const Field* field = nullptr;
        // This is a linear search over the fifteen entries; a key must match exactly, including
        // case.
        for (const Field& f : fields)
            if (it.key() == QLatin1String(f.key))
                field = &f;
        if (!field) {
            error = QStringLiteral("unknown key \"") + it.key() + QLatin1Char('"');
            return false;
        }
        // The type test rejects strings and booleans, so "30000" in quotes fails. The negated
        // comparisons also reject NaN. The round trip through int64_t rejects fractions: 1.5
        // becomes 1 and differs, while 30000.0 passes as 30000.
        const double d = it.value().toDouble(-1.0);
        // The range first: converting an out-of-range double is undefined.
        if (!it.value().isDouble() || !(d >= static_cast<double>(field->lo)) ||
            !(d <= static_cast<double>(field->hi)) ||
            d != static_cast<double>(static_cast<int64_t>(d))) {
            error = QStringLiteral("bad value for \"") + it.key() + QLatin1Char('"');
            return false;
        }
        field->set(static_cast<int64_t>(d));
    }
    // This check runs after all keys, on the final values, defaults included. Setting only
    // playTimeNotice1Ms to 21600000 (6 h) fails against the default notice 2 of 5 h.
    if (l.playTimeNotice2Ms < l.playTimeNotice1Ms) {
        error = QStringLiteral("playTimeNotice2Ms is before playTimeNotice1Ms");
        return false;
    }
    return true;
}

} // namespace server
