#pragma once
// The socket component with the table trace watching what arrives: each
// message's type when its header comes in, and for the rack (605) the time
// its body is handed on and the time the table is done with it. The table
// draws the rack on the desk while it handles the body, so the last line
// marks the rack's first frame. For each verdict (610, 618) it compares the
// desk's balls with the verdict's: before the table hands the verdict on
// (the desk's own run of the shot, when it ran one that had ended) and after (what the
// desk shows). Used only while the trace is on.

#include "platform/qevsock/IQevSock.h"

#include <cstdint>
#include <memory>

namespace billiards::tablewnd {

class CTableTrace;

class CTracingSocket final : public platform::IQevSock, private platform::IQevSockEvents {
public:
    CTracingSocket(std::unique_ptr<platform::IQevSock> socket, CTableTrace& trace);
    ~CTracingSocket() override;

    void Close() override;
    bool Connect(const std::string& address, long port) override;
    short SendData(const uint8_t* data, long count, short flag) override;
    void SetProxy(short kind, const std::string& address, long port) override;
    void SetProxyWithAuth(short kind, const std::string& address, long port,
                          const std::string& user, const std::string& password) override;
    bool ReceiveBytes(long count) override;
    void SetTimeoutValue(long ms) override;
    void Advise(platform::IQevSockEvents* sink) override;
    void Unadvise(platform::IQevSockEvents* sink) override;

private:
    void OnConnect(short result) override;
    void OnReceive(const uint8_t* data, long count) override;

    std::unique_ptr<platform::IQevSock> m_pSocket;
    CTableTrace& m_Trace;
    platform::IQevSockEvents* m_pSink = nullptr;
    long m_nAsked = 0;
    uint16_t m_nType = 0; // of the header that came last
    bool m_bBodyNext = false;
    bool m_bTableKnown = false; // a rack or a recovery came
    bool m_bShotSeen = false;   // a strike came to that table since the last verdict
};

} // namespace billiards::tablewnd
