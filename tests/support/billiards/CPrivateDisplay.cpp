/*
 * Starts an Xvfb that writes its own display number on standard output and reads that one line.
 * Once the line is a number, the display is named ":N" and this process's DISPLAY is set to it.
 * The old DISPLAY value is kept, along with whether there was one. Each failure leaves the name
 * empty with a reason in m_sFailure.
 */
#include "tests/support/billiards/CPrivateDisplay.h"

#include <QStandardPaths>
#include <QtGlobal>

namespace test_support {

namespace {

// As the shared test display is made (run.sh, ctest under xvfb-run).
constexpr int kStartMs = 10000;

} // namespace

bool CPrivateDisplay::Installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

CPrivateDisplay::CPrivateDisplay() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_sFailure = QStringLiteral("Xvfb is not installed (./run.sh setup)");
        return;
    }
    // -displayfd: the server picks a free number itself and writes it once
    // it takes connections, so two tests never race for one number.
    m_Server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("+extension"), QStringLiteral("GLX"), QStringLiteral("+render"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_Server.waitForStarted(kStartMs)) {
        m_sFailure = m_Server.errorString();
        return;
    }
    // Each wait lasts up to kStartMs; with no line by then, readLine gives nothing and the parse
    // below fails.
    while (!m_Server.canReadLine() && m_Server.waitForReadyRead(kStartMs)) {
    }
    bool ok = false;
    // A line "99\n" gives 99 and the name ":99"; an empty or non-numeric line fails the parse and
    // the server's error output becomes the failure.
    const int number = QString::fromLatin1(m_Server.readLine()).trimmed().toInt(&ok);
    if (!ok || number < 0) {
        m_sFailure = QString::fromLocal8Bit(m_Server.readAllStandardError());
        return;
    }
    m_sName = QStringLiteral(":%1").arg(number);
    // Whether DISPLAY was set is kept apart from its value, since unset and empty differ and the
    // destructor restores exactly one of them.
    m_bHadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    m_OldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", m_sName.toLatin1());
}

// DISPLAY was only changed when the server answered, so only then is it put back; the server gets
// 5 s after terminate before it is killed.
CPrivateDisplay::~CPrivateDisplay() {
    if (IsRunning()) {
        if (m_bHadDisplay)
            qputenv("DISPLAY", m_OldDisplay);
        else
            qunsetenv("DISPLAY");
    }
    if (m_Server.state() != QProcess::NotRunning) {
        m_Server.terminate();
        if (!m_Server.waitForFinished(5000)) {
            m_Server.kill();
            m_Server.waitForFinished(5000);
        }
    }
}

} // namespace test_support
