#pragma once
// A socket component for tests, benchmarks and fuzz targets. It connects
// nowhere: the bytes the "server" sends are pushed in by the caller, split
// however it likes, and leave in exactly the counts the receiver asked for,
// as with the real component. Everything it is told is written down.

#include "platform/qevsock/IQevSock.h"
#include "platform/qevsock/CReceiveQueue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test_support {

class CFakeQevSock : public platform::IQevSock {
public:
    // `record` false writes nothing down: for benchmarks, whose logs would
    // grow with every iteration.
    explicit CFakeQevSock(bool record = true) : m_bRecord(record) {}

    std::vector<std::string> calls; // "Close", "Connect host 1234", "SetProxy 1 host 8080" …
    std::vector<std::vector<uint8_t>> sentBytes; // one entry per SendData
    std::vector<long> requests;                  // every ReceiveBytes argument
    long timeout = -1;
    bool connectPending = false; // Connect was called; the caller answers with OnConnect
    platform::IQevSockEvents* sink = nullptr;

    void Close() override;
    bool Connect(const std::string& address, long port) override;
    short SendData(const uint8_t* data, long count, short flag) override;
    void SetProxy(short kind, const std::string& address, long port) override;
    void SetProxyWithAuth(short kind, const std::string& address, long port,
                          const std::string& user, const std::string& password) override;
    bool ReceiveBytes(long count) override;
    void SetTimeoutValue(long ms) override;
    void Advise(platform::IQevSockEvents* s) override { sink = s; }
    void Unadvise(platform::IQevSockEvents*) override { sink = nullptr; }

    // Bytes arriving from the server.
    void Push(std::span<const uint8_t> bytes);
    // The same bytes arriving in pieces that end at the given offsets.
    void PushInChunks(std::span<const uint8_t> bytes, std::span<const std::size_t> cuts);
    long Pending() const { return long(m_queue.Requested()); }
    std::size_t Buffered() const { return m_queue.Size(); }
    virtual void ClearLog();

private:
    void Log(std::string call);
    void Deliver();

    platform::CReceiveQueue m_queue;
    bool m_bRecord = true;
    bool m_bDelivering = false;
};

} // namespace test_support
