#include "tools/server/CTableRoster.h"

#include "platform/text/Gbk.h"

namespace server {

using namespace protocol;

void CTableRoster::Sit(int seat, const TablePerson& account) {
    Seat& s = at(seat);
    s = Seat{};
    s.occupied = true;
    s.person = account;
    s.person.status = 4;
    s.person.deskno = static_cast<int16_t>(m_nDesk);
    s.person.seatno = static_cast<int16_t>(seat);
    s.person.watchno = -1;
}

int CTableRoster::SeatOf(const ITableLink& link) const {
    for (int s = 0; s < 2; ++s)
        if (at(s).link == &link)
            return s;
    return -1;
}

const CTableRoster::Watcher& CTableRoster::AddWatcher(const TablePerson& account, int16_t seat,
                                                      int16_t watchNo, ITableLink& link) {
    Watcher w;
    w.person = account;
    w.person.status = 5;
    w.person.deskno = static_cast<int16_t>(m_nDesk);
    w.person.seatno = seat;
    w.person.watchno = watchNo;
    w.link = &link;
    m_watchers.push_back(w);
    return m_watchers.back();
}

CTableRoster::Watcher CTableRoster::RemoveWatcher(std::size_t index) {
    const Watcher w = m_watchers[index];
    m_watchers.erase(m_watchers.begin() + static_cast<std::ptrdiff_t>(index));
    return w;
}

int CTableRoster::WatcherOf(const ITableLink& link) const {
    for (std::size_t i = 0; i < m_watchers.size(); ++i)
        if (m_watchers[i].link == &link)
            return static_cast<int>(i);
    return -1;
}

int CTableRoster::WatcherNamed(uint32_t personId) const {
    for (std::size_t i = 0; i < m_watchers.size(); ++i)
        if (m_watchers[i].person.id == personId)
            return static_cast<int>(i);
    return -1;
}

std::vector<ITableLink*> CTableRoster::Links() const {
    std::vector<ITableLink*> out;
    for (const Seat& s : m_seats)
        if (s.link)
            out.push_back(s.link);
    for (const Watcher& w : m_watchers)
        if (w.link)
            out.push_back(w.link);
    return out;
}

CPerson_List_Server CTableRoster::PersonList() const {
    CPerson_List_Server list;
    list.m_nType = msg::Person_List_0;
    for (const Seat& s : m_seats) {
        if (!s.occupied)
            continue;
        CPersonRecord r;
        r.m_Person = s.person;
        list.m_Persons.push_back(r);
    }
    for (const Watcher& w : m_watchers) {
        CPersonRecord r;
        r.m_Person = w.person;
        list.m_Persons.push_back(r);
    }
    return list;
}

CAvatar_List_Server CTableRoster::AvatarList() const {
    // No avatar files: every client shows the default avatar of the
    // player's sex.
    CAvatar_List_Server list;
    list.m_nType = msg::Avatar_List_0;
    for (const Seat& s : m_seats) {
        if (!s.occupied)
            continue;
        CAvatarRecord r;
        r.m_nPersonId = s.person.id;
        list.m_Avatars.push_back(r);
    }
    return list;
}

QString CTableRoster::Who(int seat) const {
    const Seat& s = at(seat);
    return QStringLiteral("seat %1 (id %2 %3)").arg(seat).arg(s.person.id).arg(NameOf(s.person));
}

QString CTableRoster::NameOf(const TablePerson& person) {
    return QString::fromStdString(platform::gbk::toUtf8(platform::gbk::fieldText(person.nickname)));
}

} // namespace server
