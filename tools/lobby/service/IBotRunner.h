#pragma once
// Starts and stops the bot programs the lobby seats on request; the service
// runs real processes, the tests record what would have run.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lobby {

struct CBotStart {
    QByteArray grant; // the bot is known by the grant of its seat
    QString host;
    uint16_t port = 0;
    uint32_t id = 0;
    uint16_t desk = 0;
    int seat = 0;
    int level = 0;
};

class IBotRunner {
public:
    virtual ~IBotRunner() = default;
    // False when the program cannot be started.
    virtual bool Start(const CBotStart& bot) = 0;
    virtual void Stop(const QByteArray& grant) = 0;
};

} // namespace lobby
