#pragma once
// The table server's listening socket. Each accepted connection is handed
// over as a bare descriptor (CLinkSocket adopts it): a Qt socket per
// connection would put every descriptor into every poll of the event loop
// and cost each idle table its socket's private objects.

#include <QTcpServer>
#include <functional>

namespace server {

class CLinkListener final : public QTcpServer {
public:
    // Takes over the descriptor of each accepted connection.
    void SetOnConnection(std::function<void(int fd)> handler) {
        m_onConnection = std::move(handler);
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::function<void(int fd)> m_onConnection;
};

} // namespace server
