#pragma once
// One WebSocket connection and the session it carries: frames in, frames
// out, and the session told once when the connection is gone.

#include "tools/lobby/service/CSession.h"
#include "tools/lobby/service/IFrameSink.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>
#include <functional>
#include <memory>

namespace lobby {

class CWsLink : public QObject, public IFrameSink {
public:
    // Takes `socket` over; `gone` is called once it has disconnected.
    CWsLink(QWebSocket* socket, std::function<void(CWsLink&)> gone);
    ~CWsLink() override;

    void Attach(std::unique_ptr<CSession> session);
    CSession* Session() const { return m_session.get(); }

    void SendFrame(const QByteArray& text) override;
    void CloseLink() override;
    QString PeerAddress() const override;

private:
    QPointer<QWebSocket> m_socket;
    std::unique_ptr<CSession> m_session;
    std::function<void(CWsLink&)> m_gone;
    bool m_ended = false;
};

} // namespace lobby
