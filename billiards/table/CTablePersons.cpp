/*
 * Keeps the person list held in CTableSettings current and answers lookups on it: by id, or by
 * desk, seat and state, with Me being the settings' own person. Incoming lists and arrivals are
 * added or updated in place. Their desk and seat are rewritten from the server's numbering to the
 * local one, their state is folded into watcher or at-seat, and new persons are also passed to the
 * UI. Departures remove the person from the UI and then from the list, while the own person's
 * departure ends and leaves the table instead.
 */
#include "billiards/table/CTablePersons.h"

#include "billiards/table/CQevPokePlayTableImp.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;

namespace {

// The persons the hall and the server describe: a watcher stays one, any
// other state sits at the table.
int16_t tableStatus(int16_t status) {
    // A watcher stays a watcher; every other state, whatever its value, becomes AtSeat.
    return status == PS::Watcher ? PS::Watcher : PS::AtSeat;
}

} // namespace

std::string_view CTablePersons::Nick(const TablePerson& p) {
    return platform::gbk::fieldText(p.nickname);
}
std::string_view CTablePersons::User(const TablePerson& p) {
    return platform::gbk::fieldText(p.username);
}

bool CTablePersons::IsMe(uint32_t personId) const {
    // With no own person no id matches, so this gives false.
    return Me() && Me()->id == personId;
}

TablePerson* CTablePersons::PersonById(uint32_t id) const {
    return m_settings.m_Persons.FindFirstById(id);
}

TablePerson* CTablePersons::PlayerAtSeat(Seat seat, int16_t state) const {
    return PersonAt(m_settings.m_nDeskNo, seat, state);
}

TablePerson* CTablePersons::PersonAt(int16_t desk, Seat seat, int16_t state) const {
    return m_settings.FindPersonAt(desk, seat.value, state);
}

std::vector<const TablePerson*> CTablePersons::Pointers() const {
    std::vector<const TablePerson*> persons;
    const CPersonList& list = m_settings.m_Persons;
    persons.reserve(list.size());
    // The pointers point into the list and own nothing.
    for (std::size_t i = 0; i < list.size(); ++i)
        persons.push_back(&list[i]);
    return persons;
}

std::vector<Seat> CTablePersons::OccupiedSeats() const {
    std::vector<Seat> seats;
    const CPersonList& list = m_settings.m_Persons;
    seats.reserve(list.size());
    // One entry per person, whatever his state, so a seat repeats when several persons share its
    // number, as watchers of the same player do.
    for (std::size_t i = 0; i < list.size(); ++i)
        seats.push_back(Seat(list[i].seatno));
    return seats;
}

std::vector<Seat> CTablePersons::PlayerSeats() const {
    std::vector<Seat> seats;
    // Walks seats 0 to m_nSeatNum−1 at the own desk and keeps those with a person AtSeat.
    for (int16_t s = 0; s < m_settings.m_nSeatNum; ++s)
        if (PlayerAtSeat(Seat(s), PS::AtSeat))
            seats.push_back(Seat(s));
    return seats;
}

TablePerson* CTablePersons::Upsert(const TablePerson& p) {
    // A known id has its record overwritten in place, so pointers to it stay valid; AddRecord may
    // give null, which callers check.
    if (TablePerson* known = PersonById(p.id)) {
        *known = p;
        return known;
    }
    return m_settings.m_Persons.AddRecord(p);
}

// ---- table messages ---------------------------------------------------------------

std::string CTablePersons::WatcherText(const TablePerson& p, const char* kind) const {
    const bool leaves = std::string_view(kind) == "leaves";
    // A watcher of an occupied seat is described with that player's nick; otherwise the plain
    // texts are used. Any kind other than "leaves" gives the enters texts.
    if (const TablePerson* player = PlayerAtSeat(Seat(p.seatno), PS::AtSeat))
        return texts::Fill(leaves ? texts::WatcherOfLeaves() : texts::WatcherOfEnters(),
                           {Nick(p), User(p), Nick(*player)});
    return texts::Fill(leaves ? texts::WatcherLeaves() : texts::WatcherEnters(),
                       {Nick(p), User(p)});
}

void CTablePersons::OnPersonLeave(uint32_t personId) {
    // The own departure ends the table without touching the list.
    if (IsMe(personId)) {
        m_table.SetEnded();
        m_table.LeaveTable();
        return;
    }
    const TablePerson* p = PersonById(personId);
    if (!p)
        return;
    // The UI removal and the line use p before Remove, since p points into the list.
    m_ui.RemovePerson(personId);
    m_ui.AddSystemLine(WatcherText(*p, "leaves"));
    m_settings.m_Persons.Remove(personId);
}

void CTablePersons::PersonOffline(uint32_t personId) {
    const TablePerson* p = PersonById(personId);
    if (!p)
        return;
    // Only a known person gets the sound and the line.
    m_table.Sound("IDW_OFFLINE");
    m_ui.AddSystemLine(texts::Fill(texts::Offline(), {Nick(*p), User(*p)}));
}

void CTablePersons::OnPersonList(const CPerson_List_Server& m) {
    const CSeatMap seats = m_table.Seats();
    for (const CPersonRecord& r : m.m_Persons) {
        TablePerson* p = PersonById(r.m_Person.id);
        const bool added = !p;
        // New persons are built with the head icon count; known ones are updated in place with it.
        if (added)
            p = m_settings.m_Persons.AddRecord(r.MakePerson(m_nHeadIconCount));
        else
            r.ApplyTo(*p, m_nHeadIconCount);
        if (!p)
            continue;
        // The server desk is saved before it is overwritten, because LocalSeatOf needs the
        // original desk.
        const int16_t desk = p->deskno;
        p->deskno = m_settings.m_nDeskNo;
        p->seatno = seats.LocalSeatOf(desk, ServerSeat(p->seatno)).value;
        p->status = tableStatus(p->status);
        if (added)
            m_ui.AddPerson(*p);
    }
    // Runs once, after the whole list has been applied.
    m_table.PersonInfoForEveryLoc();
}

void CTablePersons::OnWatcherArrive(const CWatcher_Arrive_Server& m) {
    // A known person arriving again is ignored and gets no line.
    if (PersonById(m.m_Person.m_Person.id))
        return;
    TablePerson* p = m_settings.m_Persons.AddRecord(m.m_Person.MakePerson(m_nHeadIconCount));
    if (!p)
        return;
    p->status = PS::Watcher;
    // The seat is converted while p->deskno still holds the server desk, and only then is the desk
    // overwritten.
    p->seatno = m_table.Seats().LocalSeatOf(p->deskno, ServerSeat(p->seatno)).value;
    p->deskno = m_settings.m_nDeskNo;
    m_ui.AddPerson(*p);
    m_ui.AddSystemLine(WatcherText(*p, "enters"));
}

void CTablePersons::OnRefereeList(const CReferee_List_Server& m) {
    for (const CRefereeRecord& r : m.m_Referees)
        Upsert(r.ToTablePerson());
    m_table.PersonInfoForEveryLoc();
}

void CTablePersons::OnRefereeArrive(const CReferee_Arrive_Server& m) {
    TablePerson* p = Upsert(m.m_Referee.ToTablePerson());
    if (p)
        m_ui.AddPerson(*p);
    // The line is added even when Upsert gave null.
    m_ui.AddSystemLine(texts::RefereeEnters());
}

void CTablePersons::OnRefereeLeave(uint32_t refereeId) {
    if (IsMe(refereeId)) {
        m_table.SetEnded();
        m_table.LeaveTable();
        return;
    }
    if (!PersonById(refereeId))
        return;
    m_ui.RemovePerson(refereeId);
    m_settings.m_Persons.Remove(refereeId);
    m_ui.AddSystemLine(texts::RefereeLeaves());
}

void CTablePersons::OnPlayTime(const CPlay_Time_Server& m) {
    // Only kind 1 (the ThreeHours text) and kind 2 (the FiveHours text) are announced.
    if (m.m_nKind != 1 && m.m_nKind != 2)
        return;
    const TablePerson* p = PlayerAtSeat(
        m_table.Seats().LocalSeatOf(m_settings.m_nDeskNo, ServerSeatOfField(m.m_nSeatNo)),
        PS::AtSeat);
    if (!p)
        return;
    m_ui.AddNotice(texts::Fill(m.m_nKind == 1 ? texts::ThreeHours() : texts::FiveHours(),
                               {Nick(*p), User(*p)}));
}

} // namespace billiards
