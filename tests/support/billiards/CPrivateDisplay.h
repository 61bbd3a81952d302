#pragma once
// An X display of the test's own: an Xvfb on a free display number, named in
// this process's DISPLAY while the object lives, so that every program the
// test starts shows its windows there. Programs that only play on autopilot
// or are driven with xdotool then never lie over, nor take the pointer or
// the keyboard from, a test on the shared display, and need not wait their
// turn for it. The old DISPLAY comes back and the server ends with the object.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace test_support {

class CPrivateDisplay {
public:
    // Whether Xvfb can be started at all (without it the test is skipped,
    // as it was without a display).
    static bool Installed();

    CPrivateDisplay();
    ~CPrivateDisplay();
    CPrivateDisplay(const CPrivateDisplay&) = delete;
    CPrivateDisplay& operator=(const CPrivateDisplay&) = delete;

    // The server answered with its display number; DISPLAY names it.
    bool IsRunning() const { return !m_sName.isEmpty(); }
    // ":N", empty when the server did not start.
    const QString& Name() const { return m_sName; }
    // Why it did not start (the server's own words), for a failure message.
    QString Failure() const { return m_sFailure; }

private:
    QProcess m_Server;
    QString m_sName;
    QString m_sFailure;
    QByteArray m_OldDisplay;
    bool m_bHadDisplay = false;
};

} // namespace test_support
