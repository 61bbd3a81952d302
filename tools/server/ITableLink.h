#pragma once
// What a table needs of one client connection: who is on it, sending a
// message, the connection set-up and closing it. The server's connections
// implement it over TCP; tests drive a table with links of their own.

#include <QString>
#include <cstdint>
#include <span>

namespace server {

// The wire type of a message: its own field where one layout serves
// several types, otherwise the type of its class.
template <class M> uint16_t MessageType(const M& m) {
    if constexpr (requires { m.m_nType; })
        return m.m_nType;
    else
        return M::kType;
}

class ITableLink {
public:
    virtual ~ITableLink() = default;

    // The person who logged in on this connection.
    virtual uint32_t PersonId() const = 0;
    // The other end's address, for the log.
    virtual QString Peer() const = 0;

    // Sends one message with the next sequence number.
    virtual void SendBody(uint16_t type, std::span<const uint8_t> body) = 0;
    // The connection set-up (3010): a new key, the counter the client sends
    // with from now on and the last sequence number it has seen from us.
    virtual void SendConnectionKey(uint32_t key, uint32_t clientCounter) = 0;
    // Flushes what is queued, then closes; a closed link sends nothing more.
    // The table hears of it (OnLinkClosed) from inside this call, so it must
    // forget a link before closing it unless it wants to hear of it.
    virtual void Close(const QString& reason) = 0;

    template <class M> void Send(const M& m) { SendBody(MessageType(m), m.Build()); }
};

} // namespace server
