/*
 * Checks how ParseCommandLine and ParseConfigJson fill a CServerConfig: the defaults with no
 * arguments, the lobby options read together with secret files on disk, ports, addresses, referees
 * and help, and the timing and seed values from JSON. Every case builds a fresh CServerConfig,
 * error string and help flag, so nothing one case parses can leak into the next. The tests check
 * the returned bool first, then the fields that a successful parse must have set.
 */
#include "tools/server/CServerConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace server {
namespace {

using namespace Qt::StringLiterals;

// The help flag starts true, so the check after the call shows that the parser clears it rather
// than just leaving it alone.
TEST(ServerConfig, DefaultsNeedNoFile) {
    CServerConfig c;
    QString error;
    bool help = true;
    ASSERT_TRUE(ParseCommandLine({}, c, error, help));
    EXPECT_FALSE(help);
    EXPECT_EQ(c.address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_GT(c.port, 0);
    EXPECT_TRUE(c.accountsFile.isEmpty());
}

// The lobby's options: a URL of the WebSocket schemes, the secret from a file
// only its owner reads (never taken from one others may read), and the
// public address and name checked as the lobby checks them.
TEST(ServerConfig, LobbyOptions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes the text first and sets the permissions afterwards, so the file's mode is exactly the
    // one each case asks for; a failed open is reported but the path is still returned.
    const auto secretFile = [&](const char* name, const QByteArray& text,
                                QFileDevice::Permissions permissions) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QFile::setPermissions(path, permissions);
        return path;
    };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString good = secretFile("good", "s3cret\n", owner);
    const QString open = secretFile("open", "s3cret\n", owner | QFileDevice::ReadOther);
    // Holds only a newline, so once the line is trimmed no secret is left and the case must be
    // refused.
    const QString empty = secretFile("empty", "\n", owner);
    const QString url = u"ws://127.0.0.1:7300/control"_s;
    struct Case {
        QStringList args;
        bool ok;
    };
    // Rules these cases pin down: --lobby needs --secret-file, the scheme must be ws or wss, the
    // URL needs a host, the secret file must exist, be owner-only and be non-empty, public port 0
    // is refused, a host with a space is refused, a 65-character name is refused, and
    // --secret-file or --name without --lobby is refused.
    const Case cases[] = {
        {{u"--lobby"_s, url, u"--secret-file"_s, good}, true},
        {{u"--lobby"_s, u"wss://lobby.example:443/control"_s, u"--secret-file"_s, good,
          u"--public-host"_s, u"tables.example"_s, u"--public-port"_s, u"7100"_s, u"--name"_s,
          u"east-1"_s},
         true},
        {{u"--lobby"_s, url}, false},
        {{u"--lobby"_s, u"http://127.0.0.1/control"_s, u"--secret-file"_s, good}, false},
        {{u"--lobby"_s, u"ws:///control"_s, u"--secret-file"_s, good}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, open}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, empty}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, dir.filePath(u"missing"_s)}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, good, u"--public-port"_s, u"0"_s}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, good, u"--public-host"_s, u"a b"_s}, false},
        {{u"--lobby"_s, url, u"--secret-file"_s, good, u"--name"_s, QString(65, u'n')}, false},
        {{u"--secret-file"_s, good}, false},
        {{u"--name"_s, u"east-1"_s}, false},
    };
    for (const Case& c : cases) {
        CServerConfig config;
        QString error;
        bool help = false;
        EXPECT_EQ(ParseCommandLine(c.args, config, error, help), c.ok)
            << c.args.join(u' ').toStdString() << ": " << error.toStdString();
        // The error text must never echo the secret, even when the file was refused for being
        // readable by others.
        EXPECT_FALSE(error.contains(u"s3cret"_s));
        if (c.ok) {
            // "s3cret\n" in the file becomes "s3cret": the trailing newline is dropped.
            EXPECT_EQ(config.lobby.secret, QByteArrayLiteral("s3cret")) << "one line, trimmed";
        }
    }
}

TEST(ServerConfig, CommandLine) {
    struct Case {
        QStringList args;
        bool ok;
    };
    // Port 0 is accepted but 65536 is not; a referee is an id with an optional ":kind", where kind
    // 3, id 0, a non-number or a second colon is refused.
    const Case cases[] = {
        {{u"--port"_s, u"0"_s}, true},
        {{u"--port"_s, u"7200"_s, u"--address"_s, u"0.0.0.0"_s}, true},
        {{u"--port"_s, u"65536"_s}, false},
        {{u"--port"_s, u"x"_s}, false},
        {{u"--port"_s}, false},
        {{u"--address"_s, u"not an address"_s}, false},
        {{u"--frobnicate"_s}, false},
        {{u"--config"_s, u"/nonexistent/server.json"_s}, false},
        {{u"--referee"_s, u"900"_s}, true},
        {{u"--referee"_s, u"900:2"_s, u"--referee"_s, u"901:1"_s}, true},
        {{u"--referee"_s, u"900:3"_s}, false},
        {{u"--referee"_s, u"0"_s}, false},
        {{u"--referee"_s, u"x"_s}, false},
        {{u"--referee"_s, u"900:1:2"_s}, false},
        {{u"--referee"_s}, false},
    };
    for (const Case& c : cases) {
        CServerConfig config;
        QString error;
        bool help = false;
        EXPECT_EQ(ParseCommandLine(c.args, config, error, help), c.ok)
            << c.args.join(u' ').toStdString();
        // Success and an empty error go together: a failure always explains itself, and a success
        // leaves nothing behind.
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
    CServerConfig config;
    QString error;
    bool help = false;
    // An unknown option after --help does not make the parse fail.
    ASSERT_TRUE(
        ParseCommandLine({u"--port"_s, u"7200"_s, u"--help"_s, u"--bogus"_s}, config, error, help));
    EXPECT_TRUE(help);
    EXPECT_FALSE(UsageText().isEmpty());
}

TEST(ServerConfig, RefereesWithTheirKind) {
    CServerConfig c;
    QString error;
    bool help = false;
    ASSERT_TRUE(
        ParseCommandLine({u"--referee"_s, u"900"_s, u"--referee"_s, u"901:2"_s}, c, error, help));
    // A bare id gets kind 1, so "900" maps to 1 and "901:2" maps to 2.
    EXPECT_EQ(c.referees, (std::map<uint32_t, int16_t>{{900, 1}, {901, 2}}));
}

TEST(ServerConfig, ConfigFileValues) {
    CServerConfig c;
    QString error;
    // A seed of 4000000000 is above the largest int32 but fits in 32 unsigned bits, so it is
    // accepted as an unsigned value.
    ASSERT_TRUE(ParseConfigJson(R"({"startupMs": 5000, "turnMs": 20000, "maxShotsPerGame": 40,
                                    "playTimeNotice1Ms": 100, "playTimeNotice2Ms": 200,
                                    "seed": 4000000000, "rackSeed": 7})",
                                c, error))
        << error.toStdString();
    EXPECT_EQ(c.limits.startupMs, 5000);
    EXPECT_EQ(c.limits.turnMs, 20000);
    EXPECT_EQ(c.limits.watchdogMs, CTimeLimits{}.watchdogMs) << "missing keys keep their value";
    EXPECT_EQ(c.maxShotsPerGame, 40);
    EXPECT_EQ(c.limits.playTimeNotice2Ms, 200);
    EXPECT_EQ(c.seed, 4000000000u);
    EXPECT_EQ(c.rackSeed, 7u);

    // Refused: a top-level array, truncated JSON, a string, zero, a fraction, a number too large,
    // an unknown key, and a first notice that comes later than the second.
    for (const char* bad : {"[1, 2]", "{", R"({"turnMs": "fast"})", R"({"turnMs": 0})",
                            R"({"turnMs": 1.5})", R"({"turnMs": 1e300})", R"({"noSuchKey": 1})",
                            R"({"playTimeNotice1Ms": 500, "playTimeNotice2Ms": 100})"}) {
        CServerConfig config;
        EXPECT_FALSE(ParseConfigJson(bad, config, error)) << bad;
    }
}

} // namespace
} // namespace server
