#pragma once
// The table server's listening socket. Its connections are unbuffered: a
// buffered socket keeps a read block (16 KB) for its whole life once it has
// used it, much of what an idle table costs the server. Unbuffered, reads
// come straight from the system; CClientLink reads such a socket to the end
// of the stream itself (and writes past the socket's queue while it is
// empty, for the queue's block of 32 KB).

#include <QTcpServer>

namespace server {

class CLinkListener final : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace server
