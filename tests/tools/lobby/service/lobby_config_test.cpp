/*
 * Tests ParseConfigJson and ParseCommandLine. They read the lobby's JSON settings against a folder
 * of files, resolve relative paths against that folder, fill in defaults, and reject each
 * malformed, unknown or out-of-range key with an error that names it. ConfigFiles gives each case
 * a fresh temporary folder holding owner-only secret and password files, an empty file and one
 * copy readable by others, so the permission check on secrets can be exercised. The command-line
 * test also covers a secret handed over by --secret-file, which replaces any secretFile the config
 * names.
 */
#include "tools/lobby/service/CLobbyConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lobby {
namespace {

using namespace Qt::StringLiterals;

// A folder with a secret file (with the line break an editor adds), a
// database password file and an empty file.
struct ConfigFiles {
    QTemporaryDir dir;
    ConfigFiles() {
        // Written with a trailing newline, which the parser must drop: the tests expect the secret
        // to read s3cret.
        Write(u"secret"_s, "s3cret\n");
        // A CRLF ending, which is stripped the same way for the database password.
        Write(u"dbpass"_s, "pg-pass\r\n");
        // Can be read but holds nothing, which the secretFile check refuses as empty.
        Write(u"empty"_s, "");
        Write(u"public"_s, "s3cret\n");
        // Same contents as secret but readable by others, so it can fail only on its permissions.
        QFile(dir.filePath(u"public"_s))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Owner read and write only, the mode the secret checks accept; the open above has already
        // created the file.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool Parse(const QByteArray& json, CLobbyConfig& c, QString& error) {
        // dir.path() is the base that relative names resolve against, so secretFile "secret" and
        // path "lobby.db" land in the temporary folder.
        return ParseConfigJson(json, dir.path(), c, error);
    }
};

// The two keys the JSON needs when no secret comes from the command line.
constexpr const char* kMinimal = R"({"secretFile":"secret","database":{"path":"lobby.db"}})";

TEST(LobbyConfig, MinimalFileAndItsDefaults) {
    ConfigFiles files;
    CLobbyConfig c;
    QString error;
    ASSERT_TRUE(files.Parse(kMinimal, c, error)) << error.toStdString();
    EXPECT_EQ(c.secret, "s3cret");
    EXPECT_EQ(c.store.driver, u"sqlite"_s);
    EXPECT_EQ(c.store.path, files.dir.filePath(u"lobby.db"_s)) << "relative to the config file";
    // Without rooms, address or certificate keys the defaults apply: DefaultRooms, loopback only
    // and no certificate.
    EXPECT_EQ(c.rooms, DefaultRooms());
    EXPECT_EQ(c.address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(c.certificateFile.isEmpty());
}

TEST(LobbyConfig, EveryKeyIsChecked) {
    struct Case {
        const char* json;
        const char* error; // empty: accepted
    };
    // A case passes when the parse succeeds exactly for an empty fragment and, on failure, the
    // error text contains the fragment, which names the key or the reason.
    const Case cases[] = {
        {R"({"secretFile":"secret","database":{"path":"x"},"port":0,"address":"0.0.0.0",
             "grantMs":60000,"answerMs":5000,"chatLines":3,"chatWindowMs":5000,
             "botProgram":"/usr/bin/billiards-bot","certificate":"c.pem","key":"k.pem",
             "rooms":[{"id":3,"name":"贵宾球房","tables":12}]})",
         ""},
        {R"({"secretFile":"secret","database":{"driver":"postgres","host":"db","port":5433,
             "name":"lobby","user":"lobby","passwordFile":"dbpass"}})",
         ""},
        {"[]", "not a JSON object"},
        {R"({"database":{"path":"x"}})", "secretFile"},
        {R"({"secretFile":"empty","database":{"path":"x"}})", "empty"},
        {R"({"secretFile":"missing","database":{"path":"x"}})", "cannot read"},
        {R"({"secretFile":"public","database":{"path":"x"}})", "readable by others"},
        {R"({"secretFile":"secret"})", "database"},
        {R"({"secretFile":"secret","database":{"path":"x"},"prot":7300})", "unknown key \"prot\""},
        {R"({"secretFile":"secret","database":{"path":"x"},"port":70000})", "port"},
        {R"({"secretFile":"secret","database":{"path":"x"},"port":"7300"})", "port"},
        {R"({"secretFile":"secret","database":{"path":"x"},"port":1.5})", "port"},
        {R"({"secretFile":"secret","database":{"path":"x"},"address":"nowhere"})", "address"},
        {R"({"secretFile":"secret","database":{"path":"x"},"certificate":"c.pem"})", "go together"},
        {R"({"secretFile":"secret","database":{"driver":"mysql","path":"x"}})", "driver"},
        {R"({"secretFile":"secret","database":{"path":"x","user":"u"}})", "unknown key \"user\""},
        {R"({"secretFile":"secret","database":{"driver":"postgres","host":"db"}})", "name"},
        {R"({"secretFile":"secret","database":{"driver":"postgres","host":"db","name":"l",
             "user":"u","passwordFile":"missing"}})",
         "cannot read"},
        {R"({"secretFile":"secret","database":{"path":"x"},"rooms":[]})", "rooms"},
        {R"({"secretFile":"secret","database":{"path":"x"},"rooms":[{"id":1,"name":"a"}]})",
         "tables"},
        {R"({"secretFile":"secret","database":{"path":"x"},"rooms":[{"id":1,"name":"a","tables":501}]})",
         "tables"},
        {R"({"secretFile":"secret","database":{"path":"x"},"rooms":[{"id":100,"name":"a","tables":1}]})",
         "id"},
        {R"({"secretFile":"secret","database":{"path":"x"},
             "rooms":[{"id":1,"name":"a","tables":1},{"id":1,"name":"b","tables":1}]})",
         "twice"},
        {R"({"secretFile":"secret","database":{"path":"x"},"rooms":[{"id":1,"name":"a\u0001","tables":1}]})",
         "name"},
        {R"({"secretFile":"secret","database":{"path":"x"},"grantMs":10})", "grantMs"},
        {R"({"secretFile":"secret","database":{"path":"x"},"chatLines":0})", "chatLines"},
    };
    for (const Case& k : cases) {
        // A fresh folder per case, since every case reads the same file names.
        ConfigFiles files;
        CLobbyConfig c;
        QString error;
        const bool ok = files.Parse(k.json, c, error);
        EXPECT_EQ(ok, *k.error == 0) << k.json << "\n" << error.toStdString();
        if (*k.error) {
            EXPECT_TRUE(error.contains(QLatin1String(k.error))) << k.json << "\n"
                                                                << error.toStdString();
        }
    }
}

TEST(LobbyConfig, PostgresPasswordAndRooms) {
    ConfigFiles files;
    CLobbyConfig c;
    QString error;
    ASSERT_TRUE(files.Parse(R"({"secretFile":"secret","database":{"driver":"postgres",
        "host":"db","name":"lobby","user":"lobby","passwordFile":"dbpass"},
        "rooms":[{"id":3,"name":"贵宾球房","tables":12}]})",
                            c, error))
        << error.toStdString();
    EXPECT_EQ(c.store.password, u"pg-pass"_s);
    // No port was given for postgres, so 5432 applies by default; the accepted case above set 5433
    // explicitly.
    EXPECT_EQ(c.store.port, 5432);
    ASSERT_EQ(c.rooms.size(), 1u);
    // The room name comes through as the same Unicode text, and tables keeps its value of 12.
    EXPECT_EQ(c.rooms[0], (CRoomConfig{3, u"贵宾球房"_s, 12}));
}

TEST(LobbyConfig, CommandLine) {
    CLobbyConfig c;
    QString error;
    bool help = false;
    // Without a readable config file nothing parses: no arguments, --config missing its value,
    // another option alone, or a path that does not exist.
    EXPECT_FALSE(ParseCommandLine({}, c, error, help));
    EXPECT_FALSE(ParseCommandLine({u"--config"_s}, c, error, help));
    EXPECT_FALSE(ParseCommandLine({u"--port"_s, u"1"_s}, c, error, help));
    EXPECT_FALSE(ParseCommandLine({u"--config"_s, u"/nonexistent/lobby.json"_s}, c, error, help));
    // --help succeeds without a config and reports itself through help.
    ASSERT_TRUE(ParseCommandLine({u"--help"_s}, c, error, help));
    EXPECT_TRUE(help);
    ConfigFiles files;
    files.Write(u"lobby.json"_s, kMinimal);
    ASSERT_TRUE(
        ParseCommandLine({u"--config"_s, files.dir.filePath(u"lobby.json"_s)}, c, error, help))
        << error.toStdString();
    EXPECT_FALSE(help);
    EXPECT_EQ(c.secret, "s3cret");

    // A service manager hands the secret over as a file of its own: the
    // config then need not name one, and one it names is not read.
    files.Write(u"credential"_s, "from-the-manager\n");
    // Tried once without secretFile and once with kMinimal's, whose file holds s3cret; the
    // --secret-file contents win in both cases.
    for (const char* json : {R"({"database":{"path":"lobby.db"}})", kMinimal}) {
        files.Write(u"lobby.json"_s, json);
        CLobbyConfig managed;
        ASSERT_TRUE(ParseCommandLine({u"--config"_s, files.dir.filePath(u"lobby.json"_s),
                                      u"--secret-file"_s, files.dir.filePath(u"credential"_s)},
                                     managed, error, help))
            << json << "\n"
            << error.toStdString();
        EXPECT_EQ(managed.secret, "from-the-manager");
    }
    // The handed-over file is checked like any secret, so the one readable by others is refused.
    EXPECT_FALSE(ParseCommandLine({u"--config"_s, files.dir.filePath(u"lobby.json"_s),
                                   u"--secret-file"_s, files.dir.filePath(u"public"_s)},
                                  c, error, help));
    // --secret-file with no path after it is refused.
    EXPECT_FALSE(ParseCommandLine(
        {u"--config"_s, files.dir.filePath(u"lobby.json"_s), u"--secret-file"_s}, c, error, help));
}

} // namespace
} // namespace lobby
