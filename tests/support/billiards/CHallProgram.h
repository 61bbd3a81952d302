#pragma once
// A Billiards as a player meets it: billiards-hall brings it up on a session
// bus of its own (from the service file the program registers), with data,
// settings and runtime folders of its own, showing its table window on the
// display the caller runs on. The program writes its table trace
// (BILLIARDS_TABLE_TRACE) into its data folder, and what it writes to its
// standard error goes into a file there with its bus's log. Everything it
// started ends with it.

#include "tests/support/billiards/CPrivateBus.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>

namespace test_support {

// The launcher of the accessibility bus a setup with accessibilityBus starts.
inline constexpr const char* kA11yBusLauncher = "/usr/libexec/at-spi-bus-launcher";

struct CHallProgramSetup {
    QString program;     // the Billiards executable
    QString hall;        // billiards-hall
    QString resourceDir; // the hall's --res
    QString server;      // HOST:PORT
    uint32_t me = 0;
    uint32_t other = 0;
    int seat = 0;
    int desk = 0;
    bool watch = false;
    bool autopilot = false; // the seat plays itself
    QString review;         // a record to show again instead of playing
    QStringList env;        // NAME=VALUE settings more for the program
    // The bus carries the accessibility bus's launcher, started before the
    // program, and the program always speaks to it: what a screen reader
    // on that bus reads.
    bool accessibilityBus = false;
    // Called with the bus's address once the bus (and the accessibility
    // bus) is up, before the hall starts the program.
    std::function<void(const QString&)> onBus;
    // The hall's arguments in place of those the fields above make (--res
    // is added): a hall in lobby mode takes its table from the lobby.
    QStringList hallArgs;
};

class CHallProgram {
public:
    explicit CHallProgram(const CHallProgramSetup& setup);
    ~CHallProgram();
    CHallProgram(const CHallProgram&) = delete;
    CHallProgram& operator=(const CHallProgram&) = delete;

    // The bus came up and the hall started.
    bool Started() const { return m_bStarted; }
    // The pid of the Billiards the bus started; 0 when none runs.
    qint64 ProgramPid();
    // The lines of the table trace so far.
    QStringList Trace() const;
    const QString& TracePath() const { return m_sTrace; }
    // What the program (and its bus) wrote to standard error so far.
    QString Output() const;
    // The address of the program's session bus; empty when none runs.
    QString BusAddress() const { return m_Bus ? m_Bus->Address() : QString(); }
    // The program's own data folder (XDG_DATA_HOME).
    QString DataPath() const { return m_Data.path(); }
    QProcess& Hall() { return m_Hall; }
    // Ends the program and the hall (terminated, killed when they linger).
    void Stop();

private:
    QTemporaryDir m_Data;
    QTemporaryDir m_Runtime;
    std::optional<CPrivateBus> m_Bus;
    QProcess m_Hall;
    QString m_sTrace;
    QString m_sOutput;
    bool m_bStarted = false;
    bool m_bA11yBus = false;
};

} // namespace test_support
