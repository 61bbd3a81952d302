/*
 * Accepts each client on a loopback port and pairs it, in a CLink, with a new connection to the
 * server. Each direction's stream is cut into whole frames by their header. A frame goes through
 * Message, where the one-off faults are chosen from proxy-wide message counters, and then through
 * Enqueue, which gives it a due time. A 1 ms timer on the link hands due bytes on through Deliver,
 * which applies the bandwidth limit and slicing. Every link shares the proxy's plan, counters,
 * one-off flags, injected tally and a single linear congruential random value; finished links are
 * dropped only when a new connection arrives.
 */
#include "tests/support/faults/CFaultProxy.h"

#include "game/protocol/Framing.h"
#include "game/protocol/MessageTable.h"
#include "game/protocol/TableMessages.h"
#include "tests/support/faults/SocketCloser.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <sys/socket.h>

namespace faults {

namespace {

// The delivery timer's period; Tick goes back to it after a black hole's single long wait.
constexpr int kTickMs = 1;
// When slicing, each direction writes at most 8 slices of 1 to 3 bytes per tick, which is at most
// 24 bytes per millisecond tick.
constexpr int kSlicesPerTick = 8;
// Passed to CloseGracefully for the other end once one end has closed and the queue toward the
// other end has drained.
constexpr int kCloseMs = 3000;

// One process-wide monotonic clock, started on first use; every due time, hold and refill is
// measured against it.
qint64 nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// One direction of one connection: the bytes that do not make a whole
// message yet, and the messages waiting to be handed on.
struct CPipe {
    // resetAfter marks the half message after which Deliver resets the whole link.
    struct Item {
        std::vector<uint8_t> bytes;
        qint64 due = 0;
        bool resetAfter = false;
    };
    std::vector<uint8_t> incoming;
    bool framed = true; // false once the stream made no sense: passed on as it is
    bool dead = false;  // the connection is being reset: nothing more is taken
    std::deque<Item> queue;
    // Bytes of the front item already written, so a sliced or rate-limited item resumes where it
    // stopped on the next tick.
    std::size_t sent = 0; // of the front item
    // Token bucket for bytesPerSecond: the bytes that may be written now, refilled by the time
    // since lastRefill.
    double tokens = 0;
    qint64 lastRefill = 0;
    // Due time of the last queued item, so a later item never gets an earlier one.
    qint64 lastDue = 0;
};

} // namespace

class CFaultProxy::CLink final : public QObject {
public:
    // Both sockets are wired before the server connection starts. Deliver skips a socket that is
    // not yet connected, so bytes reach the server only after it connects. The closing
    // OnRead(true) takes bytes the client sent before the link existed.
    CLink(CFaultProxy& proxy, std::unique_ptr<QTcpSocket> client)
        : m_proxy(proxy), m_client(std::move(client)), m_server(std::make_unique<QTcpSocket>()) {
        Watch(m_client.get(), true);
        Watch(m_server.get(), false);
        // LowDelayOption turns off Nagle's algorithm on both sides, so the small sliced writes
        // leave as separate segments.
        if (m_proxy.m_plan.slice) {
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        }
        m_server->connectToHost(QHostAddress::LocalHost, m_proxy.m_nServerPort);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        connect(m_server.get(), &QTcpSocket::connected, this, [this] { Wake(); });
        OnRead(true);
    }

    // A socket that goes with the link says it disconnected; nobody listens.
    ~CLink() override {
        for (QTcpSocket* s : {m_client.get(), m_server.get()})
            if (s)
                QObject::disconnect(s, nullptr, this, nullptr);
    }
    CLink(const CLink&) = delete;
    CLink& operator=(const CLink&) = delete;

    // A reset link, or one whose two sockets have both been released, is removed by Collect.
    bool Done() const { return m_bReset || (!m_client && !m_server); }

private:
    // `fromClient`: the socket on the client's side.
    void Watch(QTcpSocket* s, bool fromClient) {
        connect(s, &QTcpSocket::readyRead, this, [this, fromClient] { OnRead(fromClient); });
        connect(s, &QTcpSocket::disconnected, this, [this, fromClient] { OnEnded(fromClient); });
        connect(s, &QAbstractSocket::errorOccurred, this,
                [this, fromClient] { OnEnded(fromClient); });
    }

    // Appends what arrived and cuts off each complete frame: a header announcing length 100 needs
    // kHeaderSize+100 bytes, and with fewer the method returns to wait for more. A length the
    // protocol rejects turns framing off for good. On a dead pipe the socket is still drained, but
    // the bytes are dropped.
    void OnRead(bool up) {
        QTcpSocket* from = up ? m_client.get() : m_server.get();
        CPipe& pipe = up ? m_up : m_down;
        if (!from)
            return;
        const QByteArray bytes = from->readAll();
        if (pipe.dead)
            return;
        pipe.incoming.insert(pipe.incoming.end(), bytes.begin(), bytes.end());
        while (pipe.framed && pipe.incoming.size() >= protocol::kHeaderSize) {
            const auto header =
                protocol::MessageHeader::Decode(std::span<const uint8_t, protocol::kHeaderSize>(
                    pipe.incoming.data(), protocol::kHeaderSize));
            if (!protocol::IsValidLength(header.length)) {
                pipe.framed = false;
                break;
            }
            const std::size_t size = protocol::kHeaderSize + header.length;
            if (pipe.incoming.size() < size)
                return;
            std::vector<uint8_t> frame(pipe.incoming.begin(),
                                       pipe.incoming.begin() + static_cast<std::ptrdiff_t>(size));
            pipe.incoming.erase(pipe.incoming.begin(),
                                pipe.incoming.begin() + static_cast<std::ptrdiff_t>(size));
            // Message may reset the connection and mark this pipe dead; the rest of the buffer is
            // then abandoned.
            Message(up, header.type, header.length, std::move(frame));
            if (pipe.dead)
                return;
        }
        // Unframed bytes bypass Message, so no one-off fault can fall on them; they only get
        // latency, jitter, the rate limit and slicing.
        if (!pipe.framed && !pipe.incoming.empty())
            Enqueue(pipe, std::exchange(pipe.incoming, {}), false);
    }

    // One whole message: the faults aimed at it, then the queue.
    void Message(bool up, uint16_t type, uint32_t length, std::vector<uint8_t> frame) {
        const CFaultPlan& plan = m_proxy.m_plan;
        CFaultsInjected& injected = m_proxy.m_injected;
        // The counters are the proxy's, so n is this message's place in its direction across every
        // connection since the proxy started.
        const int n = ++(up ? m_proxy.m_nUp : m_proxy.m_nDown);
        CPipe& pipe = up ? m_up : m_down;
        // A length shorter than the trailer gives a body of 0, and then no byte can be flipped.
        const std::size_t body =
            length >= protocol::kTrailerSize ? length - protocol::kTrailerSize : 0;

        if (up && type == protocol::msg::Table_Login)
            ReadLogin(frame, length);
        // With targetSeat −1 every connection qualifies. Otherwise only a player, not a watcher,
        // whose login on this link named that seat qualifies, and only for messages after that
        // login was read.
        const bool target = plan.targetSeat < 0 || (m_nSeat == plan.targetSeat && !m_bWatcher);
        // Whether the one-off fault at message `at` falls on this one.
        const auto due = [&](int at, bool& done) {
            // A fault set at 5 falls on message 5, or on the first later qualifying message if
            // message 5 was not targeted; the shared flag makes it happen once per proxy.
            if (at <= 0 || n < at || done || !target)
                return false;
            done = true;
            return true;
        };

        // The server checks every digest a client sends; a client leaves some
        // of the server's unchecked.
        const bool checked = up || !protocol::IsTrailerExempt(type);
        bool& flipped = up ? m_proxy.m_bFlippedUp : m_proxy.m_bFlippedDown;
        if (body > 0 && checked && due(up ? plan.flipAtUp : plan.flipAtDown, flipped)) {
            // The byte comes from the current random value: random 1234 with a 100-byte body flips
            // the byte 34 past the header.
            frame[protocol::kHeaderSize + m_proxy.m_nRandom % body] ^= 0xFF;
            ++injected.flips;
        }
        if (!up && due(plan.blackHoleAtDown, m_proxy.m_bHoled)) {
            // Tick then delivers nothing in either direction on this link until m_holdUntil.
            m_holdUntil = nowMs() + plan.blackHoleMs;
            ++injected.blackHoles;
        }
        if (!up && due(plan.resetAtDown, m_proxy.m_bReset)) {
            // Only the first half of the frame is queued, and Deliver resets the link once that
            // half is written. Both pipes are marked dead so nothing more is taken from either
            // side.
            frame.resize(frame.size() / 2);
            Enqueue(pipe, std::move(frame), true);
            pipe.dead = true;
            m_up.dead = true;
            ++injected.resets;
            return;
        }
        Enqueue(pipe, std::move(frame), false);
    }

    // Who is on this connection.
    void ReadLogin(const std::vector<uint8_t>& frame, uint32_t length) {
        if (length < protocol::kTrailerSize)
            return;
        protocol::CTable_Login login;
        const auto body =
            std::span(frame).subspan(protocol::kHeaderSize, length - protocol::kTrailerSize);
        if (login.Parse(body)) {
            m_nSeat = login.m_nSeatNo;
            // A non-negative watch number marks a watcher, whom a targetSeat other than −1
            // excludes.
            m_bWatcher = login.m_nWatchNo >= 0;
        }
    }

    void Enqueue(CPipe& pipe, std::vector<uint8_t> bytes, bool resetAfter) {
        const CFaultPlan& plan = m_proxy.m_plan;
        // With latency 100 ms, jitter 20 ms and random 50, the offset is 50 % 41 − 20 = −11, so
        // the item is due 89 ms from now.
        qint64 due = nowMs() + plan.latencyMs;
        if (plan.jitterMs > 0)
            due += static_cast<qint64>(m_proxy.m_nRandom % (2 * plan.jitterMs + 1)) - plan.jitterMs;
        // The shared random value advances once per queued item, so its sequence depends on the
        // order in which messages reach the proxy across all links.
        m_proxy.m_nRandom = m_proxy.m_nRandom * 1103515245u + 12345u;
        // In the order it came, whatever the jitter.
        due = std::max(due, pipe.lastDue);
        pipe.lastDue = due;
        pipe.queue.push_back({std::move(bytes), due, resetAfter});
        Wake();
    }

    // The clock runs while anything waits to be handed on or closed.
    void Wake() {
        // A reset link's timer is never restarted.
        if (!m_bReset && !m_timer.isActive())
            m_timer.start();
    }

    // Reads what is left first, then discards the queue toward the end that closed, since nothing
    // more can be written there. Tick closes the other end once its own queue has drained.
    void OnEnded(bool clientSide) {
        OnRead(clientSide);
        if (clientSide) {
            m_bClientEnded = true;
            m_down = CPipe{};
        } else {
            m_bServerEnded = true;
            m_up = CPipe{};
        }
        Wake();
    }

    // Order matters: the black-hole hold comes first, then up and down delivery, then closing and
    // releasing ended sockets. Either Deliver may reset the link, after which nothing else runs.
    void Tick() {
        if (m_bReset)
            return;
        const qint64 now = nowMs();
        if (now < m_holdUntil) {
            // One long wait replaces the 1 ms ticks for the hold, and the next tick restores
            // kTickMs.
            m_timer.start(static_cast<int>(m_holdUntil - now));
            return;
        }
        if (m_timer.interval() != kTickMs)
            m_timer.start(kTickMs);
        Deliver(m_up, m_server.get(), now);
        if (m_bReset)
            return;
        Deliver(m_down, m_client.get(), now);
        if (m_bReset)
            return;
        // An end that closed: the other one is closed once what it still
        // carries is handed on.
        if (m_bClientEnded && m_server && m_up.queue.empty())
            CloseGracefully(std::move(m_server), kCloseMs);
        if (m_bServerEnded && m_client && m_down.queue.empty())
            CloseGracefully(std::move(m_client), kCloseMs);
        // The socket whose end closed is released here; CloseGracefully has already taken the
        // other one.
        if (m_bClientEnded && m_client)
            m_client.reset();
        if (m_bServerEnded && m_server)
            m_server.reset();
        const bool idle =
            m_up.queue.empty() && m_down.queue.empty() && !m_bClientEnded && !m_bServerEnded;
        // The timer stops when nothing waits; Enqueue and OnEnded restart it through Wake.
        if (Done() || idle)
            m_timer.stop();
    }

    void Deliver(CPipe& pipe, QTcpSocket* to, qint64 now) {
        if (!to || to->state() != QAbstractSocket::ConnectedState)
            return;
        const CFaultPlan& plan = m_proxy.m_plan;
        // Refill: at 2000 bytes/s, 5 ms adds 10 tokens. The bucket is capped at a twentieth of a
        // second's traffic (100 tokens here), and never below one byte.
        if (plan.bytesPerSecond > 0) {
            if (pipe.lastRefill == 0)
                pipe.lastRefill = now;
            pipe.tokens += double(now - pipe.lastRefill) * plan.bytesPerSecond / 1000.0;
            pipe.tokens = std::min(pipe.tokens, std::max(1.0, plan.bytesPerSecond / 20.0));
            pipe.lastRefill = now;
        }
        int slices = 0;
        while (!pipe.queue.empty() && pipe.queue.front().due <= now) {
            CPipe::Item& item = pipe.queue.front();
            std::size_t n = item.bytes.size() - pipe.sent;
            if (plan.bytesPerSecond > 0)
                n = std::min(n, static_cast<std::size_t>(pipe.tokens));
            if (plan.slice) {
                n = std::min<std::size_t>(n, 1 + m_proxy.m_nRandom % 3);
                m_proxy.m_nRandom = m_proxy.m_nRandom * 1103515245u + 12345u;
            }
            if (n == 0)
                return;
            to->write(reinterpret_cast<const char*>(item.bytes.data() + pipe.sent), qint64(n));
            if (plan.slice)
                to->flush();
            pipe.sent += n;
            if (plan.bytesPerSecond > 0)
                pipe.tokens -= double(n);
            // An item leaves the queue only once fully written, and sent starts again at 0 for the
            // next item.
            if (pipe.sent == item.bytes.size()) {
                const bool resetAfter = item.resetAfter;
                pipe.queue.pop_front();
                pipe.sent = 0;
                if (resetAfter) {
                    to->flush();
                    Reset();
                    return;
                }
            }
            if (plan.slice && ++slices >= kSlicesPerTick)
                return;
        }
    }

    // Both ends are reset: a zero linger makes closing send a reset.
    void Reset() {
        m_bReset = true;
        m_timer.stop();
        for (QTcpSocket* s : {m_client.get(), m_server.get()}) {
            if (!s)
                continue;
            // The link's handlers are disconnected first, so aborting the socket does not call
            // back into OnEnded on a link that is being reset.
            QObject::disconnect(s, nullptr, this, nullptr);
            if (s->state() == QAbstractSocket::ConnectedState) {
                const linger now{1, 0};
                ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now,
                             sizeof now);
            }
            s->abort();
        }
    }

    CFaultProxy& m_proxy;
    std::unique_ptr<QTcpSocket> m_client;
    std::unique_ptr<QTcpSocket> m_server;
    CPipe m_up;   // client to server
    CPipe m_down; // server to client
    bool m_bClientEnded = false;
    bool m_bServerEnded = false;
    bool m_bReset = false;
    int m_nSeat = -1; // from the client's login
    bool m_bWatcher = false;
    qint64 m_holdUntil = 0;
    QTimer m_timer;
};

// The seed is spread by a multiply, and the +1 keeps seed 0 from starting the sequence at 0.
CFaultProxy::CFaultProxy(quint16 serverPort, const CFaultPlan& plan)
    : m_nServerPort(serverPort), m_plan(plan), m_nRandom(plan.seed * 2654435761u + 1u) {
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { OnNewConnection(); });
}

CFaultProxy::~CFaultProxy() = default;

bool CFaultProxy::Listen() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

// Finished links are collected before new ones are added. Each socket's parent is cleared so that
// the unique_ptr alone owns it.
void CFaultProxy::OnNewConnection() {
    Collect();
    while (QTcpSocket* raw = m_server.nextPendingConnection()) {
        std::unique_ptr<QTcpSocket> socket(raw);
        socket->setParent(nullptr);
        ++m_nConnections;
        m_links.push_back(std::make_unique<CLink>(*this, std::move(socket)));
    }
}

void CFaultProxy::Collect() {
    std::erase_if(m_links, [](const auto& link) { return link->Done(); });
}

} // namespace faults
