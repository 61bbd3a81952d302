// What a command line starts, and the service file a registration writes.

#include "billiards/app/CommandLine.h"
#include "billiards/app/ServiceRegistration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using billiards::StartMode;

// Turns each mode into a name so that EXPECT_STREQ prints a readable mismatch. "?" appears only
// for a value outside the enum.
const char* name(StartMode m) {
    switch (m) {
    case StartMode::Unregister:
        return "Unregister";
    case StartMode::Register:
        return "Register";
    case StartMode::Serve:
        return "Serve";
    case StartMode::PlainLaunch:
        return "PlainLaunch";
    case StartMode::Help:
        return "Help";
    }
    return "?";
}

// As the cases require, -RegServer and -UnregServer count only as the last argument, whichever of
// '-' or '/' leads and in any case. -Embedding and -Automation choose Serve from any position,
// unless a final register switch overrides them. --help, -h, /? and -? choose Help from anywhere,
// but -help does not.
TEST(CommandLine, WhatAStartIsFor) {
    const struct {
        QStringList args;
        StartMode mode;
    } cases[] = {
        {{}, StartMode::PlainLaunch},
        {{QStringLiteral("-RegServer")}, StartMode::Register},
        {{QStringLiteral("/regserver")}, StartMode::Register},
        {{QStringLiteral("-rEgSeRvEr")}, StartMode::Register},
        {{QStringLiteral("-UnregServer")}, StartMode::Unregister},
        {{QStringLiteral("/UNREGSERVER")}, StartMode::Unregister},
        // Only as the last thing on the line.
        {{QStringLiteral("-RegServer"), QStringLiteral("-x")}, StartMode::PlainLaunch},
        {{QStringLiteral("-RegServer/")}, StartMode::PlainLaunch},
        {{QStringLiteral("-RegServer ")}, StartMode::PlainLaunch},
        {{QStringLiteral("-x"), QStringLiteral("-RegServer")}, StartMode::Register},
        {{QStringLiteral("-x"), QStringLiteral("/UnregServer")}, StartMode::Unregister},
        {{QStringLiteral("--RegServer")}, StartMode::Register}, // the search goes on at '-'
        {{QStringLiteral("RegServer")}, StartMode::PlainLaunch},
        {{QStringLiteral("-Reg")}, StartMode::PlainLaunch},
        {{QStringLiteral("-")}, StartMode::PlainLaunch},
        {{QStringLiteral("/")}, StartMode::PlainLaunch},
        // The hall's starts.
        {{QStringLiteral("-Embedding")}, StartMode::Serve},
        {{QStringLiteral("/embedding")}, StartMode::Serve},
        {{QStringLiteral("-Automation")}, StartMode::Serve},
        {{QStringLiteral("-x"), QStringLiteral("/AUTOMATION")}, StartMode::Serve},
        {{QStringLiteral("-Embedding"), QStringLiteral("-RegServer")}, StartMode::Register},
        {{QStringLiteral("-Embeddingx")}, StartMode::PlainLaunch},
        {{QStringLiteral("Embedding")}, StartMode::PlainLaunch},
        {{QStringLiteral("-Embedding"), QStringLiteral("-RegServer"), QStringLiteral("-y")},
         StartMode::Serve},
        // Asking what the switches do changes nothing, wherever it stands.
        {{QStringLiteral("--help")}, StartMode::Help},
        {{QStringLiteral("-h")}, StartMode::Help},
        {{QStringLiteral("/?")}, StartMode::Help},
        {{QStringLiteral("--help"), QStringLiteral("-RegServer")}, StartMode::Help},
        {{QStringLiteral("-Embedding"), QStringLiteral("-?")}, StartMode::Help},
        {{QStringLiteral("-help")}, StartMode::PlainLaunch},
    };
    // Joining the arguments into the message names the failing case, since two mode names alone do
    // not show which line failed.
    for (const auto& c : cases)
        EXPECT_STREQ(name(billiards::parseStartMode(c.args)), name(c.mode))
            << c.args.join(QLatin1Char('|')).toStdString();
}

// A plain path is written as it stands. A path with spaces or quotes is wrapped in single quotes,
// and each ' inside it becomes '\'', so it's turns into it'\''s.
TEST(ServiceRegistration, ServiceFileStartsTheProgramForTheHall) {
    EXPECT_EQ(billiards::serviceFileText(QStringLiteral("/opt/billiards/bin/Billiards")),
              QStringLiteral("[D-BUS Service]\nName=Billiards.StartGame\n"
                             "Exec=/opt/billiards/bin/Billiards -Embedding\n"));
    // The bus splits Exec like a shell does.
    EXPECT_EQ(billiards::serviceFileText(QStringLiteral("/home/a b/it's/Billiards")),
              QStringLiteral("[D-BUS Service]\nName=Billiards.StartGame\n"
                             "Exec='/home/a b/it'\\''s/Billiards' -Embedding\n"));
}

TEST(ServiceRegistration, LivesInTheUsersDataFolder) {
    // EXPECT is used throughout rather than ASSERT, so the restore at the end always runs and
    // later tests see the environment they started with.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    EXPECT_EQ(billiards::serviceFilePath(),
              data.path() + QStringLiteral("/dbus-1/services/Billiards.StartGame.service"));
    // Removing a service file that does not exist counts as success.
    EXPECT_TRUE(billiards::unregisterService()); // nothing there yet
    EXPECT_TRUE(billiards::registerService(QStringLiteral("/bin/Billiards")));
    EXPECT_TRUE(QFile::exists(billiards::serviceFilePath()));
    EXPECT_TRUE(billiards::registerService(QStringLiteral("/bin/Billiards"))); // again: replaced
    EXPECT_TRUE(billiards::unregisterService());
    EXPECT_FALSE(QFile::exists(billiards::serviceFilePath()));

    // Under the XDG base directory rules, an empty value falls back to ~/.local/share.
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(billiards::serviceDirectory(),
              QDir::homePath() + QStringLiteral("/.local/share/dbus-1/services"));
    qputenv("XDG_DATA_HOME", "relative/path"); // not absolute: ignored
    EXPECT_EQ(billiards::serviceDirectory(),
              QDir::homePath() + QStringLiteral("/.local/share/dbus-1/services"));
    // A null QByteArray means the variable was unset, which is not the same as set but empty;
    // qputenv would leave it set.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

} // namespace
