/*
 * Carries out the fake socket's calls by logging each one when recording is on, and feeds the
 * bytes pushed in by the caller through the receive queue, which passes them to the sink only in
 * the counts asked for. Push appends and delivers at once. ReceiveBytes adds a request and
 * delivers only when no delivery is already running.
 */
#include "tests/support/platform/qevsock/CFakeQevSock.h"

#include <algorithm>

namespace test_support {

void CFakeQevSock::Close() {
    Log("Close");
    // Whatever the queue holds is dropped, so bytes pushed before a close are never handed over
    // afterwards.
    m_queue.Clear();
}

bool CFakeQevSock::Connect(const std::string& address, long port) {
    Log("Connect " + address + " " + std::to_string(port));
    // Clears the queue the same way as Close, so each connection starts empty; the call never
    // fails.
    m_queue.Clear();
    connectPending = true;
    return true;
}

short CFakeQevSock::SendData(const uint8_t* data, long count, short flag) {
    if (m_bRecord) {
        sentBytes.emplace_back(data, data + count);
        Log("SendData " + std::to_string(count) + " " + std::to_string(flag));
    }
    // Claims every byte as sent, whether or not it was recorded.
    return short(count);
}

void CFakeQevSock::SetProxy(short kind, const std::string& address, long port) {
    Log("SetProxy " + std::to_string(kind) + " " + address + " " + std::to_string(port));
}

void CFakeQevSock::SetProxyWithAuth(short kind, const std::string& address, long port,
                                    const std::string& user, const std::string& password) {
    Log("SetProxyWithAuth " + std::to_string(kind) + " " + address + " " + std::to_string(port) +
        " [" + user + "] [" + password + "]");
}

bool CFakeQevSock::ReceiveBytes(long count) {
    if (m_bRecord)
        requests.push_back(count);
    m_queue.Request(count);
    // A receiver asks again from inside OnReceive; the loop in deliver()
    // serves that request.
    if (!m_bDelivering)
        Deliver();
    return true;
}

void CFakeQevSock::SetTimeoutValue(long ms) {
    timeout = ms;
    Log("SetTimeoutValue " + std::to_string(ms));
}

void CFakeQevSock::Push(std::span<const uint8_t> bytes) {
    m_queue.Append(bytes);
    Deliver();
}

void CFakeQevSock::PushInChunks(std::span<const uint8_t> bytes, std::span<const std::size_t> cuts) {
    // Cuts are clamped to the data's size, and any cut not past the last one is skipped. For 10
    // bytes and cuts {3, 3, 7, 20}, this pushes [0,3), then [3,7), then [7,10); the final Push
    // gets an empty span.
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        cut = std::min(cut, bytes.size());
        if (cut > at) {
            Push(bytes.subspan(at, cut - at));
            at = cut;
        }
    }
    Push(bytes.subspan(at));
}

void CFakeQevSock::ClearLog() {
    // Only the logs are cleared; timeout and connectPending keep their values.
    calls.clear();
    sentBytes.clear();
    requests.clear();
}

void CFakeQevSock::Log(std::string call) {
    if (m_bRecord)
        calls.push_back(std::move(call));
}

void CFakeQevSock::Deliver() {
    m_bDelivering = true;
    // With no sink, bytes stay buffered until a later Push or ReceiveBytes runs this loop again.
    while (sink && m_queue.Ready()) {
        const auto bytes = m_queue.Take();
        sink->OnReceive(bytes.data(), long(bytes.size()));
    }
    m_bDelivering = false;
}

} // namespace test_support
