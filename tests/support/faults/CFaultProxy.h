#pragma once
// A TCP proxy that puts a bad network between the table server and its
// clients. It knows the framing (a 32-byte header announcing the length of
// body and trailer), so its faults aim at whole messages:
//
// - latency with jitter: every message is handed on after the latency plus
//   or minus the jitter, in the order it came;
// - slicing: everything is written in pieces of 1 to 3 bytes;
// - a bandwidth limit, per direction of each connection;
// - a reset in the middle of a message: half of it is handed on, then both
//   ends of that connection are reset;
// - a black hole: one connection hands on nothing, either way, for a while;
// - one flipped body byte per direction, in a message whose digest the
//   receiver checks (a flip in a message the protocol leaves unchecked would
//   only show what the protocol cannot see).
//
// The one-off faults fall on the n-th message of their direction, counted
// over every connection of the proxy, or on the first one after it that a
// targeted connection carries (the proxy reads each client's login). A connection that one end
// closes is closed at the other end once what it still carries has been handed on.

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <cstdint>
#include <memory>
#include <vector>

namespace faults {

struct CFaultPlan {
    QString name;
    int latencyMs = 0;
    int jitterMs = 0;
    bool slice = false;
    int bytesPerSecond = 0; // 0: no limit
    // Message numbers (from 1) of the one-off faults; 0: none.
    int resetAtDown = 0; // server to client
    int flipAtDown = 0;
    int flipAtUp = 0; // client to server
    int blackHoleAtDown = 0;
    int blackHoleMs = 0;
    // The one-off faults hit only the connections of the player at this
    // seat (−1: any connection, a watcher's too).
    int targetSeat = -1;
    uint32_t seed = 1; // jitter, slice sizes, the byte to flip
};

// The one-off faults that did happen.
struct CFaultsInjected {
    int resets = 0;
    int flips = 0;
    int blackHoles = 0;
    int Total() const { return resets + flips + blackHoles; }
};

class CFaultProxy {
public:
    CFaultProxy(quint16 serverPort, const CFaultPlan& plan);
    ~CFaultProxy();
    CFaultProxy(const CFaultProxy&) = delete;
    CFaultProxy& operator=(const CFaultProxy&) = delete;

    // Listens on a free loopback port.
    bool Listen();
    quint16 Port() const { return m_server.serverPort(); }
    const CFaultsInjected& Injected() const { return m_injected; }
    int Connections() const { return m_nConnections; }

    class CLink;

private:
    friend class CLink;
    void OnNewConnection();
    void Collect();

    quint16 m_nServerPort;
    CFaultPlan m_plan;
    QTcpServer m_server;
    std::vector<std::unique_ptr<CLink>> m_links;
    CFaultsInjected m_injected;
    int m_nConnections = 0;
    int m_nDown = 0; // messages seen, by direction
    int m_nUp = 0;
    bool m_bFlippedDown = false;
    bool m_bFlippedUp = false;
    bool m_bHoled = false;
    bool m_bReset = false;
    uint32_t m_nRandom;
};

} // namespace faults
