/*
 * Tracks table servers by number and hands out desk numbers from them. A desk is busy when a lobby
 * table holds it or the server reports it in use, and new desks go to the least busy online
 * server.
 */
#include "tools/lobby/service/CServerPool.h"

namespace lobby {

// Counts the union of both sets. With desks {1,2} and reported {2,5}, desk 2 counts once, so Busy
// is 3.
std::size_t CTableServer::Busy() const {
    std::size_t busy = desks.size();
    for (uint16_t d : reported)
        if (!desks.contains(d))
            ++busy;
    return busy;
}

int CServerPool::Register(const QString& name, const QString& host, uint16_t port, int capacity,
                          const std::vector<uint16_t>& inUse) {
    const std::set<uint16_t> reported(inUse.begin(), inUse.end());
    // A known name keeps its id and the desks lobby tables hold, while reported is replaced
    // outright.
    for (auto& [id, s] : m_servers) {
        if (s.name == name) {
            s.host = host;
            s.port = port;
            s.capacity = capacity;
            s.online = true;
            s.reported = reported;
            return id;
        }
    }
    // Ids count up from 1 and are never reused.
    const int id = m_nextId++;
    m_servers[id] = CTableServer{id, name, host, port, capacity, true, {}, reported};
    return id;
}

void CServerPool::ReportDesk(int id, uint16_t desk, bool inUse) {
    const auto it = m_servers.find(id);
    if (it == m_servers.end())
        return;
    if (inUse)
        it->second.reported.insert(desk);
    else
        it->second.reported.erase(desk);
}

void CServerPool::SetOffline(int id) {
    if (auto it = m_servers.find(id); it != m_servers.end())
        it->second.online = false;
}

const CTableServer* CServerPool::Find(int id) const {
    const auto it = m_servers.find(id);
    return it == m_servers.end() ? nullptr : &it->second;
}

std::optional<CDesk> CServerPool::TakeDesk() {
    CTableServer* best = nullptr;
    for (auto& [id, s] : m_servers) {
        if (!s.online || s.Busy() >= static_cast<std::size_t>(s.capacity))
            continue;
        // The strict less-than keeps the first in map order, the lowest id, among servers equally
        // busy.
        if (!best || s.Busy() < best->Busy())
            best = &s;
    }
    if (!best)
        return std::nullopt;
    // Fewer busy than the capacity (at most 65535): a free number is found.
    uint16_t desk = 1;
    while (best->IsBusy(desk))
        ++desk;
    best->desks.insert(desk);
    return CDesk{best->id, desk};
}

bool CServerPool::HasFreeDesk() const {
    for (const auto& [id, s] : m_servers)
        if (s.online && s.Busy() < static_cast<std::size_t>(s.capacity))
            return true;
    return false;
}

void CServerPool::ReturnDesk(const CDesk& desk) {
    // An unknown server is ignored. A desk the server still reports stays busy after it is
    // returned.
    if (auto it = m_servers.find(desk.server); it != m_servers.end())
        it->second.desks.erase(desk.desk);
}

} // namespace lobby
