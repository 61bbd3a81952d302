#pragma once
// One client connection of the table server: the socket, the frame decoder,
// the server's own key and sequence numbers, the checks of what the client
// sends (its trailers and sequence numbers, as the client checks the
// server's) and the watchdog that drops a silent client.
//
// Memory per connection is bounded: a frame can announce at most the
// protocol's length cap, the socket is read a bounded amount per wake-up,
// and a client that stops reading what it is sent is dropped before its
// queue grows without end (CLinkSocket). What is sent goes straight to the
// system while nothing is queued: only a client that falls behind costs a
// queue.

#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/Framing.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/server/CLinkSocket.h"
#include "tools/server/ITableLink.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>

namespace server {

class CClientLink;

class ILinkOwner {
public:
    virtual ~ILinkOwner() = default;
    // A frame that passed the checks. The link may be closed from inside.
    virtual void OnLinkFrame(CClientLink& link, const protocol::CFrame& frame) = 0;
    // Called once, when the link closes for any reason.
    virtual void OnLinkClosed(CClientLink& link, const QString& reason) = 0;
};

class CClientLink final : public ITableLink,
                          private platform::ITimerOwner,
                          private ILinkSocketReceiver {
public:
    static constexpr int kWatchdogTimer = 1;

    CClientLink(std::unique_ptr<CLinkSocket> socket, ILinkOwner& owner, uint64_t id,
                int watchdogMs);
    ~CClientLink() override;
    CClientLink(const CClientLink&) = delete;
    CClientLink& operator=(const CClientLink&) = delete;

    uint64_t Id() const { return m_nId; }
    QString Peer() const override { return m_sPeer; }
    bool Closed() const { return m_bClosed; }

    // Sends one message with a keyed trailer and the next sequence number.
    void SendBody(uint16_t type, std::span<const uint8_t> body) override;
    // The set-up's header carries sequence 0, which a client accepts whatever
    // it has seen on an earlier connection.
    void SendConnectionKey(uint32_t key, uint32_t clientCounter) override;

    // Flushes what is queued, then closes. The owner hears of it once.
    void Close(const QString& reason) override;

    // Who is on the other end, once logged in, and at which desk.
    void LogIn(uint32_t personId, uint16_t desk);
    bool LoggedIn() const { return m_bLoggedIn; }
    uint32_t PersonId() const override { return m_nPersonId; }
    uint16_t Desk() const { return m_nDesk; }

    uint64_t FramesReceived() const { return m_nFrames; }

    // Sockets of destroyed links still handing over their last bytes.
    static int LingeringSockets();

private:
    void OnTimer(int id) override;
    // Drops the link when nothing came for the watchdog's time, or sleeps
    // again until that time has passed since the last frame.
    void Watch();
    void OnSocketBytes(std::span<const uint8_t> bytes) override;
    void OnSocketEnded(const QString& reason) override;
    // Frames out of the bytes received; stops once the link is closed.
    void Consume(std::span<const uint8_t> bytes);
    bool Accept(const protocol::CFrame& frame, QString& why);
    void Write(const std::vector<uint8_t>& bytes);

    std::unique_ptr<CLinkSocket> m_socket;
    ILinkOwner& m_owner;
    uint64_t m_nId;
    int m_nWatchdogMs;
    // When the last frame came (CWindowTimers::NowMs). The watchdog timer is
    // not restarted per frame (a timer's stop and start costs the event
    // loop more than a frame's work at thousands of connections): it reads
    // this when it fires.
    int64_t m_nLastHeardMs = 0;
    QString m_sPeer;
    protocol::CFrameDecoder m_decoder;
    protocol::CFrameSender m_sender;
    bool m_bKeyed = false;
    uint32_t m_nLastClientSeq = 0;
    bool m_bClosed = false;
    uint64_t m_nFrames = 0;
    bool m_bLoggedIn = false;
    uint32_t m_nPersonId = 0;
    uint16_t m_nDesk = 0;
    platform::CWindowTimers m_timers{*this};
};

} // namespace server
