/*
 * Parses the load generator's command line into CLoadOptions and supplies its usage text.
 * Arguments are read left to right: the three flags stand alone, every other option consumes the
 * next argument, numbers are checked against a range per option, and the first unknown option,
 * missing value or bad value stops parsing with an error text. After the loop the options are
 * checked as a whole: lobby mode needs a spawned server, exactly one way to reach a lobby and no
 * --server; otherwise exactly one of --spawn-server and --server must be given.
 */
#include "bench/load/CLoadOptions.h"

#include <QHostAddress>
#include <QUrl>

namespace load {

// The defaults named here match the initial values of CLoadOptions and the fallback of HardBoundS.
QString LoadUsage() {
    return QStringLiteral(
        "usage: billiards-load (--spawn-server PATH | --server HOST:PORT [--server-pid PID])\n"
        "                      [options]\n"
        "       billiards-load --spawn-server PATH (--lobby [--servers K] [--lobby-db FILE] |\n"
        "                      --lobby-url ws://HOST:PORT [--lobby-pid PID]) [options]\n"
        "  --tables N         tables of two players (default 100)\n"
        "  --watchers W       watchers per table (default 1)\n"
        "  --pace S           one strike per table every S seconds (default 5)\n"
        "  --duration S       the measuring window once every table plays (default 30)\n"
        "  --ramp-bound S     tables not playing after S seconds are left out (default 120)\n"
        "  --hard-bound S     the whole run never takes longer (default ramp + duration + 60)\n"
        "  --connect-rate R   connections started per second (default 1000)\n"
        "  --spawn-server P   start billiards-server P on a free loopback port with limits\n"
        "                     raised for the run and every rack dealt from --rack-seed\n"
        "  --server-log FILE  where the spawned server's log goes (default: dropped)\n"
        "  --server IP:P      a running server (its config needs rackSeed)\n"
        "  --server-pid PID   that server's process, for its memory and CPU time\n"
        "  --rack-seed N      the seed of every rack of a spawned server (default 1)\n"
        "  --json             one JSON object instead of the text report\n"
        "lobby mode (the pilot plays on a server of its own started from --spawn-server):\n"
        "  --lobby            start billiards-lobby and K table servers from\n"
        "                     --spawn-server registered with it\n"
        "  --lobby-bin PATH   the billiards-lobby to start (default: beside this program)\n"
        "  --servers K        table servers under the started lobby (default 1)\n"
        "  --lobby-db FILE    the started lobby's SQLite file, kept for later runs; the\n"
        "                     accounts missing in it are made first (default: temporary)\n"
        "  --lobby-log FILE   where the started lobby's log goes (default: temporary)\n"
        "  --room-tables N    tables per room of the started lobby (default: 90 persons\n"
        "                     a room, or more when 99 such rooms do not hold the tables)\n"
        "  --lobby-url URL    a running lobby, ws://HOST:PORT; its servers need rackSeed\n"
        "  --lobby-pid PID    that lobby's process, for its memory and CPU time\n"
        "  --sign-up          sign the accounts up through the running lobby first\n"
        "  --signin-rate R    sign-ins started per second (default 20)\n");
}

bool ParseLoadOptions(const QStringList& args, CLoadOptions& o, QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Returns at once: later arguments are not read and the checks after the loop are skipped.
        if (a == QLatin1String("--help")) {
            o.help = true;
            return true;
        }
        // The chained conditional picks the bool to set, so the three flags share one branch;
        // anything else falls through and needs a value.
        if (bool* flag = a == QLatin1String("--json")      ? &o.json
                         : a == QLatin1String("--lobby")   ? &o.lobby
                         : a == QLatin1String("--sign-up") ? &o.signUp
                                                           : nullptr) {
            *flag = true;
            continue;
        }
        // An unknown word as the last argument lands here; an unknown word earlier consumes the
        // next argument and then fails as unknown.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value or is unknown").arg(a);
            return false;
        }
        // The value is taken even if it starts with "--", so "--tables --json" fails as a bad
        // value for --tables.
        const QString v = args[++i];
        bool ok = true;
        // Clears ok when v is no number or lies outside [lo, hi]; integer options then truncate,
        // so "--tables 2.9" gives 2 tables.
        const auto number = [&](double lo, double hi) {
            const double d = v.toDouble(&ok);
            ok = ok && d >= lo && d <= hi;
            return d;
        };
        // The rack-seed range ends at the largest uint32_t, so its cast cannot wrap; the other
        // ranges keep each value within its type.
        if (a == QLatin1String("--tables"))
            o.tables = static_cast<int>(number(1, 30000));
        else if (a == QLatin1String("--watchers"))
            o.watchers = static_cast<int>(number(0, 8));
        else if (a == QLatin1String("--pace"))
            o.paceS = number(0.05, 600);
        else if (a == QLatin1String("--duration"))
            o.durationS = number(1, 3600);
        else if (a == QLatin1String("--ramp-bound"))
            o.rampBoundS = number(1, 3600);
        else if (a == QLatin1String("--hard-bound"))
            o.hardBoundS = number(1, 7200);
        else if (a == QLatin1String("--connect-rate"))
            o.connectRate = static_cast<int>(number(1, 100000));
        else if (a == QLatin1String("--spawn-server"))
            o.spawnServer = v;
        else if (a == QLatin1String("--server-log"))
            o.serverLog = v;
        else if (a == QLatin1String("--server-pid"))
            o.serverPid = static_cast<qint64>(number(1, 4194304));
        else if (a == QLatin1String("--rack-seed"))
            o.rackSeed = static_cast<uint32_t>(number(1, 4294967295.0));
        else if (a == QLatin1String("--servers"))
            o.servers = static_cast<int>(number(1, 16));
        else if (a == QLatin1String("--lobby-bin"))
            o.lobbyProgram = v;
        else if (a == QLatin1String("--lobby-db"))
            o.lobbyDb = v;
        else if (a == QLatin1String("--lobby-log"))
            o.lobbyLog = v;
        else if (a == QLatin1String("--room-tables"))
            o.roomTables = static_cast<int>(number(1, 500));
        else if (a == QLatin1String("--lobby-pid"))
            o.lobbyPid = static_cast<qint64>(number(1, 4194304));
        else if (a == QLatin1String("--signin-rate"))
            o.signInRate = number(0.1, 10000);
        else if (a == QLatin1String("--lobby-url")) {
            const QUrl url(v, QUrl::StrictMode);
            o.lobbyUrl = v;
            // url.port() is -1 when the URL names no port, so a port is required; the scheme must
            // be ws or wss and the host non-empty.
            ok = url.isValid() &&
                 (url.scheme() == QLatin1String("ws") || url.scheme() == QLatin1String("wss")) &&
                 !url.host().isEmpty() && url.port() > 0;
        } else if (a == QLatin1String("--server")) {
            const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
            o.host = v.left(colon);
            o.port = colon > 0 ? v.mid(colon + 1).toLong(&ok) : 0;
            // Only a dotted IPv4 address passes, and the port must lie in 1 to 65535.
            ok = ok && colon > 0 && o.port > 0 && o.port < 65536 &&
                 QHostAddress(o.host).protocol() == QAbstractSocket::IPv4Protocol; // numbers only
        } else {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
        // One message covers every failed range, parse or format check.
        if (!ok) {
            error = QStringLiteral("bad value for %1: %2").arg(a, v);
            return false;
        }
    }
    // --server is detected by a non-zero port, since a successful --server always sets one and
    // nothing else does.
    if (o.LobbyMode()) {
        // The pilot needs a server of its own: the lobby's admit only granted logins.
        if (o.spawnServer.isEmpty() || o.port != 0 || (o.lobby && !o.lobbyUrl.isEmpty())) {
            error = QStringLiteral("lobby mode takes --spawn-server and either --lobby or "
                                   "--lobby-url, not --server");
            return false;
        }
        return true;
    }
    // Both given, or neither, fails; port is 0 exactly when --server was absent.
    if (o.spawnServer.isEmpty() == (o.port == 0)) {
        error = QStringLiteral("give either --spawn-server or --server");
        return false;
    }
    return true;
}

} // namespace load
