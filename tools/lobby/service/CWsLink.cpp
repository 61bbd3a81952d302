#include "tools/lobby/service/CWsLink.h"

#include "game/lobbyproto/Limits.h"

namespace lobby {

namespace {
// Frames up to this size are read and refused with an answer (the message
// limit is checked on the text); beyond it the connection closes at once, so
// nobody makes the lobby hold a huge frame.
constexpr qint64 kReadLimit = 4 * static_cast<qint64>(lobbyproto::kMaxMessageBytes);
} // namespace

CWsLink::CWsLink(QWebSocket* socket, std::function<void(CWsLink&)> gone)
    : m_socket(socket), m_gone(std::move(gone)) {
    socket->setParent(this);
    socket->setMaxAllowedIncomingFrameSize(kReadLimit);
    socket->setMaxAllowedIncomingMessageSize(kReadLimit);
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (m_session)
            m_session->ReceiveText(text.toUtf8());
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) {
        if (m_session)
            m_session->ReceiveBinary();
    });
    connect(socket, &QWebSocket::disconnected, this, [this] {
        if (m_ended)
            return;
        m_ended = true;
        if (m_session)
            m_session->Closed();
        m_gone(*this);
    });
}

CWsLink::~CWsLink() {
    // The session goes first: it may still tell the hub it is gone.
    m_session.reset();
}

void CWsLink::Attach(std::unique_ptr<CSession> session) {
    m_session = std::move(session);
}

void CWsLink::SendFrame(const QByteArray& text) {
    if (m_socket)
        m_socket->sendTextMessage(QString::fromUtf8(text));
}

void CWsLink::CloseLink() {
    if (m_socket)
        m_socket->close();
}

QString CWsLink::PeerAddress() const {
    return m_socket ? m_socket->peerAddress().toString() : QString();
}

} // namespace lobby
