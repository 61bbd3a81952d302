/*
 * Builds the table's person records from the hall's PERSON records and keeps them in CPersonList,
 * each record in its own heap allocation so that adding or removing one never moves another. Both
 * adders refuse an id that FindFirstById already finds. Every lookup scans in the order records
 * were added, except the user-name search, which scans newest first.
 */
#include "billiards/app/CPersonList.h"

#include "game/protocol/TableCodes.h"
#include "platform/text/Bounded.h"

#include <algorithm>

namespace billiards {

namespace {

// Text of a lobby field into a table field: up to the terminating zero, at
// most one byte less than either field, whole GBK characters only.
template <std::size_t To, std::size_t From>
void copyText(char (&to)[To], const char (&from)[From]) {
    // The cap at From keeps the read inside the source array even when that field holds no
    // terminating zero; copyToField then fits the text into `to`.
    platform::gbk::copyToField(to, platform::boundedText(platform::gbk::fieldText(from), From));
}

} // namespace

// PERSON and TablePerson are different types, so each field is copied on its own: numbers as they
// are, texts through copyText.
TablePerson tablePersonFromLobby(const PERSON& per) {
    TablePerson p;
    p.id = per.id;
    copyText(p.username, per.username);
    copyText(p.nickname, per.nickname);
    copyText(p.school_name, per.school_name);
    copyText(p.level_name, per.level_name);
    copyText(p.m_sSRemark, per.m_sSRemark);
    copyText(p.m_sDRemark, per.m_sDRemark);
    copyText(p.m_sCRemark, per.m_sCRemark);
    p.ip = per.ip;
    p.proxyip = per.proxyip;
    p.headpicid = per.headpicid;
    p.priority = per.priority;
    p.forbidtype = per.forbidtype;
    p.sex = per.sex;
    p.level = per.level;
    p.wealth = per.wealth;
    p.money = per.money;
    p.ismember = per.ismember;
    p.groupid = per.groupid;
    p.link_num = per.link_num;
    p.break_num = per.break_num;
    p.startgame_num = per.startgame_num;
    p.forceexit_num = per.forceexit_num;
    p.is_permit_watch = per.is_permit_watch;
    p.score_level = per.score_level;
    p.deskno = per.deskno;
    p.seatno = per.seatno;
    p.watchno = per.watchno;
    p.networkspeed = per.networkspeed;
    p.gamescore = per.gamescore;
    p.winnum = per.winnum;
    p.losenum = per.losenum;
    p.equalnum = per.equalnum;
    p.teamid = per.teamid;
    p.ismyfriend = per.ismyfriend;
    p.ismydislike = per.ismydislike;
    // The hall marks watchers; everyone else it hands over sits at the table.
    p.status = per.status == protocol::PersonState::Watcher ? protocol::PersonState::Watcher
                                                            : protocol::PersonState::AtSeat;
    return p;
}

// The check comes first, so a person sent twice keeps its first record and every pointer to it,
// m_Me included.
TablePerson* CPersonList::AddPerson(const PERSON& per) {
    if (FindFirstById(per.id))
        return nullptr;
    // Growing the vector moves only the unique_ptrs, so the returned pointer stays valid until
    // Remove or clear destroys that record.
    m_persons.push_back(std::make_unique<TablePerson>(tablePersonFromLobby(per)));
    return m_persons.back().get();
}

// No conversion here: the status is kept as given, unlike tablePersonFromLobby, which turns every
// status but watching into AtSeat.
TablePerson* CPersonList::AddRecord(const TablePerson& person) {
    if (FindFirstById(person.id))
        return nullptr;
    m_persons.push_back(std::make_unique<TablePerson>(person));
    return m_persons.back().get();
}

// Only the first record with this id is erased; pointers to that record dangle afterwards.
bool CPersonList::Remove(uint32_t id) {
    const auto it = std::find_if(m_persons.begin(), m_persons.end(),
                                 [&](const auto& p) { return p->id == id; });
    if (it == m_persons.end())
        return false;
    m_persons.erase(it);
    return true;
}

TablePerson* CPersonList::FindLastByUserName(std::string_view userName) const {
    // Reverse iterators make a later record win when two persons share a user name; the field is
    // compared up to its zero.
    const auto it = std::find_if(m_persons.rbegin(), m_persons.rend(), [&](const auto& p) {
        return platform::gbk::fieldText(p->username) == userName;
    });
    return it == m_persons.rend() ? nullptr : it->get();
}

TablePerson* CPersonList::FindFirstById(uint32_t id) const {
    const auto it = std::find_if(m_persons.begin(), m_persons.end(),
                                 [&](const auto& p) { return p->id == id; });
    return it == m_persons.end() ? nullptr : it->get();
}

TablePerson* CPersonList::FindAtPosition(int16_t deskno, int16_t seatno, int16_t status,
                                         bool matchDesk) const {
    // With matchDesk false the desk is ignored, so seat 2 and AtSeat return the first seated
    // person on seat 2 of any desk.
    const auto it = std::find_if(m_persons.begin(), m_persons.end(), [&](const auto& p) {
        return p->seatno == seatno && p->status == status && (!matchDesk || p->deskno == deskno);
    });
    return it == m_persons.end() ? nullptr : it->get();
}

} // namespace billiards
