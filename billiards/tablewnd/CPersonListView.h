#pragma once
// The host of the person-list control in the table window's column. The
// table adds and removes persons; it keeps the records, which the host
// hands to the control again on every refresh (the control keeps copies).
// What the player does in the list goes to the listener.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TablePerson;

namespace components::personlist {
class IKvPersonList;
}
namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CPersonListView final : public QWidget {
public:
    // Event id (1 – 4) and the person it is about (the control's copy).
    using Listener = std::function<void(int event, const TablePerson& person)>;

    // Creates the control through `registry`; when it cannot be made the
    // view stays empty (HasControl() false).
    CPersonListView(QWidget* parent, platform::CComponentRegistry& registry);
    // Hosts `control` (made elsewhere; may be null), which the view owns.
    explicit CPersonListView(QWidget* parent = nullptr, QWidget* control = nullptr);
    ~CPersonListView() override;

    bool HasControl() const { return m_pList != nullptr && m_pControl; }
    QWidget* Control() const { return m_pControl; }
    // The control's interface; null without one.
    components::personlist::IKvPersonList* List() const;

    // Adds the person unless one with its id is shown (then the record
    // shown is replaced by this one).
    void AddPerson(const TablePerson& person);
    void RemovePerson(uint32_t personId);
    // Hands every record to the control again and has it redraw.
    void Refresh();
    void Clear();
    const std::vector<const TablePerson*>& Persons() const { return m_persons; }

    // Rows as shown: count and the tab-separated texts of one.
    int RowCount() const;
    QString RowText(int row) const;

    void SetListener(Listener listener) { m_Listener = std::move(listener); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A palette the window sets on the view gives the list its face colour
    // (the window's skin colour for the person list).
    void changeEvent(QEvent* event) override;

private:
    class CSink;
    void Adopt(QWidget* control);

    QPointer<QWidget> m_pControl;
    components::personlist::IKvPersonList* m_pList = nullptr;
    std::unique_ptr<CSink> m_pSink;
    Listener m_Listener;
    std::vector<const TablePerson*> m_persons; // the table's records
};

} // namespace billiards::tablewnd
