// The table trace as timing scripts read it: the desk's paint line is written
// once the desk has drawn its frame, not when the paint begins, and the
// desk still paints once per paint event.

#include "billiards/tablewnd/CTableTrace.h"

#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

// A desk whose drawing leaves a line of its own in the trace.
class CDrawingDesk final : public QWidget {
public:
    explicit CDrawingDesk(CTableTrace& trace) : m_Trace(trace) {}
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++m_nPaints;
        m_Trace.Line(QStringLiteral("drawn"));
    }

private:
    CTableTrace& m_Trace;
};

// The trace's lines without their times, leaving out where the desk sits.
QStringList stepsIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString step = QString::fromUtf8(line).section(QLatin1Char(' '), 1);
        if (!step.isEmpty() && !step.startsWith(QLatin1String("desk ")) &&
            !step.startsWith(QLatin1String("trace ")))
            steps << step;
    }
    return steps;
}

TEST(TableTrace, TheDeskPaintLineFollowsItsDrawingAndEachPaintRunsOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    qputenv(CTableTrace::kVariable, QFile::encodeName(path));
    CTableTrace trace;
    qunsetenv(CTableTrace::kVariable);
    ASSERT_TRUE(trace.IsOn());

    CDrawingDesk desk(trace);
    desk.resize(40, 30);
    trace.WatchDesk(&desk);
    desk.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return desk.m_nPaints >= 1; }));
    desk.repaint();

    const QStringList steps = stepsIn(path);
    ASSERT_EQ(steps.size(), 2 * desk.m_nPaints) << steps.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < steps.size(); i += 2) {
        EXPECT_EQ(steps[i], QStringLiteral("drawn"));
        EXPECT_EQ(steps[i + 1], QStringLiteral("paint"));
    }
}

} // namespace
} // namespace billiards::tablewnd
