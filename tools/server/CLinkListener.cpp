#include "tools/server/CLinkListener.h"

#include <QTcpSocket>
#include <memory>

namespace server {

void CLinkListener::incomingConnection(qintptr descriptor) {
    auto socket = std::make_unique<QTcpSocket>(this);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite | QIODevice::Unbuffered))
        return;
    // The pending list holds it until the server takes it (parent: this).
    addPendingConnection(socket.release());
}

} // namespace server
