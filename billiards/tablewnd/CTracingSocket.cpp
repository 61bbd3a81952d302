#include "billiards/tablewnd/CTracingSocket.h"

#include "billiards/protocol/Framing.h"
#include "billiards/protocol/MessageTable.h"
#include "billiards/tablewnd/CTableTrace.h"

#include <span>

namespace billiards::tablewnd {

CTracingSocket::CTracingSocket(std::unique_ptr<platform::IQevSock> socket, CTableTrace& trace)
    : m_pSocket(std::move(socket)), m_Trace(trace) {
    m_pSocket->Advise(this);
}

CTracingSocket::~CTracingSocket() {
    m_pSocket->Unadvise(this);
}

void CTracingSocket::Close() {
    m_pSocket->Close();
}

bool CTracingSocket::Connect(const std::string& address, long port) {
    return m_pSocket->Connect(address, port);
}

short CTracingSocket::SendData(const uint8_t* data, long count, short flag) {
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
    m_nAsked = count;
    return m_pSocket->ReceiveBytes(count);
}

void CTracingSocket::SetTimeoutValue(long ms) {
    m_pSocket->SetTimeoutValue(ms);
}

void CTracingSocket::Advise(platform::IQevSockEvents* sink) {
    m_pSink = sink;
}

void CTracingSocket::Unadvise(platform::IQevSockEvents* sink) {
    if (m_pSink == sink)
        m_pSink = nullptr;
}

void CTracingSocket::OnConnect(short result) {
    m_Trace.Line(QStringLiteral("connect %1").arg(result));
    if (m_pSink)
        m_pSink->OnConnect(result);
}

void CTracingSocket::OnReceive(const uint8_t* data, long count) {
    const bool header = !m_bBodyNext && count == long(protocol::kHeaderSize) &&
                        m_nAsked == long(protocol::kHeaderSize);
    const bool rack = m_bBodyNext && m_nType == protocol::msg::OneHand_Start_Server;
    if (header) {
        const auto h = protocol::MessageHeader::Decode(
            std::span<const uint8_t, protocol::kHeaderSize>(data, protocol::kHeaderSize));
        m_nType = h.type;
        m_bBodyNext = h.length > 0;
        m_Trace.Line(QStringLiteral("recv %1").arg(h.type));
    } else {
        m_bBodyNext = false;
    }
    if (rack)
        m_Trace.Line(QStringLiteral("rack"));
    if (m_pSink)
        m_pSink->OnReceive(data, count);
    if (rack)
        m_Trace.Line(QStringLiteral("rack drawn"));
}

} // namespace billiards::tablewnd
