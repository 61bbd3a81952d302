#include "billiards/tablewnd/CPersonListView.h"

#include "billiards/protocol/TableCodes.h"
#include "billiards/protocol/TablePerson.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace billiards::tablewnd {

CPersonListView::CPersonListView(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
}

QString CPersonListView::LineOf(const TablePerson& p) {
    const QString name = platform::gbk::fieldToUnicode(p.nickname) + QStringLiteral("(") +
                         platform::gbk::fieldToUnicode(p.username) + QStringLiteral(")");
    if (p.status == protocol::PersonState::Watcher)
        return name + QStringLiteral("  旁观%1号座").arg(p.seatno);
    return name + QStringLiteral("  %1号座  积分%2").arg(p.seatno).arg(p.gamescore);
}

void CPersonListView::AddPerson(const TablePerson& person) {
    const auto same = [&](const TablePerson* p) { return p->id == person.id; };
    if (auto it = std::find_if(m_persons.begin(), m_persons.end(), same); it != m_persons.end())
        *it = &person;
    else
        m_persons.push_back(&person);
    Refresh();
}

void CPersonListView::RemovePerson(uint32_t personId) {
    std::erase_if(m_persons, [&](const TablePerson* p) { return p->id == personId; });
    Refresh();
}

void CPersonListView::Clear() {
    m_persons.clear();
    clear();
}

void CPersonListView::Refresh() {
    clear();
    for (const TablePerson* p : m_persons)
        addItem(LineOf(*p));
}

} // namespace billiards::tablewnd
