#pragma once
// Where a session's frames go: a WebSocket in the service, a recorder in
// the tests and the fuzz target.

#include <QByteArray>
#include <QString>

namespace lobby {

class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    virtual void SendFrame(const QByteArray& text) = 0;
    // Closes the connection once what was sent is on its way.
    virtual void CloseLink() = 0;
    // Where the connection comes from, for the logs and the sign-in limits.
    virtual QString PeerAddress() const = 0;
};

} // namespace lobby
