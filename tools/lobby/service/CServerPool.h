#pragma once
// The table servers registered with the lobby and the desks each has in use.
// A table takes a desk when its first person comes and returns it when its
// last one goes; new tables go to the server with the fewest in use, so the
// tables spread over the servers.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace lobby {

struct CTableServer {
    int id = 0;
    QString name;
    QString host;
    uint16_t port = 0;
    int capacity = 0;
    bool online = false;
    std::set<uint16_t> desks; // in use
};

struct CDesk {
    int server = 0;
    uint16_t desk = 0;
};

class CServerPool {
public:
    // A server is known by its name: one that registers again (after a
    // dropped connection or a restart) gets its number and its desks back.
    int Register(const QString& name, const QString& host, uint16_t port, int capacity);
    void SetOffline(int id);
    const CTableServer* Find(int id) const;

    // The smallest free desk of the online server with the fewest desks in
    // use (the lowest number among equals); nothing when all are full.
    std::optional<CDesk> TakeDesk();
    bool HasFreeDesk() const;
    void ReturnDesk(const CDesk& desk);

private:
    std::map<int, CTableServer> m_servers;
    int m_nextId = 1;
};

} // namespace lobby
