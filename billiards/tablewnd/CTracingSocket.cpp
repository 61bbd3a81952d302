/*
 * Wraps a socket and advises itself on it, so each connect and receive event passes through this
 * wrapper, is traced, and then goes on to the one sink given to Advise. Receives are read as a
 * header and then a body: a receive of exactly header size, asked for at header size while no body
 * is expected, is a header, and the receive after a header with a nonzero length is its body. For
 * verdict bodies the desk's balls are read before the sink handles the body and again after it.
 * Sends are traced from the header at the front of their data.
 */
#include "billiards/tablewnd/CTracingSocket.h"

#include "game/protocol/Framing.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/MessageTable.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/DeskBalls.h"
#include "desk/model/SphereRecords.h"

#include <optional>
#include <span>

namespace billiards::tablewnd {

namespace {

// These are the two verdict types whose bodies carry the balls.
bool isVerdict(uint16_t type) {
    return type == protocol::msg::Crash_End_InStart_Server ||
           type == protocol::msg::Crash_End_InPlay_Server;
}

// The balls of a verdict's body (its trailer follows them).
std::optional<desk::SphereRecords> verdictBalls(uint16_t type, std::span<const uint8_t> body) {
    // A body too short to hold the trailer gives no balls; otherwise the trailer is cut off before
    // dispatch. If neither overload receives a message, `out` stays empty.
    if (body.size() < protocol::kTrailerSize)
        return std::nullopt;
    std::optional<desk::SphereRecords> out;
    protocol::DispatchFromServer(
        type, body.first(body.size() - protocol::kTrailerSize),
        protocol::Overloaded{
            [&](const protocol::CCrash_End_InStart_Server& m) { out = m.m_Sphere; },
            [&](const protocol::CCrash_End_InPlay_Server& m) { out = m.m_Sphere; }});
    return out;
}

} // namespace

CTracingSocket::CTracingSocket(std::unique_ptr<platform::IQevSock> socket, CTableTrace& trace)
    : m_pSocket(std::move(socket)), m_Trace(trace) {
    // From here on the inner socket's events arrive at this object's OnConnect and OnReceive.
    m_pSocket->Advise(this);
}

CTracingSocket::~CTracingSocket() {
    // Undoes the Advise made in the constructor, so the inner socket stops calling this object.
    m_pSocket->Unadvise(this);
}

void CTracingSocket::Close() {
    m_Trace.Line(QStringLiteral("close"));
    m_pSocket->Close();
}

bool CTracingSocket::Connect(const std::string& address, long port) {
    return m_pSocket->Connect(address, port);
}

// A null send, or one shorter than a header, is passed on without a trace line.
short CTracingSocket::SendData(const uint8_t* data, long count, short flag) {
    if (data && count >= long(protocol::kHeaderSize)) {
        const auto h = protocol::MessageHeader::Decode(
            std::span<const uint8_t, protocol::kHeaderSize>(data, protocol::kHeaderSize));
        m_Trace.Line(QStringLiteral("send %1 seq %2").arg(h.type).arg(h.seq));
    }
    return m_pSocket->SendData(data, count, flag);
}

void CTracingSocket::SetProxy(short kind, const std::string& address, long port) {
    m_pSocket->SetProxy(kind, address, port);
}

void CTracingSocket::SetProxyWithAuth(short kind, const std::string& address, long port,
                                      const std::string& user, const std::string& password) {
    m_pSocket->SetProxyWithAuth(kind, address, port, user, password);
}

bool CTracingSocket::ReceiveBytes(long count) {
    // Kept so that OnReceive takes a header-sized receive as a header only when a header-sized
    // read was asked for.
    m_nAsked = count;
    return m_pSocket->ReceiveBytes(count);
}

void CTracingSocket::SetTimeoutValue(long ms) {
    m_pSocket->SetTimeoutValue(ms);
}

void CTracingSocket::Advise(platform::IQevSockEvents* sink) {
    // Holds one sink; a later Advise replaces the earlier one.
    m_pSink = sink;
}

void CTracingSocket::Unadvise(platform::IQevSockEvents* sink) {
    // Unadvising a sink that is not the current one changes nothing.
    if (m_pSink == sink)
        m_pSink = nullptr;
}

void CTracingSocket::OnConnect(short result) {
    m_Trace.Line(QStringLiteral("connect %1").arg(result));
    if (m_pSink)
        m_pSink->OnConnect(result);
}

void CTracingSocket::OnReceive(const uint8_t* data, long count) {
    // `rack` and `verdictBody` are worked out before the header branch changes m_nType and
    // m_bBodyNext, so they describe the body of the header that came before.
    const bool header = !m_bBodyNext && count == long(protocol::kHeaderSize) &&
                        m_nAsked == long(protocol::kHeaderSize);
    const bool rack = m_bBodyNext && m_nType == protocol::msg::OneHand_Start_Server;
    const bool verdictBody = m_bBodyNext && isVerdict(m_nType);
    if (header) {
        const auto h = protocol::MessageHeader::Decode(
            std::span<const uint8_t, protocol::kHeaderSize>(data, protocol::kHeaderSize));
        m_nType = h.type;
        // A message with zero length has no body, so the next receive is read as a header again.
        m_bBodyNext = h.length > 0;
        // A desk that has its table (a rack or a recovery came) runs the
        // strikes that come.
        m_bTableKnown =
            m_bTableKnown || h.type == protocol::msg::OneHand_Start_Server ||
            protocol::IsRecovery(h.type);
        // A strike counts only once the table is known, and it stays counted until a verdict body
        // clears it.
        m_bShotSeen =
            m_bShotSeen || (m_bTableKnown && (h.type == protocol::msg::Crash_Begin_InStart ||
                                              h.type == protocol::msg::Crash_Begin_InPlay));
        m_Trace.Line(QStringLiteral("recv %1").arg(h.type));
    } else {
        // Whatever this receive was, the next one is not read as a body.
        m_bBodyNext = false;
    }
    if (rack)
        m_Trace.Line(QStringLiteral("rack"));
    std::optional<desk::SphereRecords> verdict;
    std::optional<desk::SphereRecords> own;
    // The desk's own balls are read here, before the sink handles the verdict, so they are the
    // result of the desk's own run and not of the verdict.
    if (verdictBody && count > 0) {
        verdict = verdictBalls(m_nType, std::span<const uint8_t>(data, std::size_t(count)));
        // Only a desk that ran this shot has balls of its own to compare (a
        // program brought back in the middle of a shot has not).
        if (m_bShotSeen)
            own = settledBalls(m_Trace.Desk());
        // Cleared so that the next verdict is compared only if a new strike comes before it.
        m_bShotSeen = false;
    }
    if (m_pSink)
        m_pSink->OnReceive(data, count);
    // Written after the sink returns, which is when the table is done with the rack body.
    if (rack)
        m_Trace.Line(QStringLiteral("rack drawn"));
    // own: −1 when the desk's run had not ended when the verdict came.
    if (verdict)
        m_Trace.Line(QStringLiteral("verdict %1 own %2 shown %3")
                         .arg(m_nType)
                         .arg(differing(own, *verdict, true))
                         .arg(differing(settledBalls(m_Trace.Desk()), *verdict, false)));
}

} // namespace billiards::tablewnd
