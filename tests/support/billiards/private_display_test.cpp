// A display of a test's own: a free number of its own even beside another,
// a screen as large as the shared test display's, and DISPLAY as it was once
// the display is gone.
#include "tests/support/billiards/CPrivateDisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

namespace test_support {
namespace {

// The size of the screen the X server at `display` reports, "W H".
QString ScreenSize(const QString& display) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return {};
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    probe.setProcessEnvironment(env);
    probe.start(xdotool, {QStringLiteral("getdisplaygeometry")});
    probe.waitForFinished(10000);
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
}

TEST(PrivateDisplay, TwoAtOnceEachOfItsOwnAndDisplayComesBack) {
    if (!CPrivateDisplay::Installed())
        GTEST_SKIP() << "needs Xvfb";
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("DISPLAY") ? std::optional(qgetenv("DISPLAY")) : std::nullopt;
    {
        const CPrivateDisplay first;
        ASSERT_TRUE(first.IsRunning()) << first.Failure().toStdString();
        EXPECT_EQ(qgetenv("DISPLAY"), first.Name().toLatin1());
        {
            const CPrivateDisplay second;
            ASSERT_TRUE(second.IsRunning()) << second.Failure().toStdString();
            EXPECT_NE(second.Name(), first.Name());
            EXPECT_EQ(qgetenv("DISPLAY"), second.Name().toLatin1());
            if (!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
                EXPECT_EQ(ScreenSize(first.Name()), QStringLiteral("1280 1024"));
                EXPECT_EQ(ScreenSize(second.Name()), QStringLiteral("1280 1024"));
            }
        }
        EXPECT_EQ(qgetenv("DISPLAY"), first.Name().toLatin1());
    }
    EXPECT_EQ(qEnvironmentVariableIsSet("DISPLAY"), before.has_value());
    if (before) {
        EXPECT_EQ(qgetenv("DISPLAY"), *before);
    }
}

} // namespace
} // namespace test_support
