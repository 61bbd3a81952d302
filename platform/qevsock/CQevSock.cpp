/*
 * Runs one QTcpSocket at a time behind the IQevSock interface. Connect builds a socket with the
 * stored proxy, wires its signals to this object and starts the timeout timer. Incoming bytes are
 * appended to a CReceiveQueue and handed to every advised sink in the sizes set by ReceiveBytes,
 * either at once from readyRead or through a queued call. Connection results reach sinks through
 * FireConnect, with 1 for success and 0 for failure or timeout. Sink callbacks may unadvise, close
 * or even destroy this object, so both dispatch loops copy the sink list and check a QPointer
 * after each call.
 */
#include "platform/qevsock/CQevSock.h"

#include <QMetaObject>
#include <algorithm>

namespace platform {

void CQevSock::SocketDeleter::operator()(QTcpSocket* s) const {
    // The socket may be dropped from inside one of its own signals (a
    // receiver closing the connection in OnReceive): let the loop delete it.
    s->disconnect();
    s->abort();
    s->deleteLater();
}

CQevSock::CQevSock(QObject* parent) : QObject(parent) {}

CQevSock::~CQevSock() = default;

bool CQevSock::IsConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void CQevSock::DropSocket() {
    m_socket.reset();
    m_bConnecting = false;
    m_timers.KillTimer(kTimeoutTimer);
}

void CQevSock::Close() {
    DropSocket();
    // Clearing the queue also drops the pending request, so after Close or Connect the receiver
    // must ask for bytes again.
    m_queue.Clear();
}

bool CQevSock::Connect(const std::string& address, long port) {
    Close();
    // The port is checked only after Close, so a bad port still ends the previous connection.
    if (port <= 0 || port > 65535)
        return false;
    m_socket.reset(new QTcpSocket);
    // The proxy is read only here; changing it later affects the next Connect.
    m_socket->setProxy(m_proxy);
    QTcpSocket* s = m_socket.get();
    connect(s, &QTcpSocket::connected, this, &CQevSock::OnConnected);
    connect(s, &QTcpSocket::errorOccurred, this, &CQevSock::OnError);
    connect(s, &QTcpSocket::readyRead, this, &CQevSock::OnReadyRead);
    m_bConnecting = true;
    // The timer runs from before connectToHost, so with a timeout set, a connect that never
    // completes ends in OnTimer with OnConnect(0).
    ArmTimeout();
    s->connectToHost(QString::fromStdString(address), quint16(port));
    return true;
}

short CQevSock::SendData(const uint8_t* data, long count, short) {
    if (!IsConnected() || !data || count <= 0)
        return 0;
    const qint64 written = m_socket->write(reinterpret_cast<const char*>(data), count);
    // The third argument is ignored. The count queued by write is reported, capped at 32767 to fit
    // a short, e.g. 40000 written reports 32767.
    return written < 0 ? 0 : short(std::min<qint64>(written, 0x7FFF));
}

void CQevSock::SetProxy(short kind, const std::string& address, long port) {
    SetProxyWithAuth(kind, address, port, {}, {});
}

void CQevSock::SetProxyWithAuth(short kind, const std::string& address, long port,
                                const std::string& user, const std::string& password) {
    using namespace qevsock;
    const auto host = QString::fromStdString(address);
    // Out-of-range ports are clamped rather than refused: 70000 becomes 65535 and -1 becomes 0.
    const auto p = quint16(std::clamp<long>(port, 0, 65535));
    const bool withUser = !user.empty();
    switch (kind) {
    case ProxyHttpConnect:
        m_proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, p);
        break;
    case ProxySocks5:
        m_proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, host, p);
        break;
    case ProxySocks5Auth:
        m_proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, host, p, QString::fromStdString(user),
                                QString::fromStdString(password));
        break;
    case ProxyHttpConnectAuth:
        // Without a user name, the authenticated HTTP kind falls back to a plain HTTP proxy, while
        // the SOCKS5 auth kind passes an empty user as given.
        m_proxy =
            withUser ? QNetworkProxy(QNetworkProxy::HttpProxy, host, p,
                                     QString::fromStdString(user), QString::fromStdString(password))
                     : QNetworkProxy(QNetworkProxy::HttpProxy, host, p);
        break;
    default:
        // An unknown kind connects directly rather than through a guess.
        m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        break;
    }
}

bool CQevSock::ReceiveBytes(long count) {
    // A new request replaces any earlier one; 0 or less only holds delivery back, and the call
    // always reports success.
    m_queue.Request(count);
    ScheduleDelivery();
    return true;
}

void CQevSock::SetTimeoutValue(long ms) {
    // Negative values count as 0, which switches the timer off.
    m_nTimeoutMs = std::max(0L, ms);
    ArmTimeout();
}

void CQevSock::Advise(IQevSockEvents* sink) {
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void CQevSock::Unadvise(IQevSockEvents* sink) {
    std::erase(m_sinks, sink);
}

// Called on connect, on connection and on each non-empty read; values beyond int range are capped
// for the timer.
void CQevSock::ArmTimeout() {
    if (m_nTimeoutMs > 0 && m_socket)
        m_timers.SetTimer(kTimeoutTimer, int(std::min<long>(m_nTimeoutMs, 0x7FFFFFFF)));
    else
        m_timers.KillTimer(kTimeoutTimer);
}

void CQevSock::OnTimer(int id) {
    if (id != kTimeoutTimer)
        return;
    const bool wasConnecting = m_bConnecting;
    DropSocket();
    // An established connection that times out is dropped without any event; only a pending
    // connect is reported as failed.
    if (wasConnecting)
        FireConnect(0);
}

void CQevSock::FireConnect(short result) {
    QPointer<CQevSock> self(this);
    const auto sinks = m_sinks; // a sink may unadvise itself
    for (auto* sink : sinks) {
        sink->OnConnect(result);
        // A sink may destroy this object; the loop then stops before touching any member.
        if (!self)
            return;
    }
}

void CQevSock::OnConnected() {
    m_bConnecting = false;
    // Rearming turns the connect timeout into the same span of read silence.
    ArmTimeout();
    FireConnect(1);
}

void CQevSock::OnError() {
    if (!m_bConnecting)
        return; // a dropped connection is noticed by the receiver's own watchdog
    DropSocket();
    FireConnect(0);
}

void CQevSock::OnReadyRead() {
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    ArmTimeout();
    m_queue.Append(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    // Delivery runs right here inside readyRead, not through the queued path.
    Deliver();
}

void CQevSock::ScheduleDelivery() {
    // A request made while a delivery runs is served by that delivery's loop;
    // any other goes through the event loop, so the caller never sees
    // OnReceive from inside its own ReceiveBytes call.
    if (m_bDelivering || m_bDeliveryPosted || !m_queue.Ready())
        return;
    m_bDeliveryPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is bound to this object, so Qt drops it if the object is destroyed first;
            // clearing the flag lets later requests post again.
            m_bDeliveryPosted = false;
            Deliver();
        },
        Qt::QueuedConnection);
}

void CQevSock::Deliver() {
    if (m_bDelivering)
        return;
    QPointer<CQevSock> self(this);
    m_bDelivering = true;
    // Each Take clears the request, so the loop goes on only if a sink asks again from OnReceive,
    // e.g. a 4-byte header request followed by a request for the body it announces; Close from a
    // sink empties the queue and ends the loop.
    while (m_queue.Ready()) {
        const std::vector<uint8_t> bytes = m_queue.Take();
        const auto sinks = m_sinks;
        for (auto* sink : sinks) {
            sink->OnReceive(bytes.data(), long(bytes.size()));
            // After destruction this return skips resetting m_bDelivering, which no longer exists.
            if (!self)
                return;
        }
    }
    m_bDelivering = false;
}

} // namespace platform
