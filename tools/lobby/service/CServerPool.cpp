#include "tools/lobby/service/CServerPool.h"

namespace lobby {

int CServerPool::Register(const QString& name, const QString& host, uint16_t port, int capacity) {
    for (auto& [id, s] : m_servers) {
        if (s.name == name) {
            s.host = host;
            s.port = port;
            s.capacity = capacity;
            s.online = true;
            return id;
        }
    }
    const int id = m_nextId++;
    m_servers[id] = CTableServer{id, name, host, port, capacity, true, {}};
    return id;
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
        if (!s.online || static_cast<int>(s.desks.size()) >= s.capacity)
            continue;
        if (!best || s.desks.size() < best->desks.size())
            best = &s;
    }
    if (!best)
        return std::nullopt;
    uint16_t desk = 1;
    for (uint16_t used : best->desks) {
        if (used != desk)
            break;
        ++desk;
    }
    best->desks.insert(desk);
    return CDesk{best->id, desk};
}

bool CServerPool::HasFreeDesk() const {
    for (const auto& [id, s] : m_servers)
        if (s.online && static_cast<int>(s.desks.size()) < s.capacity)
            return true;
    return false;
}

void CServerPool::ReturnDesk(const CDesk& desk) {
    if (auto it = m_servers.find(desk.server); it != m_servers.end())
        it->second.desks.erase(desk.desk);
}

} // namespace lobby
