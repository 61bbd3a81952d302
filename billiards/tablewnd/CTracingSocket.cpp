#include "billiards/tablewnd/CTracingSocket.h"

#include "billiards/protocol/Framing.h"
#include "billiards/protocol/MessageDispatch.h"
#include "billiards/protocol/MessageTable.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "desk/control/DeskScene.h"
#include "desk/control/IDeskSite.h"
#include "desk/model/SphereRecords.h"

#include <QWidget>
#include <cstdlib>
#include <optional>
#include <span>

namespace billiards::tablewnd {

namespace {

bool isVerdict(uint16_t type) {
    return type == protocol::msg::Crash_End_InStart_Server ||
           type == protocol::msg::Crash_End_InPlay_Server;
}

// The balls of a verdict's body (its trailer follows them).
std::optional<desk::SphereRecords> verdictBalls(uint16_t type, std::span<const uint8_t> body) {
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

// The balls the desk holds, once its run of a shot has ended; none while it
// runs or without a desk.
std::optional<desk::SphereRecords> settledBalls(const CTableTrace& trace) {
    auto* site = qobject_cast<desk::control::IDeskSite*>(trace.Desk());
    if (!site || site->IsShotRunning())
        return std::nullopt;
    const desk::control::DeskScene scene = site->CurrentScene();
    desk::SphereRecords out{};
    for (std::size_t i = 0; i < out.size() && i < scene.balls.size(); ++i) {
        const desk::control::SceneBall& b = scene.balls[i];
        out[i] = desk::makeSphereRecord(int(i), b.position.x, b.position.y, b.status, b.rotation);
    }
    return out;
}

// How many balls differ; −1 for no balls. `exact`: in status, and in place
// while on the table (a pocketed ball's place is the desk's own affair).
// Otherwise in being on the table or not, and in place by more than the
// last digit of the records, which a place taken from a record and written
// back into one may gain.
int differing(const std::optional<desk::SphereRecords>& balls, const desk::SphereRecords& verdict,
              bool exact) {
    if (!balls)
        return -1;
    const int32_t slack = exact ? 0 : 1;
    int n = 0;
    for (std::size_t i = 0; i < verdict.size(); ++i) {
        const ::SphereRecord& a = (*balls)[i];
        const ::SphereRecord& v = verdict[i];
        const bool onTable = v.m_nStatus == desk::kOnTable;
        const bool status =
            exact ? a.m_nStatus != v.m_nStatus : (a.m_nStatus == desk::kOnTable) != onTable;
        const bool place =
            onTable && (std::abs(a.m_nX - v.m_nX) > slack || std::abs(a.m_nY - v.m_nY) > slack);
        n += status || place ? 1 : 0;
    }
    return n;
}

} // namespace

CTracingSocket::CTracingSocket(std::unique_ptr<platform::IQevSock> socket, CTableTrace& trace)
    : m_pSocket(std::move(socket)), m_Trace(trace) {
    m_pSocket->Advise(this);
}

CTracingSocket::~CTracingSocket() {
    m_pSocket->Unadvise(this);
}

void CTracingSocket::Close() {
    m_Trace.Line(QStringLiteral("close"));
    m_pSocket->Close();
}

bool CTracingSocket::Connect(const std::string& address, long port) {
    return m_pSocket->Connect(address, port);
}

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
    const bool verdictBody = m_bBodyNext && isVerdict(m_nType);
    if (header) {
        const auto h = protocol::MessageHeader::Decode(
            std::span<const uint8_t, protocol::kHeaderSize>(data, protocol::kHeaderSize));
        m_nType = h.type;
        m_bBodyNext = h.length > 0;
        // A desk that has its table (a rack or a recovery came) runs the
        // strikes that come.
        m_bTableKnown =
            m_bTableKnown || h.type == protocol::msg::OneHand_Start_Server ||
            (h.type >= protocol::msg::Recover_Idle && h.type <= protocol::msg::Recover_Moving);
        m_bShotSeen =
            m_bShotSeen || (m_bTableKnown && (h.type == protocol::msg::Crash_Begin_InStart ||
                                              h.type == protocol::msg::Crash_Begin_InPlay));
        m_Trace.Line(QStringLiteral("recv %1").arg(h.type));
    } else {
        m_bBodyNext = false;
    }
    if (rack)
        m_Trace.Line(QStringLiteral("rack"));
    std::optional<desk::SphereRecords> verdict;
    std::optional<desk::SphereRecords> own;
    if (verdictBody && count > 0) {
        verdict = verdictBalls(m_nType, std::span<const uint8_t>(data, std::size_t(count)));
        // Only a desk that ran this shot has balls of its own to compare (a
        // program brought back in the middle of a shot has not).
        if (m_bShotSeen)
            own = settledBalls(m_Trace);
        m_bShotSeen = false;
    }
    if (m_pSink)
        m_pSink->OnReceive(data, count);
    if (rack)
        m_Trace.Line(QStringLiteral("rack drawn"));
    // own: −1 when the desk's run had not ended when the verdict came.
    if (verdict)
        m_Trace.Line(QStringLiteral("verdict %1 own %2 shown %3")
                         .arg(m_nType)
                         .arg(differing(own, *verdict, true))
                         .arg(differing(settledBalls(m_Trace), *verdict, false)));
}

} // namespace billiards::tablewnd
