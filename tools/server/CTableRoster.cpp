/*
 * Keeps the people at one table: the two seats, the watchers and the referees, each with the link
 * he is on, and builds the person, avatar and referee list messages from them. Seats are a fixed
 * pair indexed 0 and 1; watchers and referees live in vectors, so their indices shift down by one
 * whenever an earlier entry is removed. The lookups return −1 when nothing matches, and the Remove
 * calls take an index the caller got from one of those lookups.
 */
#include "tools/server/CTableRoster.h"

#include "platform/text/Gbk.h"

#include <algorithm>
#include <cstring>

namespace server {

using namespace protocol;

// The seat is reset first, so no link or person data from an earlier occupant survives. The desk,
// seat and status fields are then overwritten, whatever the account record held.
void CTableRoster::Sit(int seat, const TablePerson& account) {
    Seat& s = At(seat);
    s = Seat{};
    s.occupied = true;
    s.person = account;
    s.person.status = 4;
    s.person.deskno = static_cast<int16_t>(m_nDesk);
    s.person.seatno = static_cast<int16_t>(seat);
    s.person.watchno = -1;
}

// Only the two seats are searched, so a watcher's or referee's link gives −1.
int CTableRoster::SeatOf(const ITableLink& link) const {
    for (int s = 0; s < 2; ++s)
        if (At(s).link == &link)
            return s;
    return -1;
}

// The returned reference points into m_watchers and holds only until the next add or remove, so
// callers that go on sending copy what they need from it first.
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

// The entry is copied before erase, because erase moves every later watcher down one place. The
// caller still needs the removed watcher's link and person.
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

// The name is copied up to the smaller of the two buffers. Its last byte is then forced to zero,
// so a name that fills the field is cut by one character but is always terminated.
const CTableRoster::Referee& CTableRoster::AddReferee(const TablePerson& account, int16_t kind,
                                                      int16_t watchNo, ITableLink& link) {
    Referee r;
    r.record.m_nRefereeId = account.id;
    std::memcpy(r.record.m_sUserName, account.username,
                std::min(sizeof r.record.m_sUserName, sizeof account.username));
    r.record.m_sUserName[sizeof r.record.m_sUserName - 1] = 0;
    r.record.m_nKind = kind;
    r.record.status = 5;
    r.record.deskno = static_cast<int16_t>(m_nDesk);
    r.record.watchno = watchNo;
    r.link = &link;
    m_referees.push_back(r);
    return m_referees.back();
}

// The entry is copied before erase for the same reason as RemoveWatcher.
CTableRoster::Referee CTableRoster::RemoveReferee(std::size_t index) {
    const Referee r = m_referees[index];
    m_referees.erase(m_referees.begin() + static_cast<std::ptrdiff_t>(index));
    return r;
}

int CTableRoster::RefereeOf(const ITableLink& link) const {
    for (std::size_t i = 0; i < m_referees.size(); ++i)
        if (m_referees[i].link == &link)
            return static_cast<int>(i);
    return -1;
}

// The first match wins; the seating code removes an earlier entry for the same person before
// adding, so at most one is expected.
int CTableRoster::RefereeNamed(uint32_t personId) const {
    for (std::size_t i = 0; i < m_referees.size(); ++i)
        if (m_referees[i].record.m_nRefereeId == personId)
            return static_cast<int>(i);
    return -1;
}

int CTableRoster::WatcherNamed(uint32_t personId) const {
    for (std::size_t i = 0; i < m_watchers.size(); ++i)
        if (m_watchers[i].person.id == personId)
            return static_cast<int>(i);
    return -1;
}

// A seat whose player is away has a null link and is skipped, so the result holds live connections
// only.
std::vector<ITableLink*> CTableRoster::Links() const {
    std::vector<ITableLink*> out;
    for (const Seat& s : m_seats)
        if (s.link)
            out.push_back(s.link);
    for (const Watcher& w : m_watchers)
        if (w.link)
            out.push_back(w.link);
    for (const Referee& r : m_referees)
        if (r.link)
            out.push_back(r.link);
    return out;
}

// Occupied seats are listed even while their player is away. Watchers follow the seats, and
// referees are never included; they go out in RefereeList.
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

// Only seated players get an avatar entry. The copy stops one byte short of the field, so it never
// fills the last byte.
CAvatar_List_Server CTableRoster::AvatarList() const {
    CAvatar_List_Server list;
    list.m_nType = msg::Avatar_List_0;
    for (const Seat& s : m_seats) {
        if (!s.occupied)
            continue;
        CAvatarRecord r;
        r.m_nPersonId = s.person.id;
        const std::string file = AvatarFileOf(s.person);
        std::memcpy(r.m_sFileName, file.data(), std::min(file.size(), sizeof r.m_sFileName - 1));
        list.m_Avatars.push_back(r);
    }
    return list;
}

CReferee_List_Server CTableRoster::RefereeList() const {
    CReferee_List_Server list;
    for (const Referee& r : m_referees)
        list.m_Referees.push_back(r.record);
    return list;
}

// A negative picture number falls back to 0. For example, sex 1 with headpicid 12 gives "m12.gif",
// and sex 0 with headpicid −3 gives "f0.gif".
std::string AvatarFileOf(const TablePerson& person) {
    const int picture = person.headpicid < 0 ? 0 : person.headpicid;
    return (person.sex == 0 ? "f" : "m") + std::to_string(picture) + ".gif";
}

QString CTableRoster::Who(int seat) const {
    const Seat& s = At(seat);
    return QStringLiteral("seat %1 (id %2 %3)").arg(seat).arg(s.person.id).arg(NameOf(s.person));
}

// The nickname field is read as GBK text and converted to UTF-8 for the QString.
QString CTableRoster::NameOf(const TablePerson& person) {
    return QString::fromStdString(platform::gbk::toUtf8(platform::gbk::fieldText(person.nickname)));
}

} // namespace server
