#pragma once
// The proxy closes its connections the way a careful server does, so that
// the last message always arrives: what is queued is handed over first, then only the sending half
// is shut (the peer reads everything, then the end of the stream), and whatever the peer still
// sends is read and dropped until it closes too or a short time has passed. Only then is the socket
// closed. Closing a socket with unread data, or receiving data on a closed one, makes the system
// answer with a reset, and a peer whose network stack drops unread data on a reset would lose the
// last message.

#include <QTcpSocket>
#include <memory>

namespace faults {

// Takes the socket over; it is gone once closed. Runs on the event loop.
void CloseGracefully(std::unique_ptr<QTcpSocket> socket, int timeoutMs);

} // namespace faults
