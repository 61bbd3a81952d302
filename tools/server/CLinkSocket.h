#pragma once
// The socket of one client connection: a plain non-blocking descriptor on
// the thread's epoll set (platform::CEpollLoop), so a wake-up of the server
// costs the connections with news and not all of them, and an idle
// connection costs the descriptor and this object only.
//
// What arrives is handed to the receiver as it comes, at most kReadPerWake
// bytes per wake-up: the rest comes at the next one, after the other
// connections had their turn. What is sent goes straight to the system
// while nothing is queued; what the system does not take waits in a queue
// of at most kMaxQueued bytes, and a send that would pass it is refused (a
// client that stops reading must not make the server hold without end).
//
// Closing is graceful (CloseGracefully): what is queued is handed over
// first, then only the sending half is shut (the peer reads everything,
// then the end of the stream), and whatever the peer still sends is read
// and dropped until it closes too or a short time has passed. Closing a
// socket with unread data, or receiving data on a closed one, makes the
// system answer with a reset, and a peer whose network stack drops unread
// data on a reset would lose the last message.

#include "platform/epoll/IEpollHandler.h"
#include "platform/timers/IDeadlineTarget.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {
class CEpollLoop;
}

namespace server {

class ILinkSocketReceiver {
public:
    virtual ~ILinkSocketReceiver() = default;
    // Bytes as they came; the socket may be closed from inside.
    virtual void OnSocketBytes(std::span<const uint8_t> bytes) = 0;
    // The connection ended (the peer closed it, or an error); said once.
    virtual void OnSocketEnded(const QString& reason) = 0;
};

class CLinkSocket final : private platform::IEpollHandler, private platform::IDeadlineTarget {
public:
    static constexpr std::size_t kReadPerWake = 64 * 1024;
    static constexpr std::size_t kMaxQueued = 1024 * 1024;

    enum class Sent { Done, Overflow, Failed };

    // Takes over a connected descriptor (made non-blocking here); null, with
    // the descriptor closed, when it cannot be watched.
    static std::unique_ptr<CLinkSocket> Adopt(int fd);
    ~CLinkSocket() override;
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

    void SetReceiver(ILinkSocketReceiver* receiver) { m_receiver = receiver; }
    // The other end as "address:port".
    QString Peer() const;
    int Descriptor() const { return m_fd; }
    std::size_t Queued() const { return m_out.size() - m_nOutStart; }

    // Overflow: the queue would pass kMaxQueued, nothing was sent. Failed:
    // the system refused the connection (`why` says how); the bytes are lost.
    Sent Send(std::span<const uint8_t> bytes, QString& why);

    // Takes the socket over and closes it as described above, within
    // `timeoutMs`; the receiver hears nothing more. Runs on the event loop.
    static void CloseGracefully(std::unique_ptr<CLinkSocket> socket, int timeoutMs);
    // Sockets still being closed.
    static int Closing();

private:
    CLinkSocket(int fd, platform::CEpollLoop& loop);
    void OnEpollEvents(uint32_t gen, uint32_t events) override;
    // The close's time is up.
    void OnDeadline(int id) override;
    void ReadOpen();
    void OnClosingEvents(uint32_t events);
    // Sends what is queued; false on an error (`why` set).
    bool Flush(QString& why);
    void Watch();
    // The connection ended; a broken one (an error, a reset) is no longer
    // watched and closes at once.
    void Ended(const QString& reason, bool broken);
    // Closing: the sending half is shut once everything is handed over, and
    // the socket goes once the peer has closed too.
    void StartClosing(uint64_t serial, int timeoutMs);
    void Advance();
    void Finish();

    int m_fd;
    platform::CEpollLoop& m_loop;
    uint32_t m_nId;
    uint32_t m_nEvents = 0;  // what the epoll set watches for
    bool m_bWatched = false; // in the epoll set
    ILinkSocketReceiver* m_receiver = nullptr;
    std::vector<uint8_t> m_out; // the queue: from m_nOutStart to the end
    std::size_t m_nOutStart = 0;
    uint64_t m_nCloserSerial = 0; // among the closers, once closing
    bool m_bClosing = false;
    bool m_bShut = false;
    bool m_bPeerEnded = false;
    bool m_bBroken = false;
    bool m_bDone = false;
};

} // namespace server
