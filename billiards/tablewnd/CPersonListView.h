#pragma once
// The persons at the table as a plain list: name, user name, and the seat
// played or watched. The table adds and removes persons; it keeps the
// records, which the list reads again on every refresh.

#include <QListWidget>
#include <cstdint>
#include <vector>

struct TablePerson;

namespace billiards::tablewnd {

class CPersonListView final : public QListWidget {
public:
    explicit CPersonListView(QWidget* parent = nullptr);

    // Adds the person unless one with its id is shown (then the record
    // shown is replaced by this one).
    void AddPerson(const TablePerson& person);
    void RemovePerson(uint32_t personId);
    // Draws the lines again from the records.
    void Refresh();
    void Clear();

    // The line shown for one person.
    static QString LineOf(const TablePerson& person);

private:
    std::vector<const TablePerson*> m_persons; // the table's records
};

} // namespace billiards::tablewnd
