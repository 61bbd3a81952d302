/*
 * Carries one client connection. Bytes from the socket go through the frame decoder, and Accept
 * checks each complete frame (login first, rising sequence numbers, trailer digest) before it goes
 * to the owner. Sends go through the keyed frame sender to the socket. Close is the only way a
 * link ends: it stops the timers, hands the socket to a graceful close and tells the owner once.
 * The destructor gives a graceful close to a socket that Close never took.
 */
#include "tools/server/CClientLink.h"

#include "game/protocol/TableMessages.h"

namespace server {

namespace {
// How long a closing connection may take to hand over what is queued and
// to hear the peer close.
constexpr int kCloseMs = 3000;
} // namespace

int CClientLink::LingeringSockets() {
    return CLinkSocket::Closing();
}

CClientLink::CClientLink(std::unique_ptr<CLinkSocket> socket, ILinkOwner& owner, uint64_t id,
                         int watchdogMs)
    : m_socket(std::move(socket)), m_owner(owner), m_nId(id), m_nWatchdogMs(watchdogMs) {
    m_sPeer = m_socket->Peer();
    m_socket->SetReceiver(this);
    m_nLastHeardMs = platform::CWindowTimers::NowMs();
    m_timers.SetTimer(kWatchdogTimer, m_nWatchdogMs);
}

CClientLink::~CClientLink() {
    m_timers.KillAll();
    if (m_socket)
        CLinkSocket::CloseGracefully(std::move(m_socket), kCloseMs);
}

void CClientLink::Write(const std::vector<uint8_t>& bytes) {
    if (m_bClosed)
        return;
    QString why;
    // Send errors are not returned to the caller. They close the link instead, and later writes do
    // nothing.
    switch (m_socket->Send(bytes, why)) {
    case CLinkSocket::Sent::Done:
        return;
    case CLinkSocket::Sent::Overflow:
        Close(QStringLiteral("not reading what it is sent"));
        return;
    case CLinkSocket::Sent::Failed:
        Close(why);
        return;
    }
}

void CClientLink::SendBody(uint16_t type, std::span<const uint8_t> body) {
    Write(m_sender.Next(type, body, protocol::TrailerKind::Keyed));
}

void CClientLink::SendConnectionKey(uint32_t key, uint32_t clientCounter) {
    protocol::CConnection_Key_Server m;
    m.m_nKey = key;
    m.m_nSendCounter = clientCounter;
    m.m_nLastSeq = m_sender.Counter();
    // The key is set on the sender before any keyed message goes out, so every SendBody after this
    // is signed with it.
    m_sender.SetKey(key);
    const std::vector<uint8_t> body = m.Build();
    // This frame is built directly with sequence 0 instead of through the sender's Next.
    Write(protocol::BuildFrame(protocol::msg::Connection_Key_Server, 0, body,
                               protocol::TrailerKind::Keyed, key));
    m_bKeyed = true;
    // The client's next numbered frame must carry a sequence number above the counter it reported.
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
    // The flag is set before the owner is told, so a Close or Write made from inside OnLinkClosed
    // returns at once. Moving the socket out leaves nothing for the destructor to close.
    m_bClosed = true;
    m_timers.KillAll();
    CLinkSocket::CloseGracefully(std::move(m_socket), kCloseMs);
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

void CClientLink::OnSocketBytes(std::span<const uint8_t> bytes) {
    if (!m_bClosed)
        Consume(bytes);
}

void CClientLink::OnSocketEnded(const QString& reason) {
    Close(reason);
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
        // Any complete frame counts as hearing from the client, even one that Accept then rejects.
        m_nLastHeardMs = platform::CWindowTimers::NowMs();
        QString why;
        if (!Accept(frame, why)) {
            Close(why);
            return;
        }
        ++m_nFrames;
        m_owner.OnLinkFrame(*this, frame);
        // The owner may have closed the link while handling the frame, so the remaining decoded
        // frames are dropped.
        if (m_bClosed)
            return;
    }
}

} // namespace server
