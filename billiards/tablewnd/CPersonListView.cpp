/*
 * Hosts the person-list control inside a plain widget and keeps the control filling that widget.
 * The view keeps pointers to the table's person records and hands them to the control again on
 * refresh, since the control holds its own copies; removing a person empties the control and hands
 * back the rest. Control events reach the listener through an inner sink, which Adopt registers
 * with Advise and the destructor removes with Unadvise.
 */
#include "billiards/tablewnd/CPersonListView.h"

#include "components/ComponentLook.h"
#include "components/personlist/IKvPersonList.h"
#include "lobby/TablePerson.h"
#include "platform/components/CComponentRegistry.h"

#include <QEvent>
#include <algorithm>

namespace billiards::tablewnd {

class CPersonListView::CSink final : public components::personlist::_IKvPersonListEvents {
public:
    explicit CSink(CPersonListView& view) : m_View(view) {}
    void PersonEvent(int dispId, const TablePerson& person) override {
        if (m_View.m_Listener)
            m_View.m_Listener(dispId, person);
    }

private:
    CPersonListView& m_View;
};

CPersonListView::CPersonListView(QWidget* parent, platform::CComponentRegistry& registry)
    : CPersonListView(parent, nullptr) {
    Adopt(registry.CreateControl(components::personlist::kKvPersonListClassId, this).control);
}

CPersonListView::CPersonListView(QWidget* parent, QWidget* control)
    : QWidget(parent), m_pSink(std::make_unique<CSink>(*this)) {
    setObjectName(QStringLiteral("PersonListView"));
    Adopt(control);
}

CPersonListView::~CPersonListView() {
    if (HasControl())
        m_pList->Unadvise(m_pSink.get());
    delete m_pControl;
}

void CPersonListView::Adopt(QWidget* control) {
    if (!control)
        return;
    auto* list = components::personlist::personListOf(control);
    // A widget without the list interface is deleted and not hosted, so HasControl stays false.
    if (!list) {
        delete control;
        return;
    }
    control->setParent(this);
    control->setObjectName(QString::fromLatin1(components::personlist::kKvPersonListWindowName));
    control->setGeometry(rect());
    control->show();
    m_pControl = control;
    m_pList = list;
    m_pList->Advise(m_pSink.get());
}

components::personlist::IKvPersonList* CPersonListView::List() const {
    return HasControl() ? m_pList : nullptr;
}

void CPersonListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only a palette set explicitly on the view is passed to the list; inherited palette changes
    // are ignored.
    if (event->type() != QEvent::PaletteChange || !testAttribute(Qt::WA_SetPalette))
        return;
    if (auto* list = List()) {
        const QColor base = palette().color(QPalette::Base);
        list->SetFaceColour(components::rgb(base.red(), base.green(), base.blue()));
    }
}

void CPersonListView::resizeEvent(QResizeEvent*) {
    if (m_pControl)
        m_pControl->setGeometry(rect());
}

void CPersonListView::AddPerson(const TablePerson& person) {
    const auto same = [&](const TablePerson* p) { return p->id == person.id; };
    // A record with the same id is replaced in place and keeps its position in the list.
    if (auto it = std::find_if(m_persons.begin(), m_persons.end(), same); it != m_persons.end())
        *it = &person;
    else
        m_persons.push_back(&person);
    if (auto* list = List()) {
        list->AddPerson(person);
        list->Refresh();
    }
}

void CPersonListView::RemovePerson(uint32_t personId) {
    std::erase_if(m_persons, [&](const TablePerson* p) { return p->id == personId; });
    // The control is emptied and Refresh hands back the remaining records, so the removed person
    // no longer appears in it.
    if (auto* list = List())
        list->Clear();
    Refresh();
}

void CPersonListView::Clear() {
    m_persons.clear();
    if (auto* list = List())
        list->Clear();
}

void CPersonListView::Refresh() {
    auto* list = List();
    if (!list)
        return;
    for (const TablePerson* p : m_persons)
        list->AddPerson(*p);
    list->Refresh();
}

int CPersonListView::RowCount() const {
    return HasControl() ? m_pList->RowCount() : 0;
}

QString CPersonListView::RowText(int row) const {
    return HasControl() ? m_pList->RowText(row) : QString();
}

} // namespace billiards::tablewnd
