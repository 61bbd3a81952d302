// desk-practice started where no window can be shown: --help still answers,
// a table start says in one line what is missing instead of aborting.

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The exit code stays at this default when the wait runs out, so a hung run and a crashed run look
// the same to the tests.
struct PracticeRun {
    int exitCode = -1; // -1: crashed or hung
    QString out;
    QString err;
};

// Removes the variables Qt reads to find a display or platform plugin, so the child inherits
// everything else from this process but has no way to open a window.
PracticeRun runWithoutDisplay(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DESK_PRACTICE), args);
    // A run still going after 20 seconds is killed and reported as a default PracticeRun, with no
    // output.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A run that ends by a crash reports -1 even if it set a code, and both streams are decoded in
    // the local 8-bit encoding.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(DeskPracticeStart, HelpNeedsNoDisplay) {
    for (const char* help : {"--help", "-h"}) {
        const PracticeRun r = runWithoutDisplay({QLatin1String(help)});
        EXPECT_EQ(r.exitCode, 0) << help << ": " << r.err.toStdString();
        for (const char* option : {"--res", "--seed", "--size", "--player", "--mute", "--guide"})
            EXPECT_TRUE(r.out.contains(QLatin1String(option))) << help << ": " << option;
    }
}

TEST(DeskPracticeStart, WithoutADisplayItSaysSoInOneLine) {
    const PracticeRun r = runWithoutDisplay({QStringLiteral("--mute")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("desk-practice: needs a display")))
        << r.err.toStdString();
    // Exactly one newline in all of stderr, together with the prefix check above, means the whole
    // message is one line.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
}

} // namespace
