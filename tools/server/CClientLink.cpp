#include "tools/server/CClientLink.h"

#include "game/protocol/TableMessages.h"
#include "tools/server/SocketCloser.h"

#include <sys/socket.h>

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
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { OnReadyRead(); });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected,
                     [this] { Close(QStringLiteral("peer closed")); });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError) {
                         Close(QStringLiteral("socket error: ") + m_socket->errorString());
                     });
    m_nLastHeardMs = platform::CWindowTimers::NowMs();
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
    const qint64 queued = m_socket->bytesToWrite();
    if (queued + qint64(bytes.size()) > kMaxQueuedBytes) {
        Close(QStringLiteral("not reading what it is sent"));
        return;
    }
    // While nothing waits in the socket's queue the bytes go straight to the
    // system, in order: the queue's block (32 KB, kept for the connection's
    // life once made) is made only for a client that falls behind. What the
    // system does not take, and any error, goes through the queue.
    std::size_t sent = 0;
    if (queued == 0) {
        const ssize_t n = ::send(static_cast<int>(m_socket->socketDescriptor()), bytes.data(),
                                 bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent = static_cast<std::size_t>(n);
    }
    if (sent < bytes.size() && m_socket->write(reinterpret_cast<const char*>(bytes.data() + sent),
                                               qint64(bytes.size() - sent)) < 0)
        Close(QStringLiteral("socket error: ") + m_socket->errorString());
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
        Watch();
}

void CClientLink::Watch() {
    const int64_t silentMs = platform::CWindowTimers::NowMs() - m_nLastHeardMs;
    if (silentMs >= m_nWatchdogMs) {
        Close(QStringLiteral("silent for %1 ms").arg(m_nWatchdogMs));
        return;
    }
    // Something came meanwhile: the link is dropped once the watchdog's
    // time has passed since then, as if the timer had been restarted then.
    // The timer repeats, so one that already runs at that interval is left.
    const int remainingMs = int(m_nWatchdogMs - silentMs);
    if (m_timers.Interval(kWatchdogTimer) != remainingMs)
        m_timers.SetTimer(kWatchdogTimer, remainingMs);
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
    // An unbuffered socket (as the server makes them) hands over what the
    // system holds and tells of the end of the stream only here. At most
    // kReadBuffer bytes per wake-up: the rest comes at the next one, after
    // the other connections had their turn.
    char bytes[4096];
    for (qint64 total = 0; total < kReadBuffer && !m_bClosed;) {
        const qint64 n = m_socket->read(bytes, sizeof bytes);
        if (n < 0) {
            Close(m_socket->error() == QAbstractSocket::RemoteHostClosedError
                      ? QStringLiteral("peer closed")
                      : QStringLiteral("socket error: ") + m_socket->errorString());
            return;
        }
        if (n == 0)
            return;
        total += n;
        Consume(std::span(reinterpret_cast<const uint8_t*>(bytes), std::size_t(n)));
    }
}

void CClientLink::Consume(std::span<const uint8_t> bytes) {
    m_decoder.Feed(bytes);
    protocol::CFrame frame;
    for (;;) {
        const auto status = m_decoder.Next(frame);
        if (status == protocol::CFrameDecoder::Status::NeedMore)
            return;
        if (status == protocol::CFrameDecoder::Status::BadLength) {
            Close(QStringLiteral("impossible message length"));
            return;
        }
        m_nLastHeardMs = platform::CWindowTimers::NowMs();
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
