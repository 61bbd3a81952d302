#pragma once
// The table servers registered with the lobby and the desks each has in use.
// A table takes a desk when its first person comes and returns it when its
// last one goes; new tables go to the server with the fewest in use, so the
// tables spread over the servers. A server's tables can outlive what the
// lobby knows of them (the lobby restarted, or freed a desk while the server
// was away), so the desks a server reports in use are never handed to a new
// table either, until it reports them free.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace lobby {

struct CTableServer {
    int id = 0;
    QString name;
    QString host;
    uint16_t port = 0;
    int capacity = 0;
    bool online = false;
    std::set<uint16_t> desks;    // held by the lobby's tables
    std::set<uint16_t> reported; // in use as the server last said

    // Desks neither free for a new table: the lobby's and the server's.
    std::size_t Busy() const;
    bool IsBusy(uint16_t desk) const { return desks.contains(desk) || reported.contains(desk); }
};

struct CDesk {
    int server = 0;
    uint16_t desk = 0;
};

class CServerPool {
public:
    // A server is known by its name: one that registers again (after a
    // dropped connection or a restart) gets its number and its desks back.
    // `inUse`: the desks the server has a table running at.
    int Register(const QString& name, const QString& host, uint16_t port, int capacity,
                 const std::vector<uint16_t>& inUse = {});
    // The server says whether `desk` has a table running now.
    void ReportDesk(int id, uint16_t desk, bool inUse);
    void SetOffline(int id);
    const CTableServer* Find(int id) const;

    // The smallest free desk of the online server with the fewest desks busy
    // (the lowest number among equals); nothing when all are full. A desk
    // the server reports in use is not free, whoever holds it.
    std::optional<CDesk> TakeDesk();
    bool HasFreeDesk() const;
    void ReturnDesk(const CDesk& desk);

private:
    std::map<int, CTableServer> m_servers;
    int m_nextId = 1;
};

} // namespace lobby
