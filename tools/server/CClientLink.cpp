#include "tools/server/CClientLink.h"

#include "game/protocol/TableMessages.h"
#include "tools/server/SocketCloser.h"

namespace server {

namespace {
// How long a closing connection may take to hand over what is queued and
// to hear the peer close.
constexpr int kCloseMs = 3000;
} // namespace

int CClientLink::LingeringSockets() {
    return SocketsClosing();
}

CClientLink::CClientLink(std::unique_ptr<QTcpSocket> socket, ILinkOwner& owner, uint64_t id,
                         int watchdogMs)
    : m_socket(std::move(socket)), m_owner(owner), m_nId(id), m_nWatchdogMs(watchdogMs) {
    m_sPeer = m_socket->peerAddress().toString() + QLatin1Char(':') +
              QString::number(m_socket->peerPort());
    m_socket->setReadBufferSize(kReadBuffer);
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { OnReadyRead(); });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected,
                     [this] { Close(QStringLiteral("peer closed")); });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError) {
                         Close(QStringLiteral("socket error: ") + m_socket->errorString());
                     });
    m_timers.SetTimer(kWatchdogTimer, m_nWatchdogMs);
}

CClientLink::~CClientLink() {
    m_timers.KillAll();
    if (m_socket)
        CloseGracefully(std::move(m_socket), kCloseMs);
}

void CClientLink::Write(const std::vector<uint8_t>& bytes) {
    if (m_bClosed)
        return;
    if (m_socket->bytesToWrite() + qint64(bytes.size()) > kMaxQueuedBytes) {
        Close(QStringLiteral("not reading what it is sent"));
        return;
    }
    m_socket->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void CClientLink::SendBody(uint16_t type, std::span<const uint8_t> body) {
    Write(m_sender.Next(type, body, protocol::TrailerKind::Keyed));
}

void CClientLink::SendConnectionKey(uint32_t key, uint32_t clientCounter) {
    protocol::CConnection_Key_Server m;
    m.m_nKey = key;
    m.m_nSendCounter = clientCounter;
    m.m_nLastSeq = m_sender.Counter();
    m_sender.SetKey(key);
    const std::vector<uint8_t> body = m.Build();
    Write(protocol::BuildFrame(protocol::msg::Connection_Key_Server, 0, body,
                               protocol::TrailerKind::Keyed, key));
    m_bKeyed = true;
    m_nLastClientSeq = clientCounter;
}

void CClientLink::LogIn(uint32_t personId, uint16_t desk) {
    m_bLoggedIn = true;
    m_nPersonId = personId;
    m_nDesk = desk;
}

void CClientLink::Close(const QString& reason) {
    if (m_bClosed)
        return;
    m_bClosed = true;
    m_timers.KillAll();
    CloseGracefully(std::move(m_socket), kCloseMs);
    m_owner.OnLinkClosed(*this, reason);
}

void CClientLink::OnTimer(int id) {
    if (id == kWatchdogTimer)
        Close(QStringLiteral("silent for %1 ms").arg(m_nWatchdogMs));
}

bool CClientLink::Accept(const protocol::CFrame& frame, QString& why) {
    // Before the key exists only the login may come, with its fixed trailer.
    if (!m_bKeyed) {
        if (frame.header.type != protocol::msg::Table_Login) {
            why = QStringLiteral("message %1 before the login").arg(frame.header.type);
            return false;
        }
    } else if (frame.header.seq != 0) {
        if (frame.header.seq <= m_nLastClientSeq) {
            why = QStringLiteral("old sequence number %1 (last %2)")
                      .arg(frame.header.seq)
                      .arg(m_nLastClientSeq);
            return false;
        }
        m_nLastClientSeq = frame.header.seq;
    }
    if (!protocol::ClientTrailerMatches(frame, m_sender.Key())) {
        why = QStringLiteral("bad digest on message %1").arg(frame.header.type);
        return false;
    }
    return true;
}

void CClientLink::OnReadyRead() {
    const QByteArray bytes = m_socket->readAll();
    m_decoder.Feed(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    protocol::CFrame frame;
    for (;;) {
        const auto status = m_decoder.Next(frame);
        if (status == protocol::CFrameDecoder::Status::NeedMore)
            return;
        if (status == protocol::CFrameDecoder::Status::BadLength) {
            Close(QStringLiteral("impossible message length"));
            return;
        }
        m_timers.SetTimer(kWatchdogTimer, m_nWatchdogMs);
        QString why;
        if (!Accept(frame, why)) {
            Close(why);
            return;
        }
        ++m_nFrames;
        m_owner.OnLinkFrame(*this, frame);
        if (m_bClosed)
            return;
    }
}

} // namespace server
